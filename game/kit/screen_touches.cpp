/*
 * Both the moved and the ended handler run one shared closure that writes the touch into the
 * caller's variable. The layer and that variable are captured by reference, so they must outlive
 * the listener's last callback.
 */
#include "kit/screen_touches.h"

#include <utility>

#include "engine/engine.h"

namespace kit {

std::shared_ptr<eng::TouchListener> listenForTouches(eng::Node& layer, std::function<bool(const eng::Touch&)> onBegan,
                                                     eng::Vec2& lastTouch) {
    auto listener = std::make_shared<eng::TouchListener>();
    listener->onBegan = std::move(onBegan);
    listener->onMoved = [&layer, &lastTouch](const eng::Touch& t) {
        lastTouch = layer.convertToNodeSpace(t.getLocation());
    };
    listener->onEnded = listener->onMoved;
    layer.addTouchListener(listener);
    eng::director().setDispatchEnabled(true);
    return listener;
}

}   // namespace kit
