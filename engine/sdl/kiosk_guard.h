// Kiosk mode keeps the foreground: whatever the window manager does to the game's window
// (Alt+Tab, minimise, show the desktop, activate another window, leave fullscreen), the game
// takes it back at once: shown, restored, fullscreen on the desktop's mode, raised, focused, and
// with mouse and keyboard grabbed again, so that the keys a child mashes keep coming to the game
// and never reach another program. Asked every turn of the loop; acts at most every
// kRetryMilliseconds while the window is not in that state, and logs once each time it was lost.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace eng::sdl {

class KioskGuard {
public:
    static constexpr std::uint64_t kRetryMilliseconds = 100;

    explicit KioskGuard(SDL_Window* window) : window_(window) {}
    // Whether the window holds the foreground as kiosk mode wants it.
    static bool inForeground(SDL_Window* window);
    void keep(std::uint64_t nowMs);
    // How many times the foreground was lost and taken back.
    int reclaimed() const { return reclaimed_; }

private:
    SDL_Window* window_;
    std::optional<std::uint64_t> lastTry_;
    bool held_ = false;   // the window had the foreground at the last look
    int reclaimed_ = 0;
};

}   // namespace eng::sdl
