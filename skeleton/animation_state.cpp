/*
 * Plays named animations on numbered tracks, where each track is a list whose front entry plays
 * and whose other entries wait. setAnimation and addAnimation reach that list through trackFor;
 * update then advances the fronts, hands over to queued entries and gathers event keys into
 * events_ until takeEvents empties it. apply and the query methods read the state without
 * advancing it, so a frame calls update first and apply after. A negative track time marks a front
 * entry still waiting out its delay, which current, apply and the event collection skip.
 */
#include "skeleton/animation_state.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "skeleton/pose.h"
#include "skeleton/report.h"

namespace skel {

AnimationState::AnimationState(SkeletonDataPtr data) : data_(std::move(data)) {
    // The other methods dereference data_ without a null check, so a null argument is replaced by
    // default-constructed data here.
    if (!data_) data_ = std::make_shared<SkeletonData>();
}

bool AnimationState::validTrack(int track) const { return track >= 0 && track < kMaxTracks; }

void AnimationState::problem(const std::string& message) const {
    logProblem(logName_.empty() ? message : logName_ + ": " + message);
}

std::vector<TrackEntry>* AnimationState::trackFor(int track, std::string_view name, const char* refused,
                                                  int& animation) {
    if (!validTrack(track)) {
        problem("track " + std::to_string(track) + " is out of range; animation '" + std::string(name) + "' " +
                refused);
        return nullptr;
    }
    animation = data_->findAnimation(name);
    if (animation < 0) {
        problem("unknown animation '" + std::string(name) + "'");
        return nullptr;
    }
    // Growing comes after both checks, so a refused request adds no track. The resize may move the
    // inner lists, which makes a pointer returned by an earlier call invalid.
    if (tracks_.size() <= static_cast<std::size_t>(track)) tracks_.resize(static_cast<std::size_t>(track) + 1);
    return &tracks_[static_cast<std::size_t>(track)];
}

bool AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    int animation = -1;
    std::vector<TrackEntry>* entries = trackFor(track, name, "not set", animation);
    if (!entries) return false;
    entries->clear();
    // The omitted last member keeps its default of -1, so the first update of this entry also
    // collects keys at time 0.
    entries->push_back({animation, loop, 0.0, 0.0});
    return true;
}

bool AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
    int animation = -1;
    std::vector<TrackEntry>* queue = trackFor(track, name, "not queued", animation);
    if (!queue) return false;
    std::vector<TrackEntry>& entries = *queue;
    if (!std::isfinite(delay)) delay = 0;
    if (entries.empty()) {
        // A delay of 2 starts the entry at track time -2; update counts it up, and it plays once
        // it reaches 0.
        entries.push_back({animation, loop, delay > 0 ? -static_cast<double>(delay) : 0.0, 0.0});
        return true;
    }
    // The front entry is not a queued one, so the list may hold kMaxQueued + 1 entries before an
    // addition is refused.
    if (entries.size() > kMaxQueued) {
        problem("track " + std::to_string(track) + " already holds " + std::to_string(kMaxQueued) +
                " queued entries; animation '" + std::string(name) + "' not queued");
        return false;
    }

    const TrackEntry& previous = entries.back();
    const double duration = data_->animations[static_cast<std::size_t>(previous.animation)].duration;
    double startAt;
    if (delay > 0) {
        startAt = delay;
    } else {
        double end = duration;
        // Only a lone previous entry can be partway through its cycles, because one further back
        // has not started. With a duration of 2 and a track time of 5, end is (2 + 1) * 2 = 6, and
        // a delay of -0.5 makes startAt 5.5.
        if (previous.loop && duration > 0 && entries.size() == 1 && previous.trackTime > 0) {
            end = (std::floor(previous.trackTime / duration) + 1) * duration;
        }
        startAt = std::max(0.0, end + delay);
    }
    entries.push_back({animation, loop, 0.0, startAt});
    return true;
}

void AnimationState::clearTracks() { tracks_.clear(); }

void AnimationState::clearTrack(int track) {
    if (validTrack(track) && static_cast<std::size_t>(track) < tracks_.size()) {
        tracks_[static_cast<std::size_t>(track)].clear();
    }
}

void AnimationState::update(float dt) {
    // The negated comparison also turns away NaN, which would otherwise stick in every track time
    // it was added to.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (auto& entries : tracks_) {
        if (entries.empty()) continue;
        // `before` is the current entry's running time when this frame began, so an entry that
        // takes over receives at most the part of this frame that lies past its start.
        double before = std::max(entries.front().trackTime, 0.0);
        entries.front().trackTime += dt;
        while (entries.size() > 1 && entries[0].trackTime >= entries[1].startAt) {
            const double after = entries[0].trackTime;
            // The second bound matters when startAt had already passed as the entry was queued:
            // with the previous entry at 2.0, startAt 0.5 and a step of 0.1, the new entry gets
            // 0.1, not 1.6. In the usual case, going from 0.9 to 1.4 past a startAt of 1.0 leaves
            // 0.4.
            const double leftover = std::min(after - entries[1].startAt, after - before);
            entries.erase(entries.begin());
            entries[0].trackTime = std::max(leftover, 0.0);
            // The entry that took over began inside this frame, so if it hands over in turn, the
            // next one can receive no more than this entry's own running time.
            before = 0;
        }
    }
    // A second loop, run once the handovers are settled, so that keys are read from the entry that
    // is now in front.
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
        if (!tracks_[t].empty() && tracks_[t].front().trackTime >= 0)
            collectEvents(static_cast<int>(t), tracks_[t].front());
    }
}

void AnimationState::collectEvents(int track, TrackEntry& entry) {
    const Animation& animation = data_->animations[static_cast<std::size_t>(entry.animation)];
    const double from = entry.eventsUpTo, to = entry.trackTime;
    entry.eventsUpTo = to;
    if (animation.events.empty() || !(to > from)) return;
    // Keys in (lo, hi] of one pass over the animation; lo < 0 takes a key at 0 too.
    auto pass = [&](double lo, double hi) {
        for (const EventKey& key : animation.events) {
            if (key.time > lo && key.time <= hi) events_.push_back({track, &key});
        }
    };
    const double duration = animation.duration;
    if (!entry.loop || !(duration > 0)) {
        const double end = duration > 0 ? duration : 0.0;
        // Once the end has been collected, from is no longer below it and nothing fires again.
        // With a duration of 0, end is 0 and the initial from of -1 lets keys at 0 fire once.
        if (from < end) pass(from, std::min(to, end));
        return;
    }
    // A loop passes its keys once per cycle; a frame longer than many cycles fires a few at most.
    constexpr double kMostCycles = 4;
    const double firstCycle = from < 0 ? 0.0 : std::floor(from / duration);
    const double lastCycle = std::floor(to / duration);
    for (double cycle = std::max(firstCycle, lastCycle - kMostCycles); cycle <= lastCycle; ++cycle) {
        const double start = cycle * duration;
        // With a duration of 1, going from 0.8 to 2.3 makes three passes: (0.8, 1], then a full
        // cycle from -1 to 1, then -1 to 0.3. Only the first cycle resumes partway; later ones
        // take their key at 0 again.
        const double lo = cycle == firstCycle && from >= 0 ? from - start : -1.0;
        pass(lo, std::min(to - start, duration));
    }
}

std::vector<FiredEvent> AnimationState::takeEvents() {
    std::vector<FiredEvent> out;
    out.swap(events_);
    return out;
}

float AnimationState::animationTimeOf(const TrackEntry& entry) const {
    const double duration = data_->animations[static_cast<std::size_t>(entry.animation)].duration;
    if (!(duration > 0) || entry.trackTime <= 0) return 0;
    // The wrap is done in double and narrowed afterwards, so a loop that has run for long keeps
    // its precision.
    if (entry.loop) return static_cast<float>(std::fmod(entry.trackTime, duration));
    return static_cast<float>(std::min(entry.trackTime, duration));
}

bool AnimationState::apply(SkeletonPose& pose) const {
    bool playing = false;
    for (const auto& entries : tracks_) {
        if (!entries.empty() && entries.front().trackTime >= 0) playing = true;
    }
    // Decided before the reset, because a pose with no playing track must stay untouched.
    if (!playing) return false;
    pose.resetToRest();
    for (const auto& entries : tracks_) {
        if (entries.empty() || entries.front().trackTime < 0) continue;
        const TrackEntry& entry = entries.front();
        data_->animations[static_cast<std::size_t>(entry.animation)].apply(pose, animationTimeOf(entry));
    }
    return true;
}

const TrackEntry* AnimationState::current(int track) const {
    if (!validTrack(track) || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    const auto& entries = tracks_[static_cast<std::size_t>(track)];
    if (entries.empty() || entries.front().trackTime < 0) return nullptr;
    // Points into the track's list, so it holds only until the tracks are next changed.
    return &entries.front();
}

std::string_view AnimationState::currentName(int track) const {
    const TrackEntry* entry = current(track);
    if (!entry) return {};
    return data_->animations[static_cast<std::size_t>(entry->animation)].name;
}

float AnimationState::animationTime(int track) const {
    const TrackEntry* entry = current(track);
    return entry ? animationTimeOf(*entry) : 0.0f;
}

std::size_t AnimationState::queuedCount(int track) const {
    if (!validTrack(track) || static_cast<std::size_t>(track) >= tracks_.size()) return 0;
    const auto& entries = tracks_[static_cast<std::size_t>(track)];
    return entries.empty() ? 0 : entries.size() - 1;
}

}   // namespace skel
