/*
 * Serves the game's calls on one side and SDL's audio thread on the other, with the mixer as their
 * meeting point. An effect goes from name to path, then to decoded sound from the cache or the
 * decoder, then to a mixer channel whose id is noted in a table beside it; music goes from path to
 * an open stream that the mixer reads as it plays. Whatever reaches the mixer does so under the
 * device lock, while files are decoded or opened outside it, so slow disk work does not hold up
 * the callback. Until the device opens, music calls only update wishes that openDevice() then
 * replays.
 */
#include "engine/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng::sdl {
namespace {

// Frames per mixing buffer: about 23 ms at 44.1 kHz, short enough that a tap sounds at once.
constexpr int kMixerChunkFrames = 1 << 10;

float panLevel(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

std::string resolveSoundPath(const std::string& file) {
    if (Engine* engine = Engine::current()) return engine->files().fullPath(file);
    return file;
}

SdlAudio::SdlAudio(bool openNow, std::size_t decodedBudget) : decodedBudget_(decodedBudget) {
    if (openNow) openDevice();
}

// Runs on SDL's audio thread. SDL gives the length in bytes and the mixer wants stereo frames of 2
// × 2 bytes, so a 4096-byte buffer asks for 1024 frames.
void SdlAudio::fill(void* self, Uint8* stream, int length) {
    static_cast<SdlAudio*>(self)->mixer_.mix(reinterpret_cast<std::int16_t*>(stream),
                                             static_cast<std::size_t>(std::max(length, 0)) / (2 * sizeof(std::int16_t)));
}

void SdlAudio::openDevice() {
    if (triedOpen_) return;
    triedOpen_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine("engine", std::string("no audio (") + SDL_GetError() + "); the game runs silently");
        return;
    }
    // The mixer's own format; SDL converts for a device that wants another.
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kMixerChunkFrames;
    want.callback = &SdlAudio::fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        logLine("engine", std::string("cannot open the audio device (") + SDL_GetError() + "); the game runs silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    // The name and the paused flag are copied first because playBackgroundMusic() clears the flag
    // and overwrites musicFile_, which its reference parameter would otherwise alias. open_ must
    // already be true here, or the call would merely record the wish again.
    if (musicWanted_ && !musicFile_.empty()) {
        const std::string asked = musicFile_;
        const bool paused = musicPaused_;
        playBackgroundMusic(asked, musicLoops_);
        if (paused) pauseBackgroundMusic();
    }
    // SDL opens a device paused, so the callback starts only now, with the music already in place.
    SDL_PauseAudioDevice(device_, 0);
}

// Closing must come before the members are destroyed, since the callback reads the mixer and the
// music stream. A failed open has already shut the subsystem down and leaves nothing to undo.
SdlAudio::~SdlAudio() {
    if (!open_) return;
    SDL_CloseAudioDevice(device_);   // waits for the audio thread: nothing mixes after this
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const Pcm> SdlAudio::soundFor(const std::string& path, std::string& why) {
    if (auto it = chunks_.find(path); it != chunks_.end()) {
        // Stamped with the number the coming play will get: with playCount_ at 7 the entry gets 8,
        // and playEffect() then raises the count to 8.
        it->second.lastUse = playCount_ + 1;
        return it->second.sound;
    }
    std::shared_ptr<const Pcm> sound = decodeMp3(path, why);
    // Failures are not kept: a file that appears later plays then.
    if (!sound) return nullptr;
    chunks_.emplace(path, Decoded{sound, playCount_ + 1});
    decodedBytes_ += sound->bytes();
    // The new sound is on no channel yet, so it is passed as the one to keep; otherwise it could
    // be dropped from the cache at once.
    keepWithinBudget(sound.get());
    return sound;
}

// Reads the mixer without locking, so the caller must hold the device lock.
bool SdlAudio::soundPlaying(const Pcm* sound) const {
    for (int ch = 0; ch < kChannels; ++ch) {
        if (mixer_.soundOn(ch) == sound) return true;
    }
    return false;
}

// Each round drops the least recently used candidate. With a budget of 100 and sounds of 40, 30
// and 50 bytes used in that order, the 40 goes and 80 remain; if the 40 is playing, the 30 goes
// instead and 90 remain. The total may stay over budget when no candidate is left, as with a
// single sound larger than the budget.
void SdlAudio::keepWithinBudget(const Pcm* keep) {
    const Lock lock(device_);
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

// Call with the device locked. If channels started at plays 12, 9 and 15 are all busy, the one at
// 9 is taken; clearing its entry makes the old id unknown before the new play is written.
int SdlAudio::takeChannel() {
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

// Call with the device locked. The gain is stored apart from the effects volume, so each change is
// computed afresh: gain 0.5 at volume 0.4 gives 0.2, and going back to 1 restores 0.5.
void SdlAudio::applyVolume(int channel) { mixer_.setVolume(channel, channels_[channel].gain * effectsVolume_); }

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    const std::string path = resolveSoundPath(file);
    if (!open_) {
        Engine* engine = Engine::current();
        if (engine && !engine->files().exists(file)) {
            logLine("engine", "cannot play the sound \"" + file + "\": no such file");
            return 0;
        }
        return nextId_++;
    }
    std::string why;
    std::shared_ptr<const Pcm> sound = soundFor(path, why);
    if (!sound) {
        logLine("engine", "cannot play the sound \"" + file + "\": " + why);
        return 0;
    }
    const Lock lock(device_);
    const int ch = takeChannel();
    const unsigned id = nextId_++;
    channels_[ch] = Channel{id, gain, ++playCount_};
    // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1.5, clamped to 1.
    mixer_.play(ch, std::move(sound), loop, gain * effectsVolume_, panLevel(1.0f - pan), panLevel(1.0f + pan));
    return id;
}

int SdlAudio::channelOf(unsigned id) const {
    if (id == 0 || !open_) return -1;
    const Lock lock(device_);
    for (int ch = 0; ch < kChannels; ++ch) {
        // A sound that ends by itself leaves its id in the table, so the mixer is asked whether
        // the channel still plays.
        if (channels_[ch].id == id) return mixer_.playing(ch) ? ch : -1;
    }
    return -1;
}

void SdlAudio::stopEffect(unsigned id) {
    const int ch = channelOf(id);
    if (ch < 0) return;
    // The lock was released after the lookup, but the audio thread does not hand out channels, so
    // the entry still belongs to this id.
    const Lock lock(device_);
    mixer_.halt(ch);
    channels_[ch] = Channel{};
}

void SdlAudio::stopAllEffects() {
    const Lock lock(device_);
    mixer_.haltAll();
    channels_.fill(Channel{});
}

void SdlAudio::pauseAllEffects() {
    const Lock lock(device_);
    mixer_.pauseAll();
}

void SdlAudio::resumeAllEffects() {
    const Lock lock(device_);
    mixer_.resumeAll();
}

void SdlAudio::setEffectsVolume(float v) {
    // A NaN or infinite volume leaves the previous one in force.
    effectsVolume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : effectsVolume_;
    const Lock lock(device_);
    for (int ch = 0; ch < kChannels; ++ch) {
        if (channels_[ch].id != 0) applyVolume(ch);
    }
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    musicWanted_ = false;
    musicPaused_ = false;
    musicLoops_ = loop;
    if (!open_) {
        // The name is kept unresolved, because openDevice() passes it through this method again
        // and it is resolved then.
        musicFile_ = file;
        musicWanted_ = true;
        return;
    }
    {
        const Lock lock(device_);
        mixer_.haltMusic();   // from here the audio thread no longer reads the stream
    }
    const std::string path = resolveSoundPath(file);
    std::string why = "it does not start again";
    if (music_ && path == musicFile_ && music_->rewind()) {
        // The same tune again: the open stream starts over.
    } else {
        // Assigning destroys the previous stream, which is why the mixer had to let go of it
        // above.
        music_ = Mp3Stream::open(path, why);
        musicFile_ = path;
    }
    if (!music_) {
        logLine("engine", "cannot play the music \"" + file + "\": " + why);
        musicFile_.clear();
        return;
    }
    const Lock lock(device_);
    mixer_.setMusicVolume(musicVolume_);
    mixer_.startMusic(music_.get(), loop);
    musicWanted_ = true;
}

// The stream and its path are kept, so asking for the same tune again can rewind instead of
// reopening the file.
void SdlAudio::stopBackgroundMusic() {
    const Lock lock(device_);
    mixer_.haltMusic();
    musicWanted_ = false;
}

void SdlAudio::pauseBackgroundMusic() {
    if (open_) {
        const Lock lock(device_);
        mixer_.pauseMusic();
    } else {
        musicPaused_ = musicWanted_;
    }
}

void SdlAudio::resumeBackgroundMusic() {
    const Lock lock(device_);
    mixer_.resumeMusic();
    musicPaused_ = false;
}

void SdlAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : musicVolume_;
    const Lock lock(device_);
    mixer_.setMusicVolume(musicVolume_);
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    if (!open_) return musicWanted_;
    // musicWanted_ stays true when a tune runs out by itself, so the mixer has the final word.
    return musicWanted_ && musicSounding();
}

float SdlAudio::channelVolume(int channel) const {
    const Lock lock(device_);
    return mixer_.volume(channel);
}

float SdlAudio::mixerMusicVolume() const {
    const Lock lock(device_);
    return mixer_.musicVolume();
}

bool SdlAudio::musicPaused() const {
    const Lock lock(device_);
    return mixer_.musicPaused();
}

bool SdlAudio::musicSounding() const {
    const Lock lock(device_);
    return mixer_.musicPlaying();
}

}  // namespace eng::sdl
