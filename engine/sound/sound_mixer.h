// Mixes the game's sound into one signed 16-bit stereo stream: kChannels effect channels, each
// playing a decoded sound (once or looping) at its volume and left/right levels, and one music
// source on top at the music volume. The sum passes a limiter (output_limiter.h), so it never
// reaches full scale; and a sound started on more than kMostStacked channels before any of them
// has played (a tap that pops a heap of bubbles at once) is heard on the first kMostStacked only:
// the other copies play silently, so their channels and ids behave as any other. While a sound
// played as speech is heard, the music is lowered under it (music_duck.h); the music volume set
// here stays what it was set to, the duck works on top of it.
//
// No device and no locking here: the owner calls mix() from the audio thread and everything else
// from its own thread with the device locked. mix() neither allocates nor frees: a sound that
// ends keeps its reference until its channel is reused, halted or dropFinished() is called.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/sound/music_duck.h"
#include "engine/sound/music_source.h"
#include "engine/sound/output_limiter.h"

namespace eng {

class SoundMixer {
public:
    static constexpr int kChannels = 32;
    static constexpr int kMostStacked = 3;

    // `rate`: the output's frames a second (the duck's and the limiter's times are in seconds).
    explicit SoundMixer(int rate = kMixRate);

    // Starts `sound` on `channel` from its beginning (a paused channel plays again); silently
    // when kMostStacked channels are already about to start the same sound. `speech`: a voice,
    // which the music gives way to while it is heard.
    void play(int channel, std::shared_ptr<const Pcm> sound, bool loop, float volume, float left, float right,
              bool speech = false);
    void halt(int channel);
    void haltAll();
    bool playing(int channel) const;         // paused counts as playing
    const Pcm* soundOn(int channel) const;   // while playing, else null
    bool speechOn(int channel) const;        // plays a sound started as speech
    void setVolume(int channel, float volume);
    float volume(int channel) const;
    // Pauses every playing channel / resumes every paused one.
    void pauseAll();
    void resumeAll();
    // Lets go of the sounds of channels that have finished.
    void dropFinished();

    // Plays `source` (not owned; null: none) from where it stands; `loop` rewinds it at its end.
    void startMusic(MusicSource* source, bool loop);
    void haltMusic();
    void pauseMusic() { musicPaused_ = true; }
    void resumeMusic() { musicPaused_ = false; }
    bool musicPlaying() const { return music_ != nullptr; }   // paused counts as playing
    bool musicPaused() const { return music_ != nullptr && musicPaused_; }
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    // The duck's gain on the music now (1: not lowered).
    float musicDuck() const { return duck_.gain(); }

    // Overwrites `out` with the next `frames` stereo frames of everything playing.
    void mix(std::int16_t* out, std::size_t frames);

private:
    struct Voice {
        std::shared_ptr<const Pcm> sound;
        std::size_t position = 0;
        bool active = false;
        bool loop = false;
        bool paused = false;
        bool silent = false;   // a copy past kMostStacked of a sound started together
        bool speech = false;
        float volume = 1, left = 1, right = 1;
    };
    static constexpr std::size_t kBlockFrames = 512;
    bool valid(int channel) const { return channel >= 0 && channel < kChannels; }
    bool speechHeard() const;   // a voice marked as speech sounds (not paused, muted or silent)
    void mixVoice(Voice& voice, float* into, std::size_t frames);
    void mixMusic(float* into, std::size_t frames);

    std::array<Voice, kChannels> voices_{};
    MusicSource* music_ = nullptr;
    bool musicLoops_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1;
    std::array<float, kBlockFrames * 2> sum_{};
    std::array<std::int16_t, kBlockFrames * 2> musicPiece_{};
    std::array<float, kBlockFrames> duckGains_{};   // the duck's gain for each frame of a block
    MusicDuck duck_;
    OutputLimiter limiter_;
};

}   // namespace eng
