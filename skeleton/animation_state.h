// Animation tracks: which animation plays on each track, from when, and what follows it.
//
// Each track has a current entry and a queue. Setting an animation replaces the current entry
// and drops the queue. Adding one queues it behind the last entry of the track:
//   - delay > 0: it starts when the previous entry's track time reaches the delay;
//   - delay <= 0: it starts at the previous entry's end plus the delay; behind a looping entry,
//     at the end of the cycle that entry is in when the new one is added (the first cycle when
//     it has not started yet).
// On an empty track an added entry becomes current at once, waiting `delay` seconds first when
// the delay is positive. When an entry starts it takes over the part of the frame that the
// previous one did not use, so a chain of entries does not drift against the clock.
//
// Looping entries play time mod duration; a finished entry that does not loop holds its last pose
// and stays current until something replaces it. There is no crossfade: a new entry's pose shows
// at once.
//
// Events: each update collects the event keys its tracks passed, those after the time reached
// by the update before (from the very start, time 0 included, for an entry that just began) up
// to and including the time reached now; a loop passes its keys again every cycle. takeEvents
// hands them over in the order they were passed, track by track.
//
// Applying: when any track plays, the pose is first reset to its rest values (so properties that
// no playing animation keys rest at the setup pose), then the tracks apply in ascending order,
// later tracks over earlier ones. With nothing playing (after clearing) the pose is left as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skeleton/skeleton_data.h"

namespace skel {

class SkeletonPose;

struct TrackEntry {
    int animation = -1;   // index into SkeletonData::animations
    bool loop = false;
    double trackTime = 0;     // seconds since the entry started; negative while it waits
    double startAt = 0;       // queued entries: the previous entry's track time at which this one starts
    double eventsUpTo = -1;   // the track time up to which its events were collected; -1 before any
};

struct FiredEvent {
    int track = 0;
    const EventKey* key = nullptr;   // lives as long as the skeleton data
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 16;
    static constexpr std::size_t kMaxQueued = 256;   // per track: a runaway caller is cut off, not fed

    explicit AnimationState(SkeletonDataPtr data);
    // Names the skeleton in log lines ("NAME: unknown animation 'X'").
    void setLogName(std::string name) { logName_ = std::move(name); }

    // False, with a log line, for an unknown animation or a track outside 0 .. kMaxTracks - 1;
    // the track is left as it was.
    bool setAnimation(int track, std::string_view name, bool loop);
    bool addAnimation(int track, std::string_view name, bool loop, float delay);
    void clearTracks();
    void clearTrack(int track);

    void update(float dt);
    // Writes the tracks' pose; false (and the pose untouched) when no track plays.
    bool apply(SkeletonPose& pose) const;

    // The entry playing on `track`, null when none has started.
    const TrackEntry* current(int track) const;
    // Its animation's name, empty when none.
    std::string_view currentName(int track) const;
    // The time into its animation that it shows (wrapped for a loop, clamped otherwise).
    float animationTime(int track) const;
    // Entries waiting behind the current one.
    std::size_t queuedCount(int track) const;
    // The events collected since the last call (see above).
    std::vector<FiredEvent> takeEvents();

private:
    bool validTrack(int track) const;
    // The entries of `track` (made when new) and the index of animation `name`; null, with a log
    // line ending in `refused`, for a bad track or an unknown name.
    std::vector<TrackEntry>* trackFor(int track, std::string_view name, const char* refused, int& animation);
    float animationTimeOf(const TrackEntry& entry) const;
    void collectEvents(int track, TrackEntry& entry);
    void problem(const std::string& message) const;

    SkeletonDataPtr data_;
    std::vector<std::vector<TrackEntry>> tracks_;   // per track: [0] current, then the queue
    std::vector<FiredEvent> events_;
    std::string logName_;
};

}   // namespace skel
