/*
 * Each start keeps the id that playEffect returns, and the matching stop ends the effect by that
 * id.
 */
#include "kit/sound_action.h"

#include "engine/engine.h"

std::shared_ptr<SoundAction> SoundAction::create(const std::string& fileName, double duration, int loop) {
    return std::make_shared<SoundAction>(fileName, duration, loop);
}

SoundAction::SoundAction(std::string fileName, double duration, int loop)
    : IntervalAction(duration), fileName_(std::move(fileName)), loop_(loop) {}

// The copy begins with effect id 0, so stopping it cannot silence the original's sound.
eng::ActionPtr SoundAction::clone() const { return create(fileName_, getDuration(), loop_); }
// Reversed, the sound still plays forwards.
eng::ActionPtr SoundAction::reverse() const { return clone(); }

void SoundAction::onStart() {
    IntervalAction::onStart();
    effectId_ = eng::audio().playEffect(fileName_, loop_ != 0, 1.0f, 0.0f, 1.0f);
}

void SoundAction::onStop() {
    // Id 0 means the effect never played (a missing file): there is nothing to stop.
    if (effectId_ != 0) eng::audio().stopEffect(effectId_);
}
