/*
 * Boils key and focus events down to one start time, since_, which is set while the chord is held
 * and empty otherwise; due measures the hold from it.
 */
#include "engine/sdl/kiosk_exit.h"

namespace eng::sdl {
namespace {

bool isChordKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_q:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT: return true;
        default: return false;
    }
}

}   // namespace

void KioskExit::observe(const SDL_Event& event, std::uint64_t nowMs) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            if (event.key.repeat) return;   // a key held down repeats; it is still the same press
            const SDL_Keysym& k = event.key.keysym;
            // The count starts on the press of Q, with Ctrl and Alt already down.
            const bool chord = k.sym == SDLK_q && (k.mod & KMOD_CTRL) && (k.mod & KMOD_ALT);
            if (chord) {
                if (!since_) since_ = nowMs;
            } else if (!isChordKey(k.sym)) {
                since_.reset();   // another key: not the parent's gesture
            }
            return;
        }
        case SDL_KEYUP:
            // Letting go of either Ctrl or Alt key ends the hold, even if its twin on the other
            // side is still down.
            if (isChordKey(event.key.keysym.sym)) since_.reset();
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) since_.reset();
            return;
        default: return;
    }
}

}   // namespace eng::sdl
