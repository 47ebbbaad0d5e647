// The desktop AudioEngine: SDL's audio device fed by the game's own mixer (MixedAudio: the
// effects, the music and their decoding). Only the decoding and mixing the game uses is loaded:
// a general mixing library would bring decoders for a dozen formats the game never plays, and
// several megabytes of resident memory with them.
//
// When the audio device cannot be opened the engine runs silently (see MixedAudio). Opening the
// device can take a good part of a second on a machine whose sound server is missing (SDL tries
// each driver in turn), so the desktop opens it after the first frame is on screen: until then
// the engine is silent, and music asked for meanwhile starts when the device opens.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "engine/sound/mixed_audio.h"

namespace eng::sdl {

class SdlAudio : public MixedAudio {
public:
    // `openNow` false: silent until openDevice(). `decodedBudget`: bytes of decoded sound kept.
    explicit SdlAudio(bool openNow = true, std::size_t decodedBudget = kDecodedBudget);
    ~SdlAudio() override;
    // Opens the audio device (once; later calls do nothing) and starts the music asked for so far.
    void openDevice();

    bool deviceOpen() const { return sounding(); }

private:
    // The device's lock (nothing when no device is open).
    void lockMixer() const override {
        if (device_) SDL_LockAudioDevice(device_);
    }
    void unlockMixer() const override {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    static void fill(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    bool triedOpen_ = false;
};

}   // namespace eng::sdl
