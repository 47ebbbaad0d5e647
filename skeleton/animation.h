// An animation: timelines that key bone rotations, translations and scales, slot colours, the
// attachment a slot shows, mesh deforms, sequence frames, the draw order, events and the values
// of constraints. Applying it at a time writes the keyed properties into a pose; what it
// does not key is left untouched (the animation state resets the pose to its rest values before
// it applies, so unkeyed properties rest at the setup pose). Before a timeline's first key the
// property is not written either.
//
// Values: a rotation key is added to the bone's setup rotation, a translation added to its setup
// position, a scale multiplied with its setup scale; a colour key replaces the slot's colour. Keys
// are interpolated as stored: a rotation from 0 to 270 degrees turns three quarters of the way,
// not the short way round.
//
// Deform keys hold vertex offsets that blend from one key to the next by the key's curve (a
// fraction 0..1); they act only while the slot shows the attachment they key (or a linked mesh
// that inherits its keys). Sequence, draw-order, attachment and constraint flags step. Constraint
// keys set the constraint's values absolutely; a property a key omits takes its default.
#pragma once

#include <cstdint>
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

// The curve from a key to the next of a value that runs from 0 to 1 across the segment.
struct FractionCurve {
    CurveKind kind = CurveKind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;   // bezier: absolute time, fraction
};

// Where `time` lies among keys at `times`: the key at or before it and the fraction towards the
// next key through its curve. False before the first key.
bool keyFraction(const std::vector<float>& times, const std::vector<FractionCurve>& curves, float time,
                 std::size_t& key, float& fraction);

struct DeformTimeline {
    int slot = 0;
    int attachment = 0;   // the timeline source it keys
    std::vector<float> times;
    std::vector<std::vector<float>> offsets;   // per key: the full deform (VertexData::deformLength)
    std::vector<FractionCurve> curves;         // per key, towards the next
};

enum class SequenceMode : std::uint8_t { Hold, Once, Loop, PingPong, OnceReverse, LoopReverse, PingPongReverse };

struct SequenceKey {
    float time = 0;
    SequenceMode mode = SequenceMode::Hold;
    int index = 0;     // the frame the key starts at
    float delay = 0;   // seconds per frame; 0 holds `index`
};

// The frame shown `elapsed` seconds after `key` of a sequence of `count` frames: with
// n = floor(elapsed / delay) (0 without a delay) and i = index, hold shows i, once
// min(i + n, count - 1), loop (i + n) mod count, pingpong runs up and back down
// (0 1 2 1 0 1 … for three frames); each reverse mode shows its forward frame f as count - 1 - f.
int sequenceFrame(const SequenceKey& key, int count, float elapsed);

struct SequenceTimeline {
    int slot = 0;
    int attachment = 0;   // the timeline source it keys
    std::vector<SequenceKey> keys;
};

struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<int>> orders;   // per key: slot indices, first drawn first; empty = setup order
};

struct EventKey {
    float time = 0;
    int event = 0;   // index into SkeletonData::events
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct IkTimeline {
    int constraint = 0;
    CurveTimeline curve{2};                    // mix, softness
    std::vector<std::int8_t> bendDirections;   // per key, stepped
    std::vector<std::uint8_t> compress, stretch;
};

struct TransformTimeline {
    int constraint = 0;
    CurveTimeline curve{6};   // mixRotate, mixX, mixY, mixScaleX, mixScaleY, mixShearY
};

enum class PathProperty : std::uint8_t { Position, Spacing, Mix };

struct PathTimeline {
    int constraint = 0;
    PathProperty property = PathProperty::Position;
    CurveTimeline curve;   // 1 value; Mix: mixRotate, mixX, mixY
};

class Animation {
public:
    std::string name;
    float duration = 0;   // the highest key time of any timeline
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;
    std::vector<DeformTimeline> deforms;
    std::vector<SequenceTimeline> sequences;
    std::vector<DrawOrderTimeline> drawOrders;   // at most one
    std::vector<EventKey> events;                // in time order
    std::vector<IkTimeline> iks;
    std::vector<TransformTimeline> transforms;
    std::vector<PathTimeline> paths;

    // Writes the keyed properties at `time` (seconds into the animation, already wrapped or
    // clamped by the caller) into `pose`.
    void apply(SkeletonPose& pose, float time) const;
};

}   // namespace skel
