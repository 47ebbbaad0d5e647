// The composite actions: sequence, spawn, repeat, repeat-forever, speed and the back eases.
//
// Every composite hands the time its current part did not use to the next part (or the next
// cycle), so a repeated cycle never drifts from the frame clock. A part is started when it is
// reached and stopped when it finishes or when the composite is stopped, so each started part's
// stop step runs exactly once. A step cut short by a stop from inside (a call that stops its own
// node's actions) ends at once.
#include <algorithm>

#include "engine/actions.h"

namespace eng::act {

namespace {

double durationOf(const ActionPtr& a) {
    auto* interval = dynamic_cast<const IntervalAction*>(a.get());
    return interval ? interval->getDuration() : 0.0;
}

std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& parts) {
    std::vector<ActionPtr> out;
    out.reserve(parts.size());
    for (const auto& p : parts) out.push_back(p->clone());
    return out;
}

// Composites under an ease are driven by update(progress): they step forward by the difference
// in time (never backwards; the back curves' undershoot is simply held). At the end they always
// take a last step, so the instant parts of a composite that takes no time still run.
class Composite : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    void update(float progress) override {
        const double target = std::clamp(static_cast<double>(progress), 0.0, 1.0) * getDuration();
        if (target > getElapsed() || (progress >= 1 && !isDone())) step(std::max(0.0, target - getElapsed()));
    }
};

class Sequence : public Composite {
public:
    explicit Sequence(std::vector<ActionPtr> parts) : Composite(total(parts)), parts_(std::move(parts)) {}

    double step(double dt) override {
        if (dt < 0) dt = 0;
        setElapsed(getElapsed() + dt);
        double remaining = dt;
        while (index_ < parts_.size()) {
            Action* part = parts_[index_].get();
            if (!partStarted_) {
                partStarted_ = true;
                part->start(getTarget());
            }
            remaining = part->step(remaining);
            if (isStopped()) return 0;
            if (!part->isDone()) return 0;
            partStarted_ = false;
            ++index_;
            part->stop();
            if (isStopped()) return 0;
        }
        done_ = true;
        return remaining;
    }
    bool isDone() const override { return done_; }
    ActionPtr clone() const override { return std::make_shared<Sequence>(cloneAll(parts_)); }
    ActionPtr reverse() const override {
        std::vector<ActionPtr> reversed;
        reversed.reserve(parts_.size());
        for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) reversed.push_back((*it)->reverse());
        return std::make_shared<Sequence>(std::move(reversed));
    }

protected:
    void onStart() override {
        Composite::onStart();
        index_ = 0;
        partStarted_ = false;
        done_ = false;
    }
    void onStop() override {
        if (partStarted_ && index_ < parts_.size()) {
            partStarted_ = false;
            parts_[index_]->stop();
        }
    }

private:
    static double total(const std::vector<ActionPtr>& parts) {
        double sum = 0;
        for (const auto& p : parts) sum += durationOf(p);
        return sum;
    }
    std::vector<ActionPtr> parts_;
    std::size_t index_ = 0;
    bool partStarted_ = false;
    bool done_ = false;
};

class Spawn : public Composite {
public:
    explicit Spawn(std::vector<ActionPtr> parts)
        : Composite(longest(parts)), parts_(std::move(parts)), finished_(parts_.size(), false) {}

    double step(double dt) override {
        if (dt < 0) dt = 0;
        setElapsed(getElapsed() + dt);
        bool all = true;
        double leftover = dt;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (finished_[i]) continue;
            const double left = parts_[i]->step(dt);
            if (isStopped()) return 0;
            if (parts_[i]->isDone()) {
                finished_[i] = true;
                parts_[i]->stop();
                if (isStopped()) return 0;
                leftover = std::min(leftover, left);   // the part that took longest decides
            } else {
                all = false;
            }
        }
        done_ = all;
        return all ? leftover : 0;
    }
    bool isDone() const override { return done_; }
    ActionPtr clone() const override { return std::make_shared<Spawn>(cloneAll(parts_)); }
    ActionPtr reverse() const override {
        std::vector<ActionPtr> reversed;
        reversed.reserve(parts_.size());
        for (const auto& p : parts_) reversed.push_back(p->reverse());
        return std::make_shared<Spawn>(std::move(reversed));
    }

protected:
    void onStart() override {
        Composite::onStart();
        done_ = false;
        std::fill(finished_.begin(), finished_.end(), false);
        for (auto& p : parts_) p->start(getTarget());
    }
    void onStop() override {
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (finished_[i]) continue;
            finished_[i] = true;
            parts_[i]->stop();
        }
    }

private:
    static double longest(const std::vector<ActionPtr>& parts) {
        double most = 0;
        for (const auto& p : parts) most = std::max(most, durationOf(p));
        return most;
    }
    std::vector<ActionPtr> parts_;
    std::vector<bool> finished_;
    bool done_ = false;
};

// Runs `inner` `times` times (kRepeatForever: without end). A cycle that ends exactly at the end
// of a frame starts the next one in the following frame; one that consumed no time (a cycle of
// only instant parts) runs once per frame, so a forever-repeat of instants cannot hang the frame.
// Cycles far shorter than a frame (a microsecond-long delay) are cut off after kMaxCyclesPerStep
// in one step for the same reason; the rest of that step's time is dropped.
class RepeatCore {
public:
    RepeatCore(ActionPtr inner, unsigned times) : inner_(std::move(inner)), times_(times) {}

    void start() {
        count_ = 0;
        innerStarted_ = false;
        done_ = times_ == 0;
    }
    template <class Owner>
    double step(Owner& owner, double dt) {
        if (done_) return dt;
        double remaining = dt;
        for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
            if (!innerStarted_) {
                innerStarted_ = true;
                inner_->start(owner.getTarget());
            }
            const double before = remaining;
            remaining = inner_->step(remaining);
            if (owner.isStopped()) return 0;
            if (!inner_->isDone()) return 0;
            innerStarted_ = false;
            inner_->stop();
            if (owner.isStopped()) return 0;
            if (times_ != kRepeatForever && ++count_ >= times_) {
                done_ = true;
                return remaining;
            }
            if (remaining <= 0 || remaining >= before) return 0;
        }
        return 0;
    }
    void stop() {
        if (!innerStarted_) return;
        innerStarted_ = false;
        inner_->stop();
    }
    bool done() const { return done_; }
    const ActionPtr& inner() const { return inner_; }
    unsigned times() const { return times_; }

private:
    static constexpr int kMaxCyclesPerStep = 10000;
    ActionPtr inner_;
    unsigned times_;
    unsigned count_ = 0;
    bool innerStarted_ = false;
    bool done_ = false;
};

class Repeat : public Composite {
public:
    Repeat(ActionPtr inner, unsigned times) : Composite(durationOf(inner) * times), core_(std::move(inner), times) {}
    double step(double dt) override {
        if (dt < 0) dt = 0;
        setElapsed(getElapsed() + dt);
        return core_.step(*this, dt);
    }
    bool isDone() const override { return core_.done(); }
    ActionPtr clone() const override { return std::make_shared<Repeat>(core_.inner()->clone(), core_.times()); }
    ActionPtr reverse() const override { return std::make_shared<Repeat>(core_.inner()->reverse(), core_.times()); }

protected:
    void onStart() override {
        Composite::onStart();
        core_.start();
    }
    void onStop() override { core_.stop(); }

private:
    RepeatCore core_;
};

class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : core_(std::move(inner), kRepeatForever) {}
    double step(double dt) override {
        core_.step(*this, dt < 0 ? 0 : dt);
        return 0;
    }
    bool isDone() const override { return false; }
    ActionPtr clone() const override { return std::make_shared<RepeatForever>(core_.inner()->clone()); }
    ActionPtr reverse() const override { return std::make_shared<RepeatForever>(core_.inner()->reverse()); }

protected:
    void onStart() override { core_.start(); }
    void onStop() override { core_.stop(); }

private:
    RepeatCore core_;
};

class Speed : public Action {
public:
    Speed(ActionPtr inner, float factor) : inner_(std::move(inner)), factor_(factor) {}
    double step(double dt) override {
        if (dt < 0) dt = 0;
        const double left = inner_->step(dt * factor_);
        if (isStopped()) return 0;
        return factor_ > 0 ? left / factor_ : 0;
    }
    bool isDone() const override { return inner_->isDone(); }
    ActionPtr clone() const override { return std::make_shared<Speed>(inner_->clone(), factor_); }
    ActionPtr reverse() const override { return std::make_shared<Speed>(inner_->reverse(), factor_); }

protected:
    void onStart() override { inner_->start(getTarget()); }
    void onStop() override { inner_->stop(); }

private:
    ActionPtr inner_;
    float factor_;
};

class Ease : public IntervalAction {
public:
    enum class Curve { In, Out, InOut };
    Ease(IntervalPtr inner, Curve curve)
        : IntervalAction(inner->getDuration()), inner_(std::move(inner)), curve_(curve) {}
    void update(float p) override {
        switch (curve_) {
            case Curve::In: inner_->update(backIn(p)); break;
            case Curve::Out: inner_->update(backOut(p)); break;
            case Curve::InOut: inner_->update(backInOut(p)); break;
        }
    }
    ActionPtr clone() const override {
        return std::make_shared<Ease>(std::static_pointer_cast<IntervalAction>(inner_->clone()), curve_);
    }
    ActionPtr reverse() const override {
        auto reversed = std::dynamic_pointer_cast<IntervalAction>(inner_->reverse());
        if (!reversed) return clone();
        const Curve c = curve_ == Curve::In ? Curve::Out : curve_ == Curve::Out ? Curve::In : Curve::InOut;
        return std::make_shared<Ease>(std::move(reversed), c);
    }

protected:
    void onStart() override {
        IntervalAction::onStart();
        inner_->start(getTarget());
    }
    void onStop() override { inner_->stop(); }

private:
    IntervalPtr inner_;
    Curve curve_;
};

IntervalPtr makeEase(IntervalPtr inner, Ease::Curve curve) {
    if (!inner) return delay(0);
    return std::make_shared<Ease>(std::move(inner), curve);
}

std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> parts) {
    std::erase(parts, nullptr);
    return parts;
}

}   // namespace

IntervalPtr sequence(std::vector<ActionPtr> parts) {
    return std::make_shared<Sequence>(withoutNulls(std::move(parts)));
}
IntervalPtr spawn(std::vector<ActionPtr> parts) { return std::make_shared<Spawn>(withoutNulls(std::move(parts))); }
IntervalPtr repeat(ActionPtr inner, unsigned times) {
    if (!inner) return delay(0);
    return std::make_shared<Repeat>(std::move(inner), times);
}
ActionPtr repeatForever(ActionPtr inner) {
    if (!inner) return delay(0);
    return std::make_shared<RepeatForever>(std::move(inner));
}
ActionPtr speed(ActionPtr inner, float factor) {
    if (!inner) return delay(0);
    return std::make_shared<Speed>(std::move(inner), factor);
}
IntervalPtr easeBackIn(IntervalPtr inner) { return makeEase(std::move(inner), Ease::Curve::In); }
IntervalPtr easeBackOut(IntervalPtr inner) { return makeEase(std::move(inner), Ease::Curve::Out); }
IntervalPtr easeBackInOut(IntervalPtr inner) { return makeEase(std::move(inner), Ease::Curve::InOut); }

}   // namespace eng::act
