// Leaving a screen: the running scene is replaced by a new scene of another screen, opened through
// the navigation registry (so no screen includes another's header), by default through the
// game's usual 1.0 s round fade.
//
//   kit::leaveTo(shell::Screen::ModeSelection);
//   kit::leaveTo(shell::Screen::Level, eng::Transition::none());
#pragma once

#include "engine/director.h"
#include "shell/navigation.h"

namespace kit {

inline constexpr float kRoundFadeSeconds = 1.0f;

void leaveTo(shell::Screen screen, eng::Transition transition = eng::Transition::roundFade(kRoundFadeSeconds));

}  // namespace kit
