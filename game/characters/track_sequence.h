// A run of animations on one skeleton track: the first entry replaces what plays (or, for a
// queued run, joins the queue), and every later one is queued behind the one before with delay 0,
// so it starts when its predecessor ends. The characters' reactions and the sun's gestures are
// all written as such runs.
#pragma once

#include <span>

#include "skeleton/skeleton_node.h"

namespace characters {

// Every animation of the characters plays on this track; the driver's dump shows it.
inline constexpr int kTrack = 1;

struct TrackStep {
    const char* animation;
    bool loop = false;
};

enum class RunStart {
    Replace,   // the first step is set on the track, dropping what plays and its queue
    Queue,     // the first step is queued behind what plays
};

// Plays `steps` on kTrack of `skeleton`; a null skeleton is skipped.
void playRun(skel::SkeletonNode* skeleton, std::span<const TrackStep> steps, RunStart start = RunStart::Replace);

}   // namespace characters
