#include "engine/sound/music_duck.h"

#include <algorithm>
#include <cmath>

namespace eng {

MusicDuck::MusicDuck(int rate)
    : floor_(std::pow(10.0f, -kDepthDecibels / 20.0f)),
      down_(std::pow(floor_, 1.0f / (kAttackSeconds * static_cast<float>(std::max(rate, 1))))),
      up_(std::pow(1.0f / floor_, 1.0f / (kReleaseSeconds * static_cast<float>(std::max(rate, 1))))),
      hold_(static_cast<std::size_t>(kHoldSeconds * static_cast<float>(std::max(rate, 1)))) {}

void MusicDuck::hear(bool speech) {
    if (speech) holding_ = hold_;
}

void MusicDuck::fill(float* gains, std::size_t frames) {
    // Most of the time the music is either not lowered at all or held all the way down, and the
    // frames are filled at once.
    if (holding_ == 0 && gain_ == 1.0f) {
        std::fill_n(gains, frames, 1.0f);
        return;
    }
    if (holding_ >= frames && gain_ == floor_) {
        std::fill_n(gains, frames, floor_);
        holding_ -= frames;
        return;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        if (holding_ > 0) {
            --holding_;
            gain_ = std::max(floor_, gain_ * down_);
        } else {
            gain_ = std::min(1.0f, gain_ * up_);
        }
        gains[f] = gain_;
    }
}

}   // namespace eng
