// The single-touch listener a screen's own layer binds at the end of its build: it serves the
// screen's touch-began, keeps the latest touch (in the layer's space) up to date as the touch
// moves and ends, and switches the engine's event dispatch on, which the screen before switched
// off as it left.
#pragma once

#include <functional>
#include <memory>

#include "engine/events.h"
#include "engine/node.h"

namespace kit {

std::shared_ptr<eng::TouchListener> listenForTouches(eng::Node& layer, std::function<bool(const eng::Touch&)> onBegan,
                                                     eng::Vec2& lastTouch);

}   // namespace kit
