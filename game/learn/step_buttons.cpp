/*
 * Turns a touched point into a walk direction and shows the state of the walk through the buttons'
 * opacity. Both sprites are used unchecked after the build, so addTo must run before directionAt
 * or showStep.
 */
#include "learn/step_buttons.h"

#include "engine/actions.h"
#include "engine/engine.h"
#include "shell/metrics.h"

namespace act = eng::act;

namespace learn {

void StepButtons::addTo(eng::Node& layer) {
    next_ = eng::Sprite::create("next-button.png");
    next_->setPosition(shell::designPoint(703, 574));
    shell::setDesignScale(*next_);
    layer.addChild(next_);
    previous_ = eng::Sprite::create("previous-button.png");
    previous_->setPosition(shell::designPoint(68, 574));
    shell::setDesignScale(*previous_);
    layer.addChild(previous_);
    previous_->setOpacity(kDimmed);
}

int StepButtons::directionAt(eng::Vec2 point) const {
    if (next_->getBoundingBox().contains(point)) return +1;
    if (previous_->getBoundingBox().contains(point)) return -1;
    return 0;
}

void StepButtons::showStep(int direction, bool reachedEnd) {
    eng::Sprite& pressed = direction > 0 ? *next_ : *previous_;
    eng::Sprite& behind = direction > 0 ? *previous_ : *next_;
    // Any step taken opens the way back, so the other button is lit without asking where the walk
    // stands.
    behind.setOpacity(kLit);
    eng::audio().playEffect("tap button.mp3", false, 1.0f, 0.0f, 1.0f);
    const float mean = designScaleMean();
    pressed.runAction(act::sequence({act::scaleTo(0.2, 1.1f * mean), act::scaleTo(0.2, mean)}));
    if (reachedEnd) pressed.setOpacity(kDimmed);
}

}   // namespace learn
