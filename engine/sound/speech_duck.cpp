#include "engine/sound/speech_duck.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

float frames(float seconds, int rate) { return std::max(seconds, 1e-3f) * static_cast<float>(std::max(rate, 1)); }

}   // namespace

SpeechDuck::SpeechDuck(Shape shape, int rate)
    : floor_(std::pow(10.0f, -std::max(shape.depthDecibels, 0.0f) / 20.0f)),
      down_(std::pow(floor_, 1.0f / frames(shape.attackSeconds, rate))),
      up_(std::pow(1.0f / floor_, 1.0f / frames(shape.releaseSeconds, rate))),
      hold_(static_cast<std::size_t>(std::max(shape.holdSeconds, 0.0f) * static_cast<float>(std::max(rate, 1)))) {}

void SpeechDuck::hear(bool speech) {
    if (speech) holding_ = hold_;
}

bool SpeechDuck::fill(float* gains, std::size_t frames) {
    // Most of the time the gain is either not lowered at all or held all the way down, and the
    // frames are filled at once.
    if (holding_ == 0 && gain_ == 1.0f) {
        std::fill_n(gains, frames, 1.0f);
        return true;
    }
    if (holding_ >= frames && gain_ == floor_) {
        std::fill_n(gains, frames, floor_);
        holding_ -= frames;
        return true;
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
    return false;
}

}   // namespace eng
