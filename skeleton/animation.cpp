/*
 * Turns an animation's keys into pose values at one moment. Animation::apply walks the timelines
 * kind by kind and skips those that have no value yet at the given time, which leaves their
 * properties as they were. Interpolated values come from the curves, deforms blend two keys by the
 * fraction from keyFraction, and stepped values use the last key at or before the time. Attachment
 * keys must be applied before deform and sequence keys, since these two check what the slot shows.
 */
#include "skeleton/animation.h"

#include <algorithm>
#include <cmath>

#include "skeleton/pose.h"

namespace skel {

bool AttachmentTimeline::placeholderAt(float time, int& placeholder) const {
    // Written as a negated comparison so that a NaN time is turned away as well.
    if (times.empty() || !(time >= times.front())) return false;
    // upper_bound finds the first key later than `time`, so the one before it is in force. With
    // keys at 0, 0.5 and 1, time 0.5 gives next = 2 and key 1; of several keys at the same time
    // the last wins.
    const auto next = std::upper_bound(times.begin(), times.end(), time);
    placeholder = placeholders[static_cast<std::size_t>(next - times.begin()) - 1];
    return true;
}

bool keyFraction(const std::vector<float>& times, const std::vector<FractionCurve>& curves, float time,
                 std::size_t& key, float& fraction) {
    if (times.empty() || !(time >= times.front())) return false;
    key = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    fraction = 0;
    // On the last key there is no segment to cross: the fraction stays 0 and the key's value holds
    // from then on.
    if (key + 1 >= times.size()) return true;
    const float t0 = times[key], t1 = times[key + 1];
    const FractionCurve& c = curves[key];
    switch (c.kind) {
        // Stepped keeps fraction 0, so the key's own value stays until the next key is reached.
        case CurveKind::Stepped: break;
        case CurveKind::Linear: fraction = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f; break;
        // The curve runs from (t0, 0) to (t1, 1), so its height at `time` is the fraction itself.
        case CurveKind::Bezier: fraction = evaluateBezier(t0, 0, c.cx1, c.cy1, c.cx2, c.cy2, t1, 1, time); break;
    }
    return true;
}

int sequenceFrame(const SequenceKey& key, int count, float elapsed) {
    if (count <= 0) return 0;
    // An index outside the sequence is pulled to its nearest end: index 9 of 4 frames starts at
    // frame 3.
    const int start = std::clamp(key.index, 0, count - 1);
    // A delay of 0.1 with 0.35 s elapsed gives 3 steps; without a positive delay the sequence
    // stays on its starting frame.
    double steps = key.delay > 0 && elapsed > 0 ? std::floor(static_cast<double>(elapsed) / key.delay) : 0.0;
    steps = std::min(steps, 1e9);   // a tiny delay over a long time stays an integer
    const long long n = static_cast<long long>(steps);
    const bool reverse = key.mode == SequenceMode::OnceReverse || key.mode == SequenceMode::LoopReverse ||
                         key.mode == SequenceMode::PingPongReverse;
    // The reverse modes show the forward frames mirrored: frame i of the forward run is shown
    // as frame count - 1 - i.
    const long long last = count - 1;
    const long long from = start;
    long long i = from;
    switch (key.mode) {
        case SequenceMode::Hold: return start;
        case SequenceMode::Once:
        case SequenceMode::OnceReverse: i = std::min(from + n, last); break;
        case SequenceMode::Loop:
        case SequenceMode::LoopReverse: i = (from + n) % count; break;
        case SequenceMode::PingPong:
        case SequenceMode::PingPongReverse: {
            const long long period = 2 * last;
            // A single frame makes the period 0, which must not reach the modulo below.
            if (period == 0) return 0;
            const long long k = (from + n) % period;
            // The second half of the period counts back down. With 4 frames last is 3 and the
            // period 6: starting at 1, three steps give k = 4, shown as frame 2.
            i = k <= last ? k : period - k;
            break;
        }
    }
    // With 4 frames, forward frame 1 becomes 2 in a reverse mode, so a reverse key with index 0
    // starts on the last frame.
    return static_cast<int>(reverse ? last - i : i);
}

void Animation::apply(SkeletonPose& pose, float time) const {
    const SkeletonData& data = pose.data();
    // Scratch space shared by the curve timelines below; it is read only after evaluate has
    // returned true for the timeline at hand.
    float v[CurveTimeline::kMaxValues];

    for (const BoneTimeline& timeline : bones) {
        if (!timeline.curve.evaluate(time, v)) continue;
        const BoneData& setup = data.bones[timeline.bone];
        BonePose& bone = pose.bones()[timeline.bone];
        switch (timeline.property) {
            // Built from the setup value, not from the bone's current one, so applying the same
            // time twice does not add up: setup 30 with key 45 gives 75 both times.
            case BoneProperty::Rotate: bone.rotation = setup.rotation + v[0]; break;
            case BoneProperty::Translate:
                bone.x = setup.x + v[0];
                bone.y = setup.y + v[1];
                break;
            case BoneProperty::Scale:
                bone.scaleX = setup.scaleX * v[0];
                bone.scaleY = setup.scaleY * v[1];
                break;
        }
    }

    for (const SlotColorTimeline& timeline : colors) {
        if (!timeline.curve.evaluate(time, v)) continue;
        // Clamped because a curve can overshoot its keys and leave the 0..1 range.
        pose.slots()[timeline.slot].color = {std::clamp(v[0], 0.0f, 1.0f), std::clamp(v[1], 0.0f, 1.0f),
                                             std::clamp(v[2], 0.0f, 1.0f), std::clamp(v[3], 0.0f, 1.0f)};
    }

    for (const AttachmentTimeline& timeline : attachments) {
        int placeholder = -1;
        if (timeline.placeholderAt(time, placeholder)) pose.showAttachment(timeline.slot, placeholder);
    }

    // After the attachment keys, so that deform and sequence keys see what the slot shows now.
    for (const DeformTimeline& timeline : deforms) {
        SlotPose& slot = pose.slots()[static_cast<std::size_t>(timeline.slot)];
        // Compares timelineSource, not the attachment's own index, so that a linked mesh which
        // inherits the keys is deformed too. An empty slot is skipped before its -1 could be used
        // as an index.
        if (slot.attachment < 0 ||
            data.attachments[static_cast<std::size_t>(slot.attachment)].timelineSource != timeline.attachment) {
            continue;
        }
        std::size_t key = 0;
        float f = 0;
        if (!keyFraction(timeline.times, timeline.curves, time, key, f)) continue;
        const std::vector<float>& from = timeline.offsets[key];
        // On the last key both ends are the same offsets, so the blend gives exactly that key.
        const std::vector<float>& to = key + 1 < timeline.offsets.size() ? timeline.offsets[key + 1] : from;
        // The loop below indexes `to` by the length of `from`, so neighbouring keys need offsets
        // of equal length.
        slot.deform.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) slot.deform[i] = from[i] + (to[i] - from[i]) * f;
    }

    for (const SequenceTimeline& timeline : sequences) {
        SlotPose& slot = pose.slots()[static_cast<std::size_t>(timeline.slot)];
        if (slot.attachment < 0) continue;
        const Attachment& shown = data.attachments[static_cast<std::size_t>(slot.attachment)];
        if (shown.timelineSource != timeline.attachment || timeline.keys.empty() ||
            !(time >= timeline.keys.front().time)) {
            continue;
        }
        auto after = std::upper_bound(timeline.keys.begin(), timeline.keys.end(), time,
                                      [](float t, const SequenceKey& k) { return t < k.time; });
        // Stepping back is valid because the check above made sure that the first key is not later
        // than `time`.
        const SequenceKey& key = *(after - 1);
        // The frame count comes from the attachment shown, so a linked one runs the same keys over
        // its own number of frames.
        slot.sequenceFrame = sequenceFrame(key, shown.sequence.count, time - key.time);
    }

    for (const DrawOrderTimeline& timeline : drawOrders) {
        if (timeline.times.empty() || !(time >= timeline.times.front())) continue;
        const auto next = std::upper_bound(timeline.times.begin(), timeline.times.end(), time);
        pose.setDrawOrder(timeline.orders[static_cast<std::size_t>(next - timeline.times.begin()) - 1]);
    }

    for (const IkTimeline& timeline : iks) {
        if (!timeline.curve.evaluate(time, v)) continue;
        IkPose& ik = pose.iks()[static_cast<std::size_t>(timeline.constraint)];
        // The flags step: the key at or before `time`.
        std::size_t key = timeline.curve.keyCount() - 1;
        while (key > 0 && timeline.curve.time(key) > time) --key;
        // Mix and softness are interpolated, while the three settings after them switch at the key
        // found above.
        ik.mix = v[0];
        ik.softness = v[1];
        ik.bendDirection = timeline.bendDirections[key];
        ik.compress = timeline.compress[key] != 0;
        ik.stretch = timeline.stretch[key] != 0;
    }

    for (const TransformTimeline& timeline : transforms) {
        if (!timeline.curve.evaluate(time, v)) continue;
        TransformPose& t = pose.transforms()[static_cast<std::size_t>(timeline.constraint)];
        // The curve's six values are in the same order as the pose's mix array.
        std::copy(v, v + 6, t.mix);
    }

    for (const PathTimeline& timeline : paths) {
        if (!timeline.curve.evaluate(time, v)) continue;
        PathPose& p = pose.paths()[static_cast<std::size_t>(timeline.constraint)];
        switch (timeline.property) {
            case PathProperty::Position: p.position = v[0]; break;
            case PathProperty::Spacing: p.spacing = v[0]; break;
            case PathProperty::Mix:
                p.mixRotate = v[0];
                p.mixX = v[1];
                p.mixY = v[2];
                break;
        }
    }
}

}   // namespace skel
