// The parent's way out of kiosk mode: Ctrl, Alt and Q held down together for two seconds, with
// no other key pressed meanwhile. Mashing cannot produce it: a child's fingers press and release,
// and any other key, a released one of the three or a lost focus starts the count again.
// Fed with the window's key events and the time in milliseconds (SDL's ticks; a test's own).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace eng::sdl {

class KioskExit {
public:
    static constexpr std::uint64_t kHoldMilliseconds = 2000;

    void observe(const SDL_Event& event, std::uint64_t nowMs);
    // Whether the three keys have been held for the whole time by `nowMs`.
    bool due(std::uint64_t nowMs) const { return since_ && nowMs - *since_ >= kHoldMilliseconds; }
    bool holding() const { return since_.has_value(); }

private:
    std::optional<std::uint64_t> since_;
};

}   // namespace eng::sdl
