// Button presses shared by the screens: the resting scale of the menu buttons, the press bounce
// that returns to it, and the back button's press, which locks out all input and leaves a moment
// later.
//
//   button->setScale(kit::buttonRestScale().x, kit::buttonRestScale().y);
//   button->runAction(kit::pressBounce(0.3, 1.15f));
//   if (backButton->getBoundingBox().contains(p)) kit::pressBackButton(*this, *backButton, [] { ... });
#pragma once

#include <functional>

#include "engine/actions.h"
#include "engine/node.h"

namespace kit {

// The scale every menu button rests at: (designScaleX · 1.15, designScaleY · 0.95).
eng::Vec2 buttonRestScale();

// A press (and the play button's pulse): to designScaleMean · factor, then back to the resting
// scale, each half in `seconds`.
eng::act::IntervalPtr pressBounce(double seconds, float factor);

// The larger-button layout (the one the game always uses): 1.15 times wider than the design
// scale, (1.15 · designScaleX, designScaleY). The back buttons and the setting panel's button rest
// at it.
eng::Vec2 wideButtonScale();

// The back button's resting scale, the wide button scale, and its press pulse: eased
// back-out, to (1.8 · designScaleX, 1.2 · designScaleY) then to (1.15 · designScaleMean,
// designScaleY), 0.15 s each.
eng::Vec2 backButtonScale();
eng::act::IntervalPtr backButtonPulse();

inline constexpr float kBackButtonLeaveDelay = 0.5f;

// The back button's press: switches the engine's event dispatch off (for good: the next scene
// switches it on again), plays "Other button.mp3", pulses the button, and runs `redirect` 0.5 s
// later as `owner`'s one-shot timer "redirectScene".
void pressBackButton(eng::Node& owner, eng::Node& button, std::function<void()> redirect);

}   // namespace kit
