// An animation: timelines that key bone rotations, translations and scales, slot colours and the
// attachment a slot shows. Applying it at a time writes the keyed properties into a pose; what it
// does not key is left untouched (the animation state resets the pose to its rest values before
// it applies, so unkeyed properties rest at the setup pose). Before a timeline's first key the
// property is not written either.
//
// Values: a rotation key is added to the bone's setup rotation, a translation added to its setup
// position, a scale multiplied with its setup scale; a colour key replaces the slot's colour. Keys
// are interpolated as stored: a rotation from 0 to 270 degrees turns three quarters of the way,
// not the short way round.
#pragma once

#include <string>
#include <vector>

#include "skeleton/curve.h"

namespace skel {

class SkeletonPose;

enum class BoneProperty : std::uint8_t { Rotate, Translate, Scale };

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    CurveTimeline curve;   // 1 value for Rotate, 2 (x, y) for Translate and Scale
};

struct SlotColorTimeline {
    int slot = 0;
    CurveTimeline curve{4};   // r, g, b, a in 0..1
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<int> placeholders;   // placeholder id per key, -1 hides the slot

    // The placeholder shown at `time`; false before the first key.
    bool placeholderAt(float time, int& placeholder) const;
};

class Animation {
public:
    std::string name;
    float duration = 0;   // the highest key time of any timeline
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;

    // Writes the keyed properties at `time` (seconds into the animation, already wrapped or
    // clamped by the caller) into `pose`.
    void apply(SkeletonPose& pose, float time) const;
};

}  // namespace skel
