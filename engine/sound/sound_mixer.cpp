/*
 * Sums the active voices and the music into 16-bit stereo, one block at a time. For each block the
 * duck works out the music's gains from the speech now heard, the voices and then the music are
 * added to a float buffer, and the limiter brings the sum into range before rounding. It takes no
 * lock of its own, so calls that change what plays must be kept apart from mix() by the caller.
 */
#include "engine/sound/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// NaN would pass through std::clamp unchanged, so a value that is not finite becomes silence.
float level(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}   // namespace

SoundMixer::SoundMixer(int rate) : duck_(rate), limiter_(rate) {}

void SoundMixer::play(int channel, std::shared_ptr<const Pcm> sound, bool loop, float volume, float left, float right,
                      bool speech) {
    if (!valid(channel)) return;
    Voice& v = voices_[static_cast<std::size_t>(channel)];
    // Cleared before the count, so the voice being replaced is not counted.
    v = Voice{};
    // Copies of one sound still at position 0 would be summed in step as one louder sound. Once
    // kMostStacked of them wait, a further one plays muted, but it still holds its channel and
    // runs its length.
    const int waiting = static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& o) {
        return o.active && !o.silent && o.position == 0 && o.sound == sound;
    }));
    v.silent = waiting >= kMostStacked;
    // An empty sound must never become active: mixVoice would make no progress on it, and with
    // loop set would never return.
    v.active = sound && sound->frames() > 0;
    v.sound = std::move(sound);
    v.loop = loop;
    v.volume = level(volume);
    v.left = level(left);
    v.right = level(right);
    v.speech = speech;
}

void SoundMixer::halt(int channel) {
    if (valid(channel)) voices_[static_cast<std::size_t>(channel)] = Voice{};
}

void SoundMixer::haltAll() { voices_.fill(Voice{}); }

bool SoundMixer::playing(int channel) const {
    return valid(channel) && voices_[static_cast<std::size_t>(channel)].active;
}

const Pcm* SoundMixer::soundOn(int channel) const {
    return playing(channel) ? voices_[static_cast<std::size_t>(channel)].sound.get() : nullptr;
}

bool SoundMixer::speechOn(int channel) const {
    return playing(channel) && voices_[static_cast<std::size_t>(channel)].speech;
}

void SoundMixer::setVolume(int channel, float volume) {
    if (valid(channel)) voices_[static_cast<std::size_t>(channel)].volume = level(volume);
}

float SoundMixer::volume(int channel) const {
    return valid(channel) ? voices_[static_cast<std::size_t>(channel)].volume : 0;
}

void SoundMixer::pauseAll() {
    for (Voice& v : voices_) v.paused = v.active;
}

void SoundMixer::resumeAll() {
    for (Voice& v : voices_) v.paused = false;
}

// A voice that ends in mixVoice keeps its sound, so the memory is not freed in the middle of a
// mix. The reference is let go here, on the caller's thread.
void SoundMixer::dropFinished() {
    for (Voice& v : voices_) {
        if (!v.active) v.sound.reset();
    }
}

// The source is not owned: it must outlive its use here, so call haltMusic before destroying it.
void SoundMixer::startMusic(MusicSource* source, bool loop) {
    music_ = source;
    musicLoops_ = loop;
    musicPaused_ = false;
}

void SoundMixer::haltMusic() {
    music_ = nullptr;
    musicPaused_ = false;
}

void SoundMixer::setMusicVolume(float volume) { musicVolume_ = level(volume); }

bool SoundMixer::speechHeard() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) {
        return v.active && v.speech && !v.paused && !v.silent && v.volume > 0 && (v.left > 0 || v.right > 0);
    });
}

void SoundMixer::mixVoice(Voice& v, float* into, std::size_t frames) {
    const std::int16_t* samples = v.sound->samples.data();
    const std::size_t length = v.sound->frames();
    const float left = v.silent ? 0.0f : v.volume * v.left, right = v.silent ? 0.0f : v.volume * v.right;
    std::size_t done = 0;
    while (done < frames) {
        // A run stops at the end of the block or of the sound. With 256 frames wanted at position
        // 900 of 1000, the first run is 100; a looping voice then gives 156 more from the start
        // and stops at position 156.
        const std::size_t run = std::min(frames - done, length - v.position);
        const std::int16_t* from = samples + v.position * 2;
        float* to = into + done * 2;
        for (std::size_t i = 0; i < run; ++i) {
            to[2 * i] += static_cast<float>(from[2 * i]) * left;
            to[2 * i + 1] += static_cast<float>(from[2 * i + 1]) * right;
        }
        done += run;
        v.position += run;
        if (v.position >= length) {
            v.position = 0;
            if (!v.loop) {
                v.active = false;
                return;
            }
        }
    }
}

void SoundMixer::mixMusic(float* into, std::size_t frames) {
    std::size_t done = 0;
    bool rewound = false;   // a source that gives nothing right after a rewind has nothing to loop
    while (done < frames && music_) {
        // The request must fit musicPiece_, which holds because mix() asks for at most one block.
        const std::size_t got = music_->read(musicPiece_.data(), frames - done);
        for (std::size_t i = 0; i < got; ++i) {
            const float gain = musicVolume_ * duckGains_[done + i];
            into[(done + i) * 2] += static_cast<float>(musicPiece_[2 * i]) * gain;
            into[(done + i) * 2 + 1] += static_cast<float>(musicPiece_[2 * i + 1]) * gain;
        }
        done += got;
        if (got > 0) rewound = false;
        if (done < frames) {
            // A short read means the source has ended. The rewind is tried last, so a source that
            // is not to loop is left where it ended.
            if (!musicLoops_ || rewound || !music_->rewind()) {
                music_ = nullptr;
                return;
            }
            rewound = true;
        }
    }
}

void SoundMixer::mix(std::int16_t* out, std::size_t frames) {
    while (frames > 0) {
        const std::size_t block = std::min(frames, kBlockFrames);
        std::fill_n(sum_.begin(), block * 2, 0.0f);
        // Looked at before the voices move on, so a voice ending in this block still counts. The
        // duck moves whether or not music plays, so music started under a voice starts lowered.
        duck_.hear(speechHeard());
        duck_.fill(duckGains_.data(), block);
        for (Voice& v : voices_) {
            // A muted voice still moves on, as if heard.
            if (v.active && !v.paused) mixVoice(v, sum_.data(), block);
        }
        // Paused music is not read, so it keeps its place.
        if (music_ && !musicPaused_) mixMusic(sum_.data(), block);
        // Two samples of 30000 sum to 60000, beyond 16 bits; from a gain of 1 the limiter drops to
        // about 0.487 and gives 29204.
        limiter_.process(sum_.data(), block);
        for (std::size_t i = 0; i < block * 2; ++i) {
            out[i] = static_cast<std::int16_t>(std::clamp(std::lround(sum_[i]), -32768L, 32767L));
        }
        out += block * 2;
        frames -= block;
    }
}

}   // namespace eng
