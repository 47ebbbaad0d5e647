/*
 * Holds the flight paths, move timings and level plans as constant data and looks them up by level
 * or bubble number. A plan points to shared timing tables, while the path follows from the
 * bubble's number alone. Callers check the level before asking for its plan.
 */
#include "play/level_table.h"

#include <cassert>

namespace play {

namespace {

const BubblePath kPathA{{262, 319},
                        {{{493, 167}, {610, 316}, {620, 350}, {580, 550}, {660, 750}, {600, 900}, {670, 1150}}}};
const BubblePath kPathB{{309, 220},
                        {{{493, 147}, {385, 417}, {350, 485}, {398, 616}, {408, 774}, {351, 969}, {410, 1150}}}};
const BubblePath kPathC{{346, 272},
                        {{{493, 147}, {124, 568}, {164, 636}, {84, 767}, {164, 925}, {84, 1120}, {164, 1150}}}};

// The seven moves' durations, in seconds.
const MoveTimes kFirstLevelA{1, 1, 1, 2.5, 2.5, 2.5, 2.5};
const MoveTimes kSecondLevelA{0.4, 0.8, 0.4, 2, 2, 2, 2};
const MoveTimes kSecondLevelB{0.4, 0.8, 0.4, 1.8, 1.9, 1.9, 1.9};
const MoveTimes kLaterA{0.4, 0.85, 0.4, 2, 2, 2, 2};
const MoveTimes kLaterBC{0.4, 0.85, 0.4, 1.8, 1.8, 1.8, 1.8};
const MoveTimes kSeventhLevelLateA{0.4, 0.4, 0.4, 2, 2, 2, 2};
const MoveTimes kSeventhLevelLateB{0.4, 0.4, 0.4, 1.8, 1.8, 1.8, 1.8};

// Must stay above kLevels, which copies it during initialisation; objects in one file are
// initialised from top to bottom.
const std::vector<double> kLaterPictures{0.5, 0.3, 0.1};

// Each row gives the bubbles, the goal, the carrier sets and the picture delays. A second value in
// a bubble makes it late. Carrier numbers must not exceed the row's bubble count, and the sets in
// a row have equal size, as only the first is measured. Goals are three turns' worth: level 9
// needs 9 taps, 3 per turn.
const LevelPlan kLevels[kLastLevel] = {
    {{{&kFirstLevelA}}, 3, {{1}}, {0}},
    {{{&kSecondLevelA}, {&kSecondLevelB}}, 3, {{1}, {2}}, {0.1, 0.3}},
    {{{&kLaterA}, {&kLaterBC}, {&kLaterBC}}, 3, {{1}, {2}, {3}}, kLaterPictures},
    {{{&kLaterA}, {&kLaterBC}, {&kLaterBC}}, 6, {{1, 2}, {2, 3}, {1, 3}}, kLaterPictures},
    {{{&kLaterA}, {&kLaterBC}, {&kLaterBC}, {&kLaterA, 4.3}}, 3, {{1}, {2}, {3}, {4}}, kLaterPictures},
    {{{&kLaterA}, {&kLaterBC}, {&kLaterBC}, {&kLaterA, 4.3}}, 6, {{1, 3}, {2, 3}, {1, 4}, {3, 4}}, kLaterPictures},
    {{{&kLaterA}, {&kLaterBC}, {&kLaterBC}, {&kSeventhLevelLateA, 4.5}, {&kSeventhLevelLateB, 4.3}},
     6,
     {{1, 2}, {2, 3}, {1, 3}, {1, 4}, {3, 5}},
     kLaterPictures},
    {{{&kLaterA}, {&kLaterBC}, {&kLaterBC}, {&kLaterA, 4.7}, {&kLaterBC, 4.5}, {&kLaterBC, 4.3}},
     6,
     {{2, 4}, {3, 5}, {1, 6}, {2, 3}},
     kLaterPictures,
     true},
    {{{&kLaterA}, {&kLaterBC}, {&kLaterBC}, {&kLaterA, 4.7}, {&kLaterBC, 4.5}, {&kLaterBC, 4.3}},
     9,
     {{1, 3, 5}, {1, 2, 3}, {1, 2, 4}, {3, 4, 6}, {1, 4, 5}, {2, 5, 6}},
     kLaterPictures,
     true},
};

}   // namespace

bool isPlayLevel(int level) { return level >= kFirstLevel && level <= kLastLevel; }

const LevelPlan& levelPlan(int level) {
    assert(isPlayLevel(level) && "levelPlan: check isPlayLevel(level) first");
    // With assertions compiled out, a level outside the range gets the plan of level 1 instead of
    // reading past the table.
    return kLevels[isPlayLevel(level) ? level - 1 : 0];
}

const BubblePath& bubblePath(int bubble) {
    // Bubble 4 gives 3 % 3 = 0 and flies path A like bubble 1; bubble 5 gives 1, path B.
    switch ((bubble - 1) % 3) {
        case 1: return kPathB;
        case 2: return kPathC;
        default: return kPathA;
    }
}

int carriersPerTurn(int level) { return isPlayLevel(level) ? levelPlan(level).carriersPerTurn() : 1; }

}   // namespace play
