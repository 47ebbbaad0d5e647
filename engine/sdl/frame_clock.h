// The desktop frame clock: measures the time a frame stands for and holds the loop to the frame
// interval.
//
// tick() returns the time since the previous tick, clamped to at most 1/15 s, so a stall (a slow
// disk, a dragged window) never makes a choreography jump; the first tick after start or reset()
// returns 0. waitForNextFrame() sleeps until one interval after the previous deadline: the
// software renderer does not wait for vsync, and a GPU's vsync may run faster than 60 Hz. A loop
// that has fallen more than a frame behind starts counting afresh instead of rushing to catch up.
#pragma once

#include <ctime>

namespace eng::sdl {

class FrameClock {
public:
    static constexpr double kLongestStep = 1.0 / 15;

    explicit FrameClock(double interval = 1.0 / 60) : interval_(interval) {}
    void setInterval(double seconds) { interval_ = seconds > 0 ? seconds : 1.0 / 60; }
    double interval() const { return interval_; }

    double tick();
    void waitForNextFrame();
    void reset() { started_ = false; }

    // Monotonic seconds (CLOCK_MONOTONIC).
    static double now();

private:
    double interval_;
    bool started_ = false;
    double lastTick_ = 0;
    double deadline_ = 0;
};

}   // namespace eng::sdl
