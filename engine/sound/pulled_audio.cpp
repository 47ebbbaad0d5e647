/*
 * Lets a host's audio thread pull mixed sound: a read goes through the outlet to the connected
 * game's mixer, or gives silence.
 */
#include "engine/sound/pulled_audio.h"

#include <algorithm>

namespace eng {

PulledAudio::PulledAudio(int rate, std::size_t decodedBudget) : MixedAudio(rate, decodedBudget) {
    startSounding();   // the host asks for sound from the start
}

void PulledAudio::mix(std::int16_t* out, std::size_t frames) {
    const std::lock_guard<std::mutex> lock(mutex_);
    mixer().mix(out, frames);
}

void AudioOutlet::read(std::int16_t* samples, std::size_t count) {
    if (samples == nullptr || count == 0) return;
    const std::size_t frames = count / 2;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (audio_ != nullptr && !held() && frames > 0) {
            // Locks nest in one order, the outlet's and then the mixer's.
            audio_->mix(samples, frames);
            // With a count of 5, two frames fill four samples and samples[4] is zeroed.
            if (count % 2 != 0) samples[count - 1] = 0;
            return;
        }
    }
    std::fill(samples, samples + count, std::int16_t{0});
}

void AudioOutlet::connect(PulledAudio* audio) {
    const std::lock_guard<std::mutex> lock(mutex_);
    audio_ = audio;
}

}   // namespace eng
