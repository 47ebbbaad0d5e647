// The Play levels as data: for each of the nine levels, which bubbles come out, how many correct
// taps finish the level, the sets of bubbles that may carry the asked-for Item, how each bubble
// moves along its path, and which bubbles start late with picture timers of their own. The
// choreography (play_choreography.cpp) and the turn rules read only this table.
//
// Bubbles are numbered 1 … 6; bubbles 1 and 4 fly path A, 2 and 5 path B, 3 and 6 path C. Each
// path is a start point and seven waypoints in design units; the bubbles ask for their pictures on
// reaching waypoint 2, and waypoint 7 lies above the top edge.
#pragma once

#include <array>
#include <vector>

#include "engine/geometry.h"

namespace play {

inline constexpr int kBubbleCount = 6;
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 9;
inline constexpr int kWaypointCount = 7;
inline constexpr int kPictureWaypoint = 2;     // the bubble asks for the pictures once here
inline constexpr int kFirstLateBubble = 4;     // bubbles 4 … 6 start late when used
inline constexpr double kLateStart = 3.0;      // seconds the late bubbles wait before they show
inline constexpr double kShowDelay = 0.1;      // between a bubble's show and its first move
inline constexpr double kStreakLimit = 10.0;   // after the pictures are asked for: the award falls back
inline constexpr double kTurnLimit = 14.0;     // after the pictures are asked for: the turn times out

struct BubblePath {
    eng::Vec2 start;
    std::array<eng::Vec2, kWaypointCount> waypoints;
};
using MoveTimes = std::array<double, kWaypointCount>;

// How one bubble of a level comes out.
struct BubbleRun {
    const MoveTimes* moves;
    double latePictureAfter = -1;   // late bubbles: their picture shows this long after the turn's start
    bool isLate() const { return latePictureAfter >= 0; }
};

struct LevelPlan {
    std::vector<BubbleRun> bubbles;              // bubbles 1 … n come out, in this order
    int goal;                                    // correct taps that finish the level
    std::vector<std::vector<int>> carrierSets;   // one is drawn by r mod size (none when single)
    std::vector<double> pictureDelays;           // showObjInsideBubble: pictures 1, 2, 3 after these
    bool lateBubblesAskForPictures = false;      // late bubbles also re-arm the time-out

    int bubblesUsed() const { return static_cast<int>(bubbles.size()); }
    // Correct taps that complete one turn: the size of a carrier set.
    int carriersPerTurn() const { return static_cast<int>(carrierSets.front().size()); }
};

bool isPlayLevel(int level);   // 1 … 9
// The plan of a level 1 … 9 (asserting on others: callers check isPlayLevel first).
const LevelPlan& levelPlan(int level);
// The path of bubble 1 … 6.
const BubblePath& bubblePath(int bubble);
// Correct taps that complete a turn at this level: the plan's carriers per turn, and 1 past the
// last level (a carrier still on screen when level 9's goal was reached mid-turn).
int carriersPerTurn(int level);

}   // namespace play
