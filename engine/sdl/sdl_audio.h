// The desktop AudioEngine on SDL2_mixer: 32 effect channels and one music stream, MP3 through
// libmpg123.
//
// Effects: a file is decoded on its first play and kept for the next ones, up to kDecodedBudget
// bytes of decoded sound (about 45 s); past that the sounds played longest ago that are not
// playing now are let go (and decoded again if played again). A play takes
// a free channel (or, when all are busy, the one that started longest ago) and gets a fresh id.
// The id → channel map is a small table of the channels: a channel that has finished or been
// taken by a newer play no longer answers to the old id. Gain and the effects volume multiply
// into the channel's volume, and a change of the effects volume is applied to the playing
// channels at once. Pan is SDL_mixer's panning effect; pitch is not supported and is ignored
// (the game plays everything at pitch 1).
//
// Names are looked up in the current engine's resource folder. A file that does not decode gives
// id 0 and a log line naming it. When the audio device cannot be opened the engine runs silently:
// plays still hand out ids (so the game's bookkeeping is the same) and nothing is heard.
//
// Opening the device can take a good part of a second on a machine whose sound server is missing
// (SDL tries each driver in turn), so the desktop opens it after the first frame is on screen:
// until then the engine is silent, and music asked for meanwhile starts when the device opens.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng::sdl {

class SdlAudio : public AudioEngine {
public:
    static constexpr int kChannels = 32;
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

private:
    struct Channel {
        unsigned id = 0;          // 0: free
        float gain = 1;
        std::uint64_t started = 0;
    };

    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::uint64_t lastUse = 0;
    };
    Mix_Chunk* chunkFor(const std::string& path);
    // Lets go of the sounds played longest ago, not playing and not `keep`, until within budget.
    void keepWithinBudget(const Mix_Chunk* keep);
    bool chunkPlaying(const Mix_Chunk* chunk) const;
    int takeChannel();   // a free channel, else the one that started longest ago (halted)
    void applyVolume(int channel);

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

    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    bool musicWanted_ = false;   // playing or paused, not stopped (kept for the silent engine too)
    bool musicPaused_ = false;   // paused before the device opened: it opens paused
    float musicVolume_ = 1;
};

// Resolves a sound name through the current engine's resource folder (the name itself when no
// engine runs).
std::string resolveSoundPath(const std::string& file);

}  // namespace eng::sdl
