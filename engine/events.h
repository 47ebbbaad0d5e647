// Touch and key listeners.
//
// A single touch at a time. Listeners are bound to a node (Node::addTouchListener) and receive a
// touch in the order of their node's place in the drawing order, topmost first (for one node, in
// the order the listeners were added). onBegan returns whether the listener claims the touch;
// only a claiming listener gets its moves and its end. A listener that swallows and claims stops
// the touch from reaching the listeners below it.
//
// Keyboard listeners receive key releases (and presses), topmost first, none swallowing. The
// desktop host sends only the back key, so a child mashing the keyboard does nothing.
//
// The global dispatch switch (Director::setDispatchEnabled): while it is off no touch or key event
// reaches any listener, and the events are dropped, not queued. While a scene transition runs,
// input reaches no scene. Listeners of nodes outside the running scene never fire; a disabled
// listener is skipped.
#pragma once

#include <functional>

#include "engine/geometry.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 location;        // window units
    Vec2 startLocation;   // where it began
    Vec2 previousLocation;
    Vec2 getLocation() const { return location; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

enum class KeyCode { Back, Menu, Other };

class TouchListener {
public:
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallow = false;
    bool enabled = true;
};

class KeyListener {
public:
    std::function<void(KeyCode)> onPressed;
    std::function<void(KeyCode)> onReleased;
    bool enabled = true;
};

}   // namespace eng
