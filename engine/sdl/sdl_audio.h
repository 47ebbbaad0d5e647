// The desktop AudioEngine: SDL's audio device fed by the game's own mixer (SoundMixer: 32 effect
// channels and one music stream), MP3 decoded by libmpg123. Only the decoding and mixing the game
// uses is loaded: a general mixing library would bring decoders for a dozen formats the game
// never plays, and several megabytes of resident memory with them.
//
// Effects: a file is decoded on its first play and kept for the next ones, up to kDecodedBudget
// bytes of decoded sound (about 45 s); past that the sounds played longest ago that are not
// playing now are let go (and decoded again if played again). A play takes
// a free channel (or, when all are busy, the one that started longest ago) and gets a fresh id.
// The id → channel map is a small table of the channels: a channel that has finished or been
// taken by a newer play no longer answers to the old id. Gain and the effects volume multiply
// into the channel's volume, and a change of the effects volume is applied to the playing
// channels at once. Pan sets the left and right levels (−1 left only, 0 both full, 1 right only);
// pitch is not supported and is ignored (the game plays everything at pitch 1). Music is decoded
// as it plays, never held whole.
//
// Names are looked up in the current engine's resource folder. A file that does not decode gives
// id 0 and a log line naming it. When the audio device cannot be opened the engine runs silently:
// plays still hand out ids (so the game's bookkeeping is the same) and nothing is heard.
//
// Opening the device can take a good part of a second on a machine whose sound server is missing
// (SDL tries each driver in turn), so the desktop opens it after the first frame is on screen:
// until then the engine is silent, and music asked for meanwhile starts when the device opens.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/sound/mp3_stream.h"
#include "engine/sound/sound_mixer.h"

namespace eng::sdl {

class SdlAudio : public AudioEngine {
public:
    static constexpr int kChannels = SoundMixer::kChannels;
    static constexpr std::size_t kDecodedBudget = 8u << 20;

    // `openNow` false: silent until openDevice(). `decodedBudget`: bytes of decoded sound kept.
    explicit SdlAudio(bool openNow = true, std::size_t decodedBudget = kDecodedBudget);
    ~SdlAudio() override;
    // Opens the audio device (once; later calls do nothing) and starts the music asked for so far.
    void openDevice();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool deviceOpen() const { return open_; }

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override;

    // For tests: the channel an id plays on now, or −1.
    int channelOf(unsigned id) const;
    std::size_t decodedBytes() const { return decodedBytes_; }
    std::size_t decodedSounds() const { return chunks_.size(); }
    // For tests: what the mixer has now (read with the device locked).
    float channelVolume(int channel) const;
    float mixerMusicVolume() const;
    bool musicPaused() const;
    bool musicSounding() const;   // the mixer plays music (paused counts)

private:
    struct Channel {
        unsigned id = 0;          // 0: free
        float gain = 1;
        std::uint64_t started = 0;
    };

    struct Decoded {
        std::shared_ptr<const Pcm> sound;
        std::uint64_t lastUse = 0;
    };
    // Holds the device's lock for as long as it lives (nothing when no device is open).
    class Lock {
    public:
        explicit Lock(SDL_AudioDeviceID device) : device_(device) {
            if (device_) SDL_LockAudioDevice(device_);
        }
        ~Lock() {
            if (device_) SDL_UnlockAudioDevice(device_);
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SDL_AudioDeviceID device_;
    };
    static void fill(void* self, Uint8* stream, int length);
    std::shared_ptr<const Pcm> soundFor(const std::string& path, std::string& why);
    // Lets go of the sounds played longest ago, not playing and not `keep`, until within budget.
    void keepWithinBudget(const Pcm* keep);
    bool soundPlaying(const Pcm* sound) const;
    int takeChannel();   // a free channel, else the one that started longest ago (halted)
    void applyVolume(int channel);

    SDL_AudioDeviceID device_ = 0;
    SoundMixer mixer_;   // touched by the audio thread: only with the device locked
    bool open_ = false;
    bool triedOpen_ = false;
    bool musicLoops_ = true;
    std::map<std::string, Decoded> chunks_;
    std::size_t decodedBytes_ = 0;
    std::size_t decodedBudget_ = kDecodedBudget;
    std::array<Channel, kChannels> channels_{};
    unsigned nextId_ = 1;
    std::uint64_t playCount_ = 0;
    float effectsVolume_ = 1;

    std::unique_ptr<Mp3Stream> music_;
    std::string musicFile_;
    bool musicWanted_ = false;   // playing or paused, not stopped (kept for the silent engine too)
    bool musicPaused_ = false;   // paused before the device opened: it opens paused
    float musicVolume_ = 1;
};

// Resolves a sound name through the current engine's resource folder (the name itself when no
// engine runs).
std::string resolveSoundPath(const std::string& file);

}  // namespace eng::sdl
