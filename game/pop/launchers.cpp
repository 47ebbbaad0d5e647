#include "pop/launchers.h"

#include <vector>

namespace pop {

namespace {

using enum TrackId;

const std::array<Launcher, kLauncherCount> kLaunchers = {{
    {"Column_Bubbles_Right_1", Right, 1},
    {"Column_Bubbles_Right_2", Right, 2},
    {"Column_Bubbles_Right_3", Right, 3},
    {"Column_Bubbles_Right_4", Right, 4},
    {"Column_Bubbles_Middle_1", Middle, 1},
    {"Column_Bubbles_Middle_2", Middle, 2},
    {"Column_Bubbles_Middle_3", Middle, 3},
    {"Column_Bubbles_Middle_4", Middle, 4},
    {"Column_Bubbles_Left_1", Left, 1},
    {"Column_Bubbles_Left_2", Left, 2},
    {"Column_Bubbles_Left_3", Left, 3},
    {"Column_Bubbles_Left_4", Left, 4},
}};

// After a right launcher of wave w: the middle and left launchers of wave w, the right one of w + 1.
struct Rhythm {
    TrackId track;
    int nextWave;   // 0: the same wave, 1: the next one
    float afterSeconds;
};
constexpr Rhythm kRhythm[] = {{Middle, 0, 1.5f}, {Left, 0, 2.5f}, {Right, 1, 3.5f}};

// The follow-ups of every right launcher, worked out once from the rhythm.
const std::array<std::vector<FollowUp>, kWaveCount>& rightFollowUps() {
    static const auto table = [] {
        std::array<std::vector<FollowUp>, kWaveCount> out;
        for (int wave = 1; wave <= kWaveCount; ++wave) {
            for (const Rhythm& r : kRhythm) {
                const int target = launcherIndex(r.track, wave + r.nextWave);
                if (target >= 0) out[static_cast<std::size_t>(wave - 1)].push_back({target, r.afterSeconds});
            }
        }
        return out;
    }();
    return table;
}

}   // namespace

const Launcher& launcher(int index) { return kLaunchers.at(static_cast<std::size_t>(index)); }

int launcherIndex(TrackId track, int wave) {
    if (wave < 1 || wave > kWaveCount) return -1;
    return static_cast<int>(track) * kWaveCount + (wave - 1);
}

std::span<const FollowUp> followUps(int index) {
    const Launcher& l = launcher(index);
    if (l.track != Right) return {};
    return rightFollowUps()[static_cast<std::size_t>(l.wave - 1)];
}

}   // namespace pop
