/*
 * Paces a loop on CLOCK_MONOTONIC: the first tick sets the deadline, later ticks measure the step,
 * and each wait moves the deadline on by one interval. A wait before the first tick returns at
 * once.
 */
#include "engine/sdl/frame_clock.h"

#include <cerrno>
#include <cmath>

namespace eng::sdl {
namespace {

timespec toTimespec(double seconds) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(std::floor(seconds));
    ts.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    if (ts.tv_nsec >= 1000000000L) {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000L;
    }
    return ts;
}

}   // namespace

double FrameClock::now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double FrameClock::tick() {
    const double t = now();
    if (!started_) {
        started_ = true;
        lastTick_ = t;
        deadline_ = t;
        return 0;
    }
    const double dt = t - lastTick_;
    lastTick_ = t;
    if (dt < 0) return 0;
    return dt > kLongestStep ? kLongestStep : dt;
}

void FrameClock::waitForNextFrame() {
    if (!started_) return;
    deadline_ += interval_;
    const double t = now();
    // With a 10 ms interval, a deadline 4 ms past is kept, so the next frame makes up the time;
    // one 12 ms past becomes now.
    if (deadline_ < t - interval_) {
        deadline_ = t;   // far behind: do not rush a burst of frames
        return;
    }
    if (deadline_ <= t) return;
    const timespec until = toTimespec(deadline_);
    // The deadline is absolute, so sleeping again after a signal does not lengthen the wait.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}   // namespace eng::sdl
