/*
 * Tracks whether an action is started or stopped, and turns step times into progress for timed
 * actions or one execute() for instant ones.
 */
#include "engine/action.h"

namespace eng {

Action::~Action() = default;

void Action::start(Node* target) {
    target_ = target;
    started_ = true;
    stopped_ = false;
    onStart();
}

void Action::stop() {
    if (!started_ || stopped_) return;
    stopped_ = true;
    onStop();
}

// With duration 1 s and 0.9 s elapsed, a step of 0.25 s calls update(1) and returns the unused
// 0.15 s.
double IntervalAction::step(double dt) {
    if (dt < 0) dt = 0;
    firstStep_ = false;
    elapsed_ += dt;
    if (elapsed_ + kTimeTolerance >= duration_) {
        const double leftover = elapsed_ > duration_ ? elapsed_ - duration_ : 0.0;
        elapsed_ = duration_;
        update(1.0f);
        return leftover;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

// firstStep_ keeps an action of zero duration from counting as done before it has stepped.
bool IntervalAction::isDone() const { return !firstStep_ && elapsed_ + kTimeTolerance >= duration_; }

double InstantAction::step(double dt) {
    if (!done_) {
        done_ = true;
        execute();
    }
    return dt < 0 ? 0 : dt;
}

}   // namespace eng
