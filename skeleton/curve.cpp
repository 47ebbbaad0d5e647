/*
 * Stores keyed values and evaluates them at a time. Values, curve kinds and bezier control points
 * sit in arrays indexed by key, and the control points stay empty until setBezier is first used.
 * Keys go in first and their curves afterwards, since a bezier needs the key that follows it.
 * Evaluation finds the segment holding the time and holds, blends or solves a bezier there.
 */
#include "skeleton/curve.h"

#include <algorithm>
#include <cmath>

namespace skel {

namespace {

// One coordinate of a cubic bezier with end points p0, p3 and control points p1, p2.
inline float cubic(float p0, float p1, float p2, float p3, float s) {
    const float u = 1 - s;
    return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
}

// The derivative of cubic with respect to s, which Newton's method divides by.
inline float cubicSlope(float p0, float p1, float p2, float p3, float s) {
    const float u = 1 - s;
    return 3 * (u * u * (p1 - p0) + 2 * u * s * (p2 - p1) + s * s * (p3 - p2));
}

}   // namespace

float evaluateBezier(float t0, float v0, float cx1, float cy1, float cx2, float cy2, float t1, float v1, float t) {
    const float span = t1 - t0;
    // Two keys at the same time leave no segment, and the later value wins; a span that is not a
    // number ends here too.
    if (!(span > 0)) return v1;
    if (t <= t0) return v0;
    if (t >= t1) return v1;
    cx1 = std::clamp(cx1, t0, t1);
    cx2 = std::clamp(cx2, t0, t1);

    // Newton's method inside a shrinking bracket; a step that leaves the bracket is replaced by
    // bisection, so the loop always converges and always ends.
    float lo = 0, hi = 1;
    // The straight-line guess, already exact when the control times sit at the thirds of the
    // segment.
    float s = (t - t0) / span;
    const float tolerance = span * 1e-6f;
    for (int i = 0; i < 32; ++i) {
        const float x = cubic(t0, cx1, cx2, t1, s) - t;
        if (std::fabs(x) <= tolerance) break;
        if (x < 0) lo = s;
        else hi = s;
        const float slope = cubicSlope(t0, cx1, cx2, t1, s);
        // A flat slope cannot be divided by. The -1 lies outside the bracket and so forces the
        // bisection on the next line.
        float next = slope > 0 ? s - x / slope : -1.0f;
        if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
        s = next;
    }
    return cubic(v0, cy1, cy2, v1, s);
}

// The clamp is what lets callers use buffers of kMaxValues floats for one key.
CurveTimeline::CurveTimeline(int valueCount) : valueCount_(std::clamp(valueCount, 1, kMaxValues)) {}

void CurveTimeline::addKey(float time, const float* values) {
    times_.push_back(time);
    values_.insert(values_.end(), values, values + valueCount_);
    kinds_.push_back(CurveKind::Linear);
    // Control points are found by key index, so once they exist the array has to grow with the
    // keys.
    if (!bezier_.empty()) bezier_.resize(times_.size() * valueCount_ * 4, 0.0f);
}

void CurveTimeline::setStepped(std::size_t key) {
    if (key < kinds_.size()) kinds_[key] = CurveKind::Stepped;
}

void CurveTimeline::setBezier(std::size_t key, int valueIndex, float cx1, float cy1, float cx2, float cy2) {
    // The last key is refused as well, because it has no next key to curve towards.
    if (key + 1 >= times_.size() || valueIndex < 0 || valueIndex >= valueCount_) return;
    if (bezier_.empty()) {
        // Until set, every value of a bezier key is the straight line, written as its thirds.
        bezier_.resize(times_.size() * valueCount_ * 4, 0.0f);
    }
    // Setting one value turns the whole key into a bezier, so the other values need a line of
    // their own first: a value going from 0 to 3 gets control values 1 and 2.
    if (kinds_[key] != CurveKind::Bezier) {
        kinds_[key] = CurveKind::Bezier;
        const float t0 = times_[key], t1 = times_[key + 1];
        for (int v = 0; v < valueCount_; ++v) {
            const float v0 = value(key, v), v1 = value(key + 1, v);
            float* c = &bezier_[(key * valueCount_ + v) * 4];
            c[0] = t0 + (t1 - t0) / 3;
            c[1] = v0 + (v1 - v0) / 3;
            c[2] = t0 + (t1 - t0) * 2 / 3;
            c[3] = v0 + (v1 - v0) * 2 / 3;
        }
    }
    float* c = &bezier_[(key * valueCount_ + valueIndex) * 4];
    c[0] = cx1;
    c[1] = cy1;
    c[2] = cx2;
    c[3] = cy2;
}

void CurveTimeline::scaleValues(float factor) {
    for (int v = 0; v < valueCount_; ++v) scaleValue(v, factor);
}

void CurveTimeline::scaleValue(int valueIndex, float factor) {
    if (valueIndex < 0 || valueIndex >= valueCount_) return;
    for (std::size_t key = 0; key < times_.size(); ++key) {
        const std::size_t at = key * valueCount_ + valueIndex;
        values_[at] *= factor;
        if (bezier_.empty()) continue;
        bezier_[at * 4 + 1] *= factor;   // cy1
        bezier_[at * 4 + 3] *= factor;   // cy2
    }
}

bool CurveTimeline::evaluate(float time, float* out) const {
    // Written so that a time that is not a number also counts as "before the first key".
    if (times_.empty() || !(time >= times_.front())) return false;
    const std::size_t n = times_.size();
    if (time >= times_.back()) {
        for (int v = 0; v < valueCount_; ++v) out[v] = value(n - 1, v);
        return true;
    }
    // The segment [key, key + 1) holding `time`.
    const std::size_t key =
        static_cast<std::size_t>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin()) - 1;
    // The time is before the last key here, so key + 1 exists. Of several keys at one time the
    // search picks the last.
    const float t0 = times_[key], t1 = times_[key + 1];
    switch (kinds_[key]) {
        case CurveKind::Stepped:
            for (int v = 0; v < valueCount_; ++v) out[v] = value(key, v);
            break;
        case CurveKind::Linear: {
            const float span = t1 - t0;
            const float f = span > 0 ? (time - t0) / span : 1.0f;
            for (int v = 0; v < valueCount_; ++v) {
                const float v0 = value(key, v);
                out[v] = v0 + (value(key + 1, v) - v0) * f;
            }
            break;
        }
        case CurveKind::Bezier:
            for (int v = 0; v < valueCount_; ++v) {
                const float* c = &bezier_[(key * valueCount_ + v) * 4];
                out[v] = evaluateBezier(t0, value(key, v), c[0], c[1], c[2], c[3], t1, value(key + 1, v), time);
            }
            break;
    }
    return true;
}

}   // namespace skel
