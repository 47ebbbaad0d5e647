/*
 * Computes button scales from the design scale and builds the press animations and the delayed
 * exit.
 */
#include "kit/buttons.h"

#include "engine/engine.h"
#include "shell/metrics.h"

namespace act = eng::act;

namespace kit {

eng::Vec2 buttonRestScale() { return {designScaleX() * 1.15f, designScaleY() * 0.95f}; }

// The first half scales both axes alike; the second ends at separate x and y scales, so a button
// that rests at another scale would be left a different size.
act::IntervalPtr pressBounce(double seconds, float factor) {
    const eng::Vec2 rest = buttonRestScale();
    return act::sequence({act::scaleTo(seconds, designScaleMean() * factor), act::scaleTo(seconds, rest.x, rest.y)});
}

eng::Vec2 wideButtonScale() { return {designScaleX() * 1.15f, designScaleY()}; }

eng::Vec2 backButtonScale() { return wideButtonScale(); }

act::IntervalPtr backButtonPulse() {
    return act::easeBackOut(act::sequence({act::scaleTo(0.15, designScaleX() * 1.8f, designScaleY() * 1.2f),
                                           act::scaleTo(0.15, designScaleMean() * 1.15f, designScaleY())}));
}

void pressBackButton(eng::Node& owner, eng::Node& button, std::function<void()> redirect) {
    // Switched off before anything else, so a second tap cannot schedule another redirect during
    // the delay.
    eng::director().setDispatchEnabled(false);
    eng::audio().playEffect("Other button.mp3", false, 1.0f, 0.0f, 1.0f);
    button.runAction(backButtonPulse());
    owner.scheduleOnce([redirect = std::move(redirect)](float) { redirect(); }, "redirectScene", kBackButtonLeaveDelay);
}

}   // namespace kit
