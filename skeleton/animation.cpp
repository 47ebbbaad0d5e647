/*
 * Poses a skeleton for a given time by writing timeline values over the current pose. Bone values
 * are combined with the setup pose and not with the current one, so applying the same time twice
 * does not accumulate. A timeline that yields no value at that time leaves its part of the pose as
 * it was.
 */
#include "skeleton/animation.h"

#include <algorithm>

#include "skeleton/pose.h"

namespace skel {

bool AttachmentTimeline::placeholderAt(float time, int& placeholder) const {
    // The negated comparison also turns away a NaN time.
    if (times.empty() || !(time >= times.front())) return false;
    const auto next = std::upper_bound(times.begin(), times.end(), time);
    // The last key at or before the time wins: with keys at 0, 0.5 and 1, time 0.5 gives next = 2
    // and so entry 1.
    placeholder = placeholders[static_cast<std::size_t>(next - times.begin()) - 1];
    return true;
}

void Animation::apply(SkeletonPose& pose, float time) const {
    const SkeletonData& data = pose.data();
    float v[CurveTimeline::kMaxValues];

    for (const BoneTimeline& timeline : bones) {
        if (!timeline.curve.evaluate(time, v)) continue;
        const BoneData& setup = data.bones[timeline.bone];
        BonePose& bone = pose.bones()[timeline.bone];
        switch (timeline.property) {
        case BoneProperty::Rotate:
            bone.rotation = setup.rotation + v[0];
            break;
        case BoneProperty::Translate:
            bone.x = setup.x + v[0];
            bone.y = setup.y + v[1];
            break;
        case BoneProperty::Scale:
            // Scale multiplies the setup value, so a key of 1 leaves it unchanged, whereas
            // rotation and translation are offsets.
            bone.scaleX = setup.scaleX * v[0];
            bone.scaleY = setup.scaleY * v[1];
            break;
        }
    }

    for (const SlotColorTimeline& timeline : colors) {
        if (!timeline.curve.evaluate(time, v)) continue;
        pose.slots()[timeline.slot].color = {std::clamp(v[0], 0.0f, 1.0f), std::clamp(v[1], 0.0f, 1.0f),
                                             std::clamp(v[2], 0.0f, 1.0f), std::clamp(v[3], 0.0f, 1.0f)};
    }

    for (const AttachmentTimeline& timeline : attachments) {
        int placeholder = -1;
        if (timeline.placeholderAt(time, placeholder)) pose.showAttachment(timeline.slot, placeholder);
    }
}

}  // namespace skel
