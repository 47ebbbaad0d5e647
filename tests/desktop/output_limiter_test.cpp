// The mixer's output limiter: however loud the sum, no sample reaches full scale, and what stays
// under the ceiling is left untouched. (The mixer with it: sound_mixer_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/sound/output_limiter.h"

namespace {

using eng::OutputLimiter;

TEST(OutputLimiter, LeavesWhatStaysUnderTheCeilingUntouched) {
    OutputLimiter limiter;
    std::vector<float> signal;
    for (int i = 0; i < 4000; ++i) {
        const float s = 29000.0f * std::sin(0.05f * static_cast<float>(i));
        signal.insert(signal.end(), {s, -0.5f * s});
    }
    std::vector<float> out = signal;
    limiter.process(out.data(), out.size() / 2);
    EXPECT_EQ(out, signal);
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

TEST(OutputLimiter, HoldsALoudPassageAtTheCeilingAndRecoversAfterIt) {
    OutputLimiter limiter(44100);
    // A quarter second of a sine eight times too loud for 16 bits, then a quiet tone.
    std::vector<float> signal;
    for (int i = 0; i < 11025; ++i) {
        const float s = 8 * 30000.0f * std::sin(0.07f * static_cast<float>(i));
        signal.insert(signal.end(), {s, s});
    }
    const std::size_t loudFrames = signal.size() / 2;
    for (int i = 0; i < 44100; ++i) {
        const float s = 1000.0f * std::sin(0.07f * static_cast<float>(i));
        signal.insert(signal.end(), {s, s});
    }
    std::vector<float> out = signal;
    for (std::size_t at = 0; at < out.size() / 2; at += 512) {   // in the mixer's blocks
        limiter.process(out.data() + 2 * at, std::min<std::size_t>(512, out.size() / 2 - at));
    }
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, OutputLimiter::kCeiling);
    EXPECT_GT(peak, 0.99f * OutputLimiter::kCeiling) << "held at the ceiling, not far below it";
    // The gain comes back within the release time: the last half second is the tone as it was.
    const std::size_t settled = loudFrames + static_cast<std::size_t>(44100 * OutputLimiter::kReleaseSeconds) + 100;
    for (std::size_t i = 2 * settled; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], signal[i]) << "sample " << i;
}

TEST(OutputLimiter, ANonFiniteSumBecomesSilenceAndLeavesTheGainAlone) {
    OutputLimiter limiter;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<float> out{nan, inf, 100.0f, -100.0f};
    limiter.process(out.data(), 2);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.0f, 100.0f, -100.0f}));
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

}   // namespace
