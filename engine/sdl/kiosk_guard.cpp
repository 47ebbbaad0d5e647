#include "engine/sdl/kiosk_guard.h"

#include <initializer_list>

#include "engine/log.h"

// Last: the X11 headers define names such as None and Status.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace eng::sdl {
namespace {

// An EWMH request to the window manager, sent to the root window as a pager would send it.
void askWindowManager(Display* display, Window about, const char* message, std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    int i = 0;
    for (const long value : data) event.xclient.data.l[i++] = value;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// Brings back a window the window manager took away (minimised, hidden behind a shown desktop,
// left on another desktop: it is put on every desktop). On X11 SDL's own restore waits for the window to be mapped, which a
// window manager that shows the desktop never does: the game would hang. So the requests go to
// the window manager directly, without waiting: leave the shown desktop, map the window again,
// activate it as a pager asks (source 2, which focus-stealing prevention lets through).
// False when the window is not an X11 one.
bool bringBackOnX11(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    askWindowManager(display, DefaultRootWindow(display), "_NET_SHOWING_DESKTOP", {0});
    askWindowManager(display, xwindow, "_NET_WM_DESKTOP", {0xFFFFFFFF, 2});
    XMapRaised(display, xwindow);
    askWindowManager(display, xwindow, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
    XFlush(display);
    return true;
}

}   // namespace

bool KioskGuard::inForeground(SDL_Window* window) {
    const Uint32 flags = SDL_GetWindowFlags(window);
    const bool shown = (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
    const bool focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
    const bool fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    return shown && focused && fullscreen && SDL_GetWindowKeyboardGrab(window) == SDL_TRUE;
}

void KioskGuard::keep(std::uint64_t nowMs) {
    if (inForeground(window_)) {
        held_ = true;
        lastTry_.reset();
        return;
    }
    if (held_) {
        held_ = false;
        ++reclaimed_;
        logLine("engine", "kiosk mode: the window lost the foreground; taking it back");
    }
    if (lastTry_ && nowMs - *lastTry_ < kRetryMilliseconds) return;
    lastTry_ = nowMs;
    const bool x11 = bringBackOnX11(window_);
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
        if (!x11) SDL_RestoreWindow(window_);
        return;   // the rest once the window is back
    }
    if ((flags & SDL_WINDOW_FULLSCREEN) == 0) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_RaiseWindow(window_);
    // The window manager may refuse to hand over the focus; the focus is set as well, and with
    // it the grab comes back.
    SDL_SetWindowInputFocus(window_);
    SDL_SetWindowGrab(window_, SDL_TRUE);
    SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
}

}   // namespace eng::sdl
