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

// A scene leaves by one exit, the first one pressed. Two fingers on the home button and the back
// button in one frame, or the back key after the home button, must not send the child to a
// second screen (nor to one after the ad asked for by the other). A control that leaves, at once
// or after its delay, takes the exit when it is pressed: true the first time for the node's
// scene, false once any exit of that scene was taken.
bool takeExit(eng::Node& anyNodeOfTheScene);

}   // namespace kit
