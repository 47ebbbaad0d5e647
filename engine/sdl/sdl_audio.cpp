#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng::sdl {
namespace {

// Samples per mixing chunk: about 23 ms at 44.1 kHz, short enough that a tap sounds at once.
constexpr int kMixerChunkFrames = 1 << 10;

int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

std::uint8_t panLevel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

std::string resolveSoundPath(const std::string& file) {
    if (Engine* engine = Engine::current()) return engine->files().fullPath(file);
    return file;
}

SdlAudio::SdlAudio(bool openNow, std::size_t decodedBudget) : decodedBudget_(decodedBudget) {
    if (openNow) openDevice();
}

void SdlAudio::openDevice() {
    if (triedOpen_) return;
    triedOpen_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine("engine", std::string("no audio (") + SDL_GetError() + "); the game runs silently");
        return;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        logLine("engine", std::string("MP3 decoding unavailable: ") + Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kMixerChunkFrames) != 0) {
        logLine("engine", std::string("cannot open the audio device (") + Mix_GetError() + "); the game runs silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    if (musicWanted_ && !musicFile_.empty()) {
        const std::string asked = musicFile_;
        const bool paused = musicPaused_;
        playBackgroundMusic(asked, musicLoops_);
        if (paused) Mix_PauseMusic();
    }
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, decoded] : chunks_) Mix_FreeChunk(decoded.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) {
        it->second.lastUse = playCount_ + 1;
        return it->second.chunk;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    // Failures are not kept: a file that appears later plays then.
    if (!chunk) return nullptr;
    chunks_.emplace(path, Decoded{chunk, playCount_ + 1});
    decodedBytes_ += chunk->alen;
    keepWithinBudget(chunk);
    return chunk;
}

bool SdlAudio::chunkPlaying(const Mix_Chunk* chunk) const {
    for (int ch = 0; ch < kChannels; ++ch) {
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
    }
    return false;
}

void SdlAudio::keepWithinBudget(const Mix_Chunk* keep) {
    while (decodedBytes_ > decodedBudget_) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            if (it->second.chunk == keep || chunkPlaying(it->second.chunk)) continue;
            if (oldest == chunks_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest == chunks_.end()) return;   // all that is left is playing
        decodedBytes_ -= oldest->second.chunk->alen;
        Mix_FreeChunk(oldest->second.chunk);
        chunks_.erase(oldest);
    }
}

int SdlAudio::takeChannel() {
    int chosen = -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!Mix_Playing(ch)) {
            chosen = ch;
            break;
        }
        if (chosen < 0 || channels_[ch].started < channels_[chosen].started) chosen = ch;
    }
    Mix_HaltChannel(chosen);   // a busy channel: the oldest sound gives way
    channels_[chosen] = Channel{};
    return chosen;
}

void SdlAudio::applyVolume(int channel) {
    Mix_Volume(channel, mixerVolume(channels_[channel].gain * effectsVolume_));
}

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
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) {
        logLine("engine", "cannot play the sound \"" + file + "\": " + Mix_GetError());
        return 0;
    }
    const int ch = takeChannel();
    const unsigned id = nextId_++;
    channels_[ch] = Channel{id, gain, ++playCount_};
    applyVolume(ch);
    // Set before the channel starts, so the first samples already sound at the right place.
    Mix_SetPanning(ch, panLevel(1.0f - pan), panLevel(1.0f + pan));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        logLine("engine", "cannot play the sound \"" + file + "\": " + Mix_GetError());
        channels_[ch] = Channel{};
        return 0;
    }
    return id;
}

int SdlAudio::channelOf(unsigned id) const {
    if (id == 0 || !open_) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (channels_[ch].id == id) return Mix_Playing(ch) ? ch : -1;
    }
    return -1;
}

void SdlAudio::stopEffect(unsigned id) {
    const int ch = channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels_[ch] = Channel{};
}

void SdlAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
    channels_.fill(Channel{});
}

void SdlAudio::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void SdlAudio::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (channels_[ch].id != 0) applyVolume(ch);
    }
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    musicWanted_ = false;
    musicPaused_ = false;
    musicLoops_ = loop;
    if (!open_) {
        musicFile_ = file;
        musicWanted_ = true;
        return;
    }
    Mix_HaltMusic();
    const std::string path = resolveSoundPath(file);
    if (!music_ || path != musicFile_) {
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(path.c_str());
        musicFile_ = path;
    }
    if (!music_) {
        logLine("engine", "cannot play the music \"" + file + "\": " + Mix_GetError());
        musicFile_.clear();
        return;
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        logLine("engine", "cannot play the music \"" + file + "\": " + Mix_GetError());
        return;
    }
    musicWanted_ = true;
}

void SdlAudio::stopBackgroundMusic() {
    if (open_) Mix_HaltMusic();
    musicWanted_ = false;
}

void SdlAudio::pauseBackgroundMusic() {
    if (open_) {
        Mix_PauseMusic();
    } else {
        musicPaused_ = musicWanted_;
    }
}

void SdlAudio::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
    musicPaused_ = false;
}

void SdlAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    if (!open_) return musicWanted_;
    return musicWanted_ && Mix_PlayingMusic() != 0;
}

}  // namespace eng::sdl
