// An AudioEngine on the game's own mixer (SoundMixer: 32 effect channels and one music stream),
// MP3 decoded by libmpg123 at the mixer's rate. What reads the mixer's output is the subclass's
// business: SDL's audio thread on the desktop (SdlAudio), the app's own audio thread on a phone
// (PulledAudio). Whatever thread that is, it touches the mixer only while the subclass's lock is
// held, and every call here takes that lock only around its use of the mixer: decoding a file
// happens outside it, so the output thread never waits on a decode.
//
// Effects: a file is decoded on its first play and kept for the next ones, up to kDecodedBudget
// bytes of decoded sound (about 45 s); past that the sounds played longest ago that are not
// playing now are let go (and decoded again if played again). A play takes a free channel (or,
// when all are busy, the one that started longest ago) and gets a fresh id. The id → channel map
// is a small table of the channels: a channel that has finished or been taken by a newer play no
// longer answers to the old id. Gain and the effects volume multiply into the channel's volume,
// and a change of the effects volume is applied to the playing channels at once. Pan sets the
// left and right levels (−1 left only, 0 both full, 1 right only); pitch is not supported and is
// ignored (the game plays everything at pitch 1). An effect whose name the application gave as
// speech plays as speech, which the mixer lowers the music under. Music is decoded as it plays,
// never held whole.
//
// Names are looked up in the current engine's resource folder. A file that does not decode gives
// id 0 and a log line naming it. Until the output starts (startSounding(); a desktop opens its
// device only after the first frame, or never when there is none) the engine is silent: plays
// still hand out ids (so the game's bookkeeping is the same), nothing is decoded or heard, and
// music asked for meanwhile starts when the output does.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/sound/mp3_stream.h"
#include "engine/sound/sound_mixer.h"

namespace eng {

class MixedAudio : public AudioEngine {
public:
    static constexpr int kChannels = SoundMixer::kChannels;
    static constexpr std::size_t kDecodedBudget = 8u << 20;

    // `rate`: the mixer's output rate; `decodedBudget`: bytes of decoded sound kept.
    explicit MixedAudio(int rate = kMixRate, std::size_t decodedBudget = kDecodedBudget);
    ~MixedAudio() override = default;
    MixedAudio(const MixedAudio&) = delete;
    MixedAudio& operator=(const MixedAudio&) = delete;

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void setSpeechSounds(std::vector<std::string> beginnings) override { speech_ = SpeechNames(std::move(beginnings)); }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override;

    int rate() const { return rate_; }
    bool sounding() const { return sounding_; }

    // For tests: the channel an id plays on now, or −1.
    int channelOf(unsigned id) const;
    std::size_t decodedBytes() const { return decodedBytes_; }
    std::size_t decodedSounds() const { return chunks_.size(); }
    // For tests: what the mixer has now (read under the lock).
    float channelVolume(int channel) const;
    float mixerMusicVolume() const;
    bool playsAsSpeech(int channel) const;
    bool musicPaused() const;
    bool musicSounding() const;   // the mixer plays music (paused counts)

protected:
    // The lock the output thread holds while it mixes.
    virtual void lockMixer() const = 0;
    virtual void unlockMixer() const = 0;
    // The output has started (once; later calls do nothing): music asked for so far starts.
    void startSounding();
    // Only with the lock held (the output thread's mix).
    SoundMixer& mixer() { return mixer_; }

private:
    struct Channel {
        unsigned id = 0;   // 0: free
        float gain = 1;
        std::uint64_t started = 0;
    };
    struct Decoded {
        std::shared_ptr<const Pcm> sound;
        std::uint64_t lastUse = 0;
    };
    class Lock {
    public:
        explicit Lock(const MixedAudio& audio) : audio_(audio) { audio_.lockMixer(); }
        ~Lock() { audio_.unlockMixer(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        const MixedAudio& audio_;
    };
    std::shared_ptr<const Pcm> soundFor(const std::string& path, std::string& why);
    // Lets go of the sounds played longest ago, not playing and not `keep`, until within budget.
    void keepWithinBudget(const Pcm* keep);
    bool soundPlaying(const Pcm* sound) const;
    int takeChannel();   // a free channel, else the one that started longest ago (halted)
    void applyVolume(int channel);

    int rate_;
    SoundMixer mixer_;   // touched by the output thread: only under the lock
    bool sounding_ = false;
    bool musicLoops_ = true;
    std::map<std::string, Decoded> chunks_;
    std::size_t decodedBytes_ = 0;
    std::size_t decodedBudget_ = kDecodedBudget;
    std::array<Channel, kChannels> channels_{};
    unsigned nextId_ = 1;
    std::uint64_t playCount_ = 0;
    float effectsVolume_ = 1;
    SpeechNames speech_;

    std::unique_ptr<Mp3Stream> music_;
    std::string musicFile_;
    bool musicWanted_ = false;   // playing or paused, not stopped (kept while silent too)
    bool musicPaused_ = false;   // paused before the output started: it starts paused
    float musicVolume_ = 1;
};

// Resolves a sound name through the current engine's resource folder (the name itself when no
// engine runs).
std::string resolveSoundPath(const std::string& file);

}   // namespace eng
