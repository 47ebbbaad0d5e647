// Keyed values over time with the curve between each key and the next: linear, stepped (hold
// until the next key) or a cubic bezier per value. A timeline holds one to six values per key
// (a rotation; x and y of a translation or scale; r, g, b, a of a colour; the mixes of a constraint).
//
// Bezier control points are stored in absolute units (seconds on the time axis, the value's own
// unit on the other), whatever encoding the file used; the reader converts the normalised forms.
// A segment's bezier is evaluated by solving x(s) = t for the curve parameter s and taking y(s).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skel {

enum class CurveKind : std::uint8_t { Linear, Stepped, Bezier };

// The value at time t of the bezier segment from (t0, v0) to (t1, v1) with control points
// (cx1, cy1) and (cx2, cy2). The control times are clamped into [t0, t1], which keeps x(s)
// monotonic so that x(s) = t has exactly one solution.
float evaluateBezier(float t0, float v0, float cx1, float cy1, float cx2, float cy2, float t1, float v1, float t);

class CurveTimeline {
public:
    static constexpr int kMaxValues = 6;

    explicit CurveTimeline(int valueCount = 1);

    int valueCount() const { return valueCount_; }
    std::size_t keyCount() const { return times_.size(); }
    float time(std::size_t key) const { return times_[key]; }
    float value(std::size_t key, int valueIndex) const { return values_[key * valueCount_ + valueIndex]; }
    CurveKind curve(std::size_t key) const { return kinds_[key]; }
    float lastTime() const { return times_.empty() ? 0.0f : times_.back(); }

    // Keys must be added in time order; each starts with a linear curve to the next.
    void addKey(float time, const float* values);
    void setStepped(std::size_t key);
    // The bezier from `key` to the next for one value, control points in absolute units.
    void setBezier(std::size_t key, int valueIndex, float cx1, float cy1, float cx2, float cy2);
    // Multiplies every value, and the value side of every control point (the load scale).
    void scaleValues(float factor);
    // The same for one value of each key.
    void scaleValue(int valueIndex, float factor);

    // Writes the values at `time` into out[0 .. valueCount). False, writing nothing, before the
    // first key (or with no keys, or for a time that is not a number). At and after the last key
    // the last values hold.
    bool evaluate(float time, float* out) const;

private:
    int valueCount_;
    std::vector<float> times_;
    std::vector<float> values_;      // keyCount × valueCount
    std::vector<CurveKind> kinds_;   // per key: the curve towards the next key
    std::vector<float> bezier_;      // keyCount × valueCount × 4 (cx1, cy1, cx2, cy2), sized on first use
};

}   // namespace skel
