#include "engine/sound/output_limiter.h"

#include <algorithm>
#include <cmath>

namespace eng {

OutputLimiter::OutputLimiter(int rate) : release_(1.0f / (kReleaseSeconds * static_cast<float>(std::max(rate, 1)))) {}

void OutputLimiter::process(float* stereo, std::size_t frames) {
    for (std::size_t f = 0; f < frames; ++f) {
        float& l = stereo[2 * f];
        float& r = stereo[2 * f + 1];
        // A non-finite sum cannot come from 16-bit sounds at volumes in [0, 1]; should one ever
        // appear, it is silence rather than a gain of zero for ever after.
        if (!std::isfinite(l)) l = 0;
        if (!std::isfinite(r)) r = 0;
        gain_ = std::min(1.0f, gain_ + release_);
        const float peak = std::max(std::fabs(l), std::fabs(r)) * gain_;
        if (peak > kCeiling) gain_ *= kCeiling / peak;
        // The clamp only catches float rounding: the gain already holds the peak at the ceiling.
        l = std::clamp(l * gain_, -kCeiling, kCeiling);
        r = std::clamp(r * gain_, -kCeiling, kCeiling);
    }
}

}   // namespace eng
