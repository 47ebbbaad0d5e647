// The scheduler: timers that belong to a target node.
//
// A timer calls its function once after a delay, then `repeat` more times every `interval`
// (kRepeatForever: without end; interval 0: every frame). It counts only while its target is
// running (part of the running scene and not frozen); scheduled earlier, it waits and starts
// counting when the target enters. Like an action, it first counts in the frame after the one it
// was scheduled in, whichever pass of that frame scheduled it (see Director: a timer of d seconds
// scheduled in the frame at T fires in the frame at T + d). Due timers fire in the order they were scheduled, at most once
// per frame each; leftover time is carried so periodic timers do not drift. Times are compared
// with a tolerance of 1e-6 s, so sixty frames of 1/60 s make one second exactly.
//
// Scheduling a key that is still pending for the same target restarts it with the new timing
// (it then counts as newly scheduled); it is never added twice. Cancelling is immediate, also
// from inside a timer's own callback.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/node.h"

namespace eng {

class Scheduler {
public:
    // The key under which a node's per-frame update() runs.
    static const std::string& updateKey();

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void schedule(Node& target, TimerFn fn, const std::string& key, double interval, unsigned repeat, double delay);
    void unschedule(Node& target, const std::string& key);
    void unscheduleAll(Node& target);
    bool isScheduled(const Node& target, const std::string& key) const;
    // The node is being destroyed: drop its timers without calling anything.
    void forget(Node& target) { unscheduleAll(target); }

    // The director opens every frame with this, before anything of the frame runs: a timer
    // scheduled from then on is stamped with this frame and not counted in it.
    void beginFrame() { ++pass_; }
    void step(double dt);

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        TimerFn fn;
        double interval = 0;
        double untilNext = 0;   // the delay before the first call, then the interval
        double elapsed = 0;
        unsigned remaining = 0;   // calls after the next one (kRepeatForever: no end)
        std::uint64_t pass = 0;   // the frame it was scheduled in (not counted in that frame)
        bool alive = true;
    };
    void cancel(Timer& t);
    // Frees cancelled timers; outside a frame's step only once they are half the list, so that
    // a scene of thousands of timed nodes leaving costs each node its own timers, not the list.
    void compact(bool always);

    // Stable addresses: a callback may schedule more timers while its own one is running.
    std::vector<std::unique_ptr<Timer>> timers_;
    std::unordered_multimap<const Node*, Timer*> byTarget_;   // the live timers of each node
    std::uint64_t pass_ = 0;
    bool stepping_ = false;
    std::size_t dead_ = 0;   // cancelled timers still in timers_
};

}   // namespace eng
