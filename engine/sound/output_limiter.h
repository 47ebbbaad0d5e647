// The mixer's last stage: a peak limiter on the summed stereo signal, so that however many sounds
// play at once the output never reaches full scale: no clipped samples, no harsh burst. A signal
// under the ceiling passes unchanged, sample for sample.
//
// How: a frame whose louder sample would pass the ceiling lowers the gain at once to exactly what
// keeps it at the ceiling (no look-ahead, so no delay); the gain then holds the loud passage down
// as a whole instead of flattening each peak, and recovers to 1 over kReleaseSeconds. Both
// channels share the gain, so the stereo picture stays. Fixed-size state, no allocation: the mixer
// runs it on the audio thread.
#pragma once

#include <cstddef>

namespace eng {

class OutputLimiter {
public:
    static constexpr float kCeiling = 29204.0f;   // -1 dBFS of 16-bit full scale
    static constexpr float kReleaseSeconds = 0.25f;

    explicit OutputLimiter(int rate = 44100);
    // Limits `frames` interleaved stereo frames in place.
    void process(float* stereo, std::size_t frames);
    float gain() const { return gain_; }

private:
    float gain_ = 1;
    float release_;   // gain regained per frame
};

}   // namespace eng
