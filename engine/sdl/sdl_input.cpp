/*
 * Feeds one pointer at a time, and the back key, from SDL events into the director's queue. A
 * press is taken only while source_ is None, and motion and release only from the device that
 * began the touch, so two touches never overlap. Moves wait in pendingMove_ until flushMove, which
 * end calls itself and the caller runs once a frame's events are handled. Requests about the
 * window are returned to the caller instead of queued.
 */
#include "engine/sdl/sdl_input.h"

namespace eng::sdl {

std::optional<KeyCode> gameKeyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return KeyCode::Back;
        default: return std::nullopt;
    }
}

void InputTranslator::begin(Source source, Vec2 at) {
    source_ = source;
    last_ = at;
    pendingMove_.reset();
    director_.queueTouch(TouchPhase::Began, at);
}

// Queues nothing: moves to A, B and C before a flush reach the director as one Moved at C. last_
// is kept separately because a flush empties pendingMove_, while a later cancel still needs a
// position.
void InputTranslator::move(Vec2 at) {
    last_ = at;
    pendingMove_ = at;
}

void InputTranslator::end(Vec2 at) {
    // The waiting move must go first, or the director would get a Moved after the touch had ended.
    flushMove();
    director_.queueTouch(TouchPhase::Ended, at);
    source_ = Source::None;
}

void InputTranslator::flushMove() {
    if (!pendingMove_) return;
    director_.queueTouch(TouchPhase::Moved, *pendingMove_);
    pendingMove_.reset();
}

// A waiting move is dropped, yet its position still goes out with Cancelled, since last_ already
// holds it.
void InputTranslator::cancelTouch() {
    if (source_ == Source::None) return;
    pendingMove_.reset();
    director_.queueTouch(TouchPhase::Cancelled, last_);
    source_ = Source::None;
}

WindowRequest InputTranslator::handle(const SDL_Event& event, const ExactFit& pointsFit) {
    // A finger's place comes as a fraction of the window: onto the window's points, then units.
    const auto fingerAt = [&pointsFit](float x, float y) {
        // At x = 0.5 on a surface 800 points wide, toUnits receives 400.
        return pointsFit.toUnits(x * pointsFit.surfaceWidth, y * pointsFit.surfaceHeight);
    };
    switch (event.type) {
        case SDL_QUIT: return WindowRequest::Quit;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return WindowRequest::Quit;
            // The release that may follow finds source_ at None and is ignored, so no Ended comes
            // after Cancelled.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelTouch();
            return WindowRequest::None;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_q && (event.key.keysym.mod & KMOD_CTRL)) return WindowRequest::Quit;
            // Without the repeat test, holding the key would keep toggling.
            if (key == SDLK_F11 && !event.key.repeat) return WindowRequest::ToggleFullscreen;
            if (auto game = gameKeyFor(key); game && !event.key.repeat) director_.queueKey(*game, false);
            return WindowRequest::None;
        }
        case SDL_KEYUP:
            if (auto game = gameKeyFor(event.key.keysym.sym)) director_.queueKey(*game, true);
            return WindowRequest::None;
        case SDL_MOUSEBUTTONDOWN:
            // Only the press must lie in view; a drag may leave it and still move and end.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                source_ == Source::None &&
                pointsFit.inView(static_cast<float>(event.button.x), static_cast<float>(event.button.y))) {
                begin(Source::Mouse,
                      pointsFit.toUnits(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            return WindowRequest::None;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && source_ == Source::Mouse) {
                move(pointsFit.toUnits(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            return WindowRequest::None;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                source_ == Source::Mouse) {
                end(pointsFit.toUnits(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            return WindowRequest::None;
        case SDL_FINGERDOWN:
            if (source_ == Source::None &&
                pointsFit.inView(event.tfinger.x * pointsFit.surfaceWidth, event.tfinger.y * pointsFit.surfaceHeight)) {
                finger_ = event.tfinger.fingerId;
                begin(Source::Finger, fingerAt(event.tfinger.x, event.tfinger.y));
            }
            return WindowRequest::None;
        case SDL_FINGERMOTION:
            if (source_ == Source::Finger && event.tfinger.fingerId == finger_) {
                move(fingerAt(event.tfinger.x, event.tfinger.y));
            }
            return WindowRequest::None;
        case SDL_FINGERUP:
            // A second finger lifting has another id, so it cannot end the first one's touch.
            if (source_ == Source::Finger && event.tfinger.fingerId == finger_) {
                end(fingerAt(event.tfinger.x, event.tfinger.y));
            }
            return WindowRequest::None;
        default: return WindowRequest::None;
    }
}

}   // namespace eng::sdl
