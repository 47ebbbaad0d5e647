// Actions: timed changes of a node, run with node->runAction(). See actions.h for the catalogue.
//
// Rules the screens rely on:
// - An interval action of duration d steps with the frame's dt and reaches its end value exactly
//   when its elapsed time reaches d (times are compared with a tolerance of 1e-6 s so that sixty
//   steps of 1/60 s make one second). An instant action runs at its first step.
// - When an action starts and steps is the director's timing rule (director.h): run in the frame
//   at T, it starts at that frame's end with a step of 0 s and ends in the frame at T + d.
// - Every action carries leftover time: step() returns the part of dt it did not use once it is
//   done, so sequences and repeats hand it to the next part and repeated cycles never drift.
// - stop() runs exactly once per start, whether the action finished, was stopped, or its node
//   left the running scene. Custom actions put their clean-up in onStop().
// - clone() gives a fresh, unstarted copy; reverse() the reversed copy where that makes sense
//   (otherwise a clone).
#pragma once

#include <memory>

#include "engine/node.h"

namespace eng {

class Action {
public:
    virtual ~Action();

    // Binds the action to its target and reads start values. Called by the action manager.
    void start(Node* target);
    // Advances by dt; returns the unused time once done (0 while running).
    virtual double step(double dt) = 0;
    // Ends the action: calls onStop() the first time after each start, never again.
    void stop();
    virtual bool isDone() const = 0;

    virtual ActionPtr clone() const = 0;
    virtual ActionPtr reverse() const { return clone(); }

    Node* getTarget() const { return target_; }
    bool isStarted() const { return started_; }
    // Stopped since its last start (a composite checks this to end a step cut short).
    bool isStopped() const { return stopped_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

protected:
    virtual void onStart() {}
    virtual void onStop() {}

private:
    Node* target_ = nullptr;
    bool started_ = false;
    bool stopped_ = false;
    int tag_ = kNoTag;
};

// An action with a duration. Derived classes implement update(progress 0..1).
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    double step(double dt) override;
    bool isDone() const override;
    double getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }
    // Progress 0..1; called with exactly 1 when the end is reached.
    virtual void update(float progress) { (void)progress; }

protected:
    void onStart() override {
        elapsed_ = 0;
        firstStep_ = true;
    }
    // Composites that drive their parts through update() (under an ease) step them by the
    // difference in time; they need their own clock.
    void setElapsed(double e) { elapsed_ = e; }

private:
    double duration_;
    double elapsed_ = 0;
    bool firstStep_ = true;
};

// Times are compared with this tolerance, so that sixty steps of 1/60 s make one second.
inline constexpr double kTimeTolerance = 1e-6;

// An action that happens at once, at its first step.
class InstantAction : public Action {
public:
    double step(double dt) override;
    bool isDone() const override { return done_; }

protected:
    virtual void execute() = 0;
    void onStart() override { done_ = false; }

private:
    bool done_ = false;
};

}   // namespace eng
