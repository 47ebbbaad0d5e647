// The back key of a screen: a keyboard listener installed a fixed time after the build (so a key
// pressed while the previous screen was leaving does nothing here), answering any key release as
// the back key.
//
//   kit::scheduleBackKey(*this, 3.0f, [this] { EnabledKeyBack(); });      // in the build
//   void EnabledKeyBack() { if (!keyListener_) keyListener_ = kit::addBackKey(*this, [this] { leave(); }); }
#pragma once

#include <functional>
#include <memory>

#include "engine/events.h"
#include "engine/node.h"

namespace kit {

// The timer key of the back key's installation, for the scenes that check or cancel it.
inline constexpr const char* kBackKeyTimer = "EnabledKeyBack";

// Schedules `enableBackKey` once, `seconds` from now, as `owner`'s timer kBackKeyTimer.
void scheduleBackKey(eng::Node& owner, float seconds, std::function<void()> enableBackKey);

// Binds to `owner` a key listener that runs `onBack` at every key release, and returns it.
std::shared_ptr<eng::KeyListener> addBackKey(eng::Node& owner, std::function<void()> onBack);

}   // namespace kit
