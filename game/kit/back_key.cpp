/*
 * Adapts plain callbacks to the engine's timer and key listener, dropping the elapsed time and the
 * key code.
 */
#include "kit/back_key.h"

namespace kit {

void scheduleBackKey(eng::Node& owner, float seconds, std::function<void()> enableBackKey) {
    owner.scheduleOnce([enable = std::move(enableBackKey)](float) { enable(); }, kBackKeyTimer, seconds);
}

// Each call makes a new listener, so callers should keep the pointer.
std::shared_ptr<eng::KeyListener> addBackKey(eng::Node& owner, std::function<void()> onBack) {
    auto listener = std::make_shared<eng::KeyListener>();
    listener->onReleased = [onBack = std::move(onBack)](eng::KeyCode) { onBack(); };
    owner.addKeyListener(listener);
    return listener;
}

}   // namespace kit
