#include "engine/sdl/sdl_audio.h"

#include <algorithm>
#include <cstdint>

#include "engine/log.h"

namespace eng::sdl {
namespace {

// Frames per mixing buffer: about 23 ms at 44.1 kHz, short enough that a tap sounds at once.
constexpr int kMixerChunkFrames = 1 << 10;

}   // namespace

SdlAudio::SdlAudio(bool openNow, std::size_t decodedBudget) : MixedAudio(kMixRate, decodedBudget) {
    if (openNow) openDevice();
}

void SdlAudio::fill(void* self, Uint8* stream, int length) {
    static_cast<SdlAudio*>(self)->mixer().mix(
        reinterpret_cast<std::int16_t*>(stream),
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
    want.freq = rate();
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
    startSounding();
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);   // waits for the audio thread: nothing mixes after this
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}   // namespace eng::sdl
