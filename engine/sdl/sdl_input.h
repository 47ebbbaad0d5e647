// Turns SDL input events into the engine's input: the single touch, the back key, and the few
// keys of the window itself.
//
// The touch is the left mouse button or the first finger on a touch screen, whichever begins
// first; other fingers and buttons are ignored until it ends. Screen points are mapped into window
// units through the exact fit (origin bottom left, y up). Moves are coalesced to the last one
// before the next phase or the end of the frame's events, so a fast mouse does not flood the
// queue. SDL's mouse events synthesised from touches are ignored (the finger events carry them).
//
// Keys: Escape, Backspace and the platform back button (AC_BACK) are the back key (a press and a
// release); F11 toggles fullscreen; Ctrl+Q and closing the window quit. No other key reaches the
// game, so a child mashing the keyboard does nothing.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/director.h"
#include "engine/exact_fit.h"

namespace eng::sdl {

enum class WindowRequest { None, Quit, ToggleFullscreen };

// The engine key an SDL key stands for, if any reaches the game.
std::optional<KeyCode> gameKeyFor(SDL_Keycode key);

class InputTranslator {
public:
    explicit InputTranslator(Director& director) : director_(director) {}

    // `pointsFit` maps the window's size in screen points (the space of mouse events).
    WindowRequest handle(const SDL_Event& event, const ExactFit& pointsFit);
    // Delivers a coalesced move; call after the frame's events are handled.
    void flushMove();
    // Ends a touch in progress as cancelled (the window lost focus or went away).
    void cancelTouch();
    bool touching() const { return source_ != Source::None; }

private:
    enum class Source { None, Mouse, Finger };
    void begin(Source source, Vec2 at);
    void move(Vec2 at);
    void end(Vec2 at);

    Director& director_;
    Source source_ = Source::None;
    SDL_FingerID finger_ = 0;
    Vec2 last_;
    std::optional<Vec2> pendingMove_;
};

}   // namespace eng::sdl
