#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/node_internal.h"

namespace eng {

using NI = Node::Internal;

const std::string& Scheduler::updateKey() {
    // The leading control byte keeps this apart from a timer whose key is plain "update".
    static const std::string key = "\x01update";
    return key;
}

Scheduler::~Scheduler() {
    for (auto& t : timers_)
        if (t->alive) NI::timerCount(*t->target) = 0;
}

void Scheduler::schedule(Node& target, TimerFn fn, const std::string& key, double interval, unsigned repeat,
                         double delay) {
    if (!fn) return;
    unschedule(target, key);
    auto t = std::make_unique<Timer>();
    t->target = &target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval > 0 ? interval : 0;
    t->untilNext = delay > 0 ? delay : 0;
    t->remaining = repeat;
    t->pass = pass_;
    byTarget_.emplace(&target, t.get());
    timers_.push_back(std::move(t));
    ++NI::timerCount(target);
}

void Scheduler::cancel(Timer& t) {
    if (!t.alive) return;
    t.alive = false;
    --NI::timerCount(*t.target);
    auto [first, last] = byTarget_.equal_range(t.target);
    for (auto it = first; it != last; ++it) {
        if (it->second == &t) {
            byTarget_.erase(it);
            break;
        }
    }
    if (!stepping_) t.fn = nullptr;   // what it holds goes now, even while the timer waits to be freed
    ++dead_;
}

void Scheduler::unschedule(Node& target, const std::string& key) {
    if (NI::timerCount(target) == 0) return;
    auto [first, last] = byTarget_.equal_range(&target);
    for (auto it = first; it != last; ++it) {
        if (it->second->key == key) {
            cancel(*it->second);
            break;
        }
    }
    compact(false);
}

void Scheduler::unscheduleAll(Node& target) {
    if (NI::timerCount(target) == 0) return;
    while (true) {
        const auto it = byTarget_.find(&target);
        if (it == byTarget_.end()) break;
        cancel(*it->second);
    }
    compact(false);
}

bool Scheduler::isScheduled(const Node& target, const std::string& key) const {
    auto [first, last] = byTarget_.equal_range(&target);
    for (auto it = first; it != last; ++it)
        if (it->second->key == key) return true;
    return false;
}

void Scheduler::compact(bool always) {
    // A callback in progress lives in its timer: never free timers during a pass.
    if (stepping_ || dead_ == 0 || (!always && dead_ * 2 < timers_.size())) return;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->alive; }),
                  timers_.end());
    dead_ = 0;
}

void Scheduler::step(double dt) {
    stepping_ = true;
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer* t = timers_[i].get();
        if (!t->alive || t->pass == pass_ || !NI::isLive(*t->target)) continue;
        t->elapsed += dt;
        if (t->elapsed + kTimeTolerance < t->untilNext) continue;

        const auto sinceLast = static_cast<float>(t->elapsed);
        t->elapsed -= t->untilNext;
        t->untilNext = t->interval;
        // At most one call a frame: a timer faster than the frame keeps less than one interval.
        if (t->interval <= 0) t->elapsed = 0;
        else if (t->elapsed >= t->interval) t->elapsed = std::fmod(t->elapsed, t->interval);
        if (t->remaining == 0) cancel(*t);   // before the call, so the callback may schedule the same key afresh
        else if (t->remaining != kRepeatForever) --t->remaining;
        t->fn(sinceLast);
    }
    stepping_ = false;
    compact(true);
}

}   // namespace eng
