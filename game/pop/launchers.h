// The twelve launchers of the Pop scene and the rhythm that sends them.
//
// Four waves of three launchers (right, middle, left). The right launcher of a wave schedules the
// middle one of its wave 1.5 s later, the left one 2.5 s later and, in waves 1 to 3, the right
// one of the next wave 3.5 s later; the scene starts the first right launcher at once and again
// every 15 s. One cycle so sends twelve bubbles, at 0, 1.5, 2.5, 3.5, 5.0, 6.0, 7.0, 8.5, 9.5,
// 10.5, 12.0 and 13.0 s.
//
// Launchers are numbered 0 … 11, right ones first, then middle, then left, each track by wave:
// the order in which a tap looks for a bubble to pop.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "pop/bubble_tracks.h"

namespace pop {

inline constexpr int kWaveCount = 4;
inline constexpr int kLauncherCount = kTrackCount * kWaveCount;
inline constexpr float kCycleSeconds = 15;

struct Launcher {
    std::string_view name;   // also the key of its timer
    TrackId track;
    int wave;   // 1 … 4
};

const Launcher& launcher(int index);
int launcherIndex(TrackId track, int wave);   // -1 when the wave is out of range

// A launcher the right launcher of a wave starts, and how long after it.
struct FollowUp {
    int launcher;
    float afterSeconds;
};
// What the right launcher of `wave` schedules; empty for any other launcher.
std::span<const FollowUp> followUps(int launcher);

}   // namespace pop
