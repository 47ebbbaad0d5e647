/*
 * Turns requests made by file name into calls on the mixer. An effect's name is resolved to a
 * path, its decoded sound is taken from a map or decoded into it, and under the lock it goes on a
 * channel whose entry remembers the id, gain and start number. The mixer reads music through a
 * plain pointer to the stream owned here, so that stream is replaced only after the mixer has let
 * go of it. Music asked for before the output starts is noted and replayed by startSounding().
 */
#include "engine/sound/mixed_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {
namespace {

float panLevel(float v) { return std::clamp(v, 0.0f, 1.0f); }

}   // namespace

std::string resolveSoundPath(const std::string& file) {
    if (Engine* engine = Engine::current()) return engine->files().fullPath(file);
    return file;
}

MixedAudio::MixedAudio(int rate, std::size_t decodedBudget)
    : rate_(rate), mixer_(rate), decodedBudget_(decodedBudget) {}

void MixedAudio::startSounding() {
    if (sounding_) return;
    // Set first, or playBackgroundMusic would only note the request again. The name and the pause
    // are copied below because that call overwrites both members, and a pause takes hold only once
    // the music has started.
    sounding_ = true;
    if (musicWanted_ && !musicFile_.empty()) {
        const std::string asked = musicFile_;
        const bool paused = musicPaused_;
        playBackgroundMusic(asked, musicLoops_);
        if (paused) pauseBackgroundMusic();
    }
}

std::shared_ptr<const Pcm> MixedAudio::soundFor(const std::string& path, std::string& why) {
    if (auto it = chunks_.find(path); it != chunks_.end()) {
        // Stamped with the number the coming play will get, since playEffect raises playCount_
        // only after this returns.
        it->second.lastUse = playCount_ + 1;
        return it->second.sound;
    }
    std::shared_ptr<const Pcm> sound = decodeMp3(path, why, 120, rate_);
    // Failures are not kept: a file that appears later plays then.
    if (!sound) return nullptr;
    chunks_.emplace(path, Decoded{sound, playCount_ + 1});
    decodedBytes_ += sound->bytes();
    // The new sound is spared even when it alone is over the budget: 60 s at 44.1 kHz is
    // 10,584,000 bytes against the default 8,388,608, so it stays until a later decode lets it go.
    keepWithinBudget(sound.get());
    return sound;
}

// The caller must hold the lock: taking it here again would lock PulledAudio's mutex twice on one
// thread.
bool MixedAudio::soundPlaying(const Pcm* sound) const {
    for (int ch = 0; ch < kChannels; ++ch) {
        if (mixer_.soundOn(ch) == sound) return true;
    }
    return false;
}

void MixedAudio::keepWithinBudget(const Pcm* keep) {
    const Lock lock(*this);
    mixer_.dropFinished();   // so a sound let go here is freed here
    while (decodedBytes_ > decodedBudget_) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            if (it->second.sound.get() == keep || soundPlaying(it->second.sound.get())) continue;
            if (oldest == chunks_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest == chunks_.end()) return;   // all that is left is playing
        decodedBytes_ -= oldest->second.sound->bytes();
        chunks_.erase(oldest);
    }
}

// Call with the lock held. A finished channel counts as free, a paused one as busy. With all
// channels busy and start numbers 7, 5, 9 on the first three and higher ones after, channel 1 is
// taken.
int MixedAudio::takeChannel() {
    int chosen = -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!mixer_.playing(ch)) {
            chosen = ch;
            break;
        }
        if (chosen < 0 || channels_[ch].started < channels_[chosen].started) chosen = ch;
    }
    mixer_.halt(chosen);   // a busy channel: the oldest sound gives way
    channels_[chosen] = Channel{};
    return chosen;
}

void MixedAudio::applyVolume(int channel) { mixer_.setVolume(channel, channels_[channel].gain * effectsVolume_); }

unsigned MixedAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    const std::string path = resolveSoundPath(file);
    if (!sounding_) {
        Engine* engine = Engine::current();
        if (engine && !engine->files().exists(file)) {
            logLine("engine", "cannot play the sound \"" + file + "\": no such file");
            return 0;
        }
        // This id is tied to no channel, so channelOf answers -1 for it even after the output
        // starts.
        return nextId_++;
    }
    std::string why;
    std::shared_ptr<const Pcm> sound = soundFor(path, why);
    if (!sound) {
        logLine("engine", "cannot play the sound \"" + file + "\": " + why);
        return 0;
    }
    // Held to the end, so the output thread sees choosing and starting the channel as one step.
    const Lock lock(*this);
    const int ch = takeChannel();
    const unsigned id = nextId_++;
    channels_[ch] = Channel{id, gain, ++playCount_};
    // Pan 0.5 gives left 0.5 and right 1.5, cut to 1, so panning only lowers the far side. Speech
    // is matched on the name as given, not on the resolved path.
    mixer_.play(ch, std::move(sound), loop, gain * effectsVolume_, panLevel(1.0f - pan), panLevel(1.0f + pan),
                speech_.contains(file));
    return id;
}

int MixedAudio::channelOf(unsigned id) const {
    if (id == 0 || !sounding_) return -1;
    const Lock lock(*this);
    for (int ch = 0; ch < kChannels; ++ch) {
        // The entry keeps its id after the sound ends, so the mixer decides whether it still
        // plays.
        if (channels_[ch].id == id) return mixer_.playing(ch) ? ch : -1;
    }
    return -1;
}

void MixedAudio::stopEffect(unsigned id) {
    // Looked up before locking, because channelOf takes the lock itself.
    const int ch = channelOf(id);
    if (ch < 0) return;
    const Lock lock(*this);
    mixer_.halt(ch);
    channels_[ch] = Channel{};
}

void MixedAudio::stopAllEffects() {
    const Lock lock(*this);
    mixer_.haltAll();
    channels_.fill(Channel{});
}

void MixedAudio::pauseAllEffects() {
    const Lock lock(*this);
    mixer_.pauseAll();
}

void MixedAudio::resumeAllEffects() {
    const Lock lock(*this);
    mixer_.resumeAll();
}

void MixedAudio::setEffectsVolume(float v) {
    effectsVolume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : effectsVolume_;
    const Lock lock(*this);
    for (int ch = 0; ch < kChannels; ++ch) {
        if (channels_[ch].id != 0) applyVolume(ch);
    }
}

void MixedAudio::playBackgroundMusic(const std::string& file, bool loop) {
    musicWanted_ = false;
    musicPaused_ = false;
    musicLoops_ = loop;
    if (!sounding_) {
        musicFile_ = file;
        musicWanted_ = true;
        return;
    }
    {
        const Lock lock(*this);
        mixer_.haltMusic();   // from here the audio thread no longer reads the stream
    }
    const std::string path = resolveSoundPath(file);
    std::string why = "it does not start again";
    // musicFile_ holds the resolved path once a stream is open, and stopBackgroundMusic leaves the
    // stream in place, so the same tune can be rewound instead of reopened.
    if (music_ && path == musicFile_ && music_->rewind()) {
        // The same tune again: the open stream starts over.
    } else {
        music_ = Mp3Stream::open(path, why, rate_);
        musicFile_ = path;
    }
    if (!music_) {
        logLine("engine", "cannot play the music \"" + file + "\": " + why);
        musicFile_.clear();
        return;
    }
    const Lock lock(*this);
    mixer_.setMusicVolume(musicVolume_);
    mixer_.startMusic(music_.get(), loop);
    musicWanted_ = true;
}

void MixedAudio::stopBackgroundMusic() {
    const Lock lock(*this);
    mixer_.haltMusic();
    musicWanted_ = false;
}

void MixedAudio::pauseBackgroundMusic() {
    if (sounding_) {
        const Lock lock(*this);
        mixer_.pauseMusic();
    } else {
        musicPaused_ = musicWanted_;
    }
}

void MixedAudio::resumeBackgroundMusic() {
    const Lock lock(*this);
    mixer_.resumeMusic();
    musicPaused_ = false;
}

void MixedAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : musicVolume_;
    const Lock lock(*this);
    mixer_.setMusicVolume(musicVolume_);
}

bool MixedAudio::isBackgroundMusicPlaying() const {
    if (!sounding_) return musicWanted_;
    // musicWanted_ stays true when a tune that does not loop runs out, so the mixer is asked as
    // well.
    return musicWanted_ && musicSounding();
}

float MixedAudio::channelVolume(int channel) const {
    const Lock lock(*this);
    return mixer_.volume(channel);
}

float MixedAudio::mixerMusicVolume() const {
    const Lock lock(*this);
    return mixer_.musicVolume();
}

bool MixedAudio::playsAsSpeech(int channel) const {
    const Lock lock(*this);
    return mixer_.speechOn(channel);
}

bool MixedAudio::musicPaused() const {
    const Lock lock(*this);
    return mixer_.musicPaused();
}

bool MixedAudio::musicSounding() const {
    const Lock lock(*this);
    return mixer_.musicPlaying();
}

}   // namespace eng
