// The monkey: a seeded random toddler let loose on the whole game, on the in-process headless
// harness, for as many simulated hours as asked. It taps mostly on what is shown (and sometimes
// anywhere), drags, presses back, sends the game to the background and back, and plays the host,
// calling native callbacks at random moments.
//
// It fails — and stops at once, naming the moment — on
//   - a log line under any tag but the host bridge's chatter (every other part logs only when it
//     meets a fault), or an `error` line;
//   - a stuck screen: input switched off for more than kStuckSeconds of running game time with no
//     new scene asked for in that time;
//   - a node count that keeps growing: a screen whose largest tree grows from window to window
//     of play, kGrowthWindows windows in a row, or any tree above kMaxNodes;
// and a crash or a sanitizer report ends the process as always.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "engine/headless/harness.h"

namespace monkey {

constexpr double kStuckSeconds = 10;
constexpr std::size_t kMaxNodes = 20000;
constexpr double kGrowthWindowSeconds = 600;
constexpr int kGrowthWindows = 6;

struct Options {
    std::uint32_t seed = 1;
    double hours = 1;
    std::string resourceDir;                // empty: the resources the build produced
    eng::headless::EntryPoint entryPoint;   // empty: the game
    std::ostream* progress = nullptr;       // a line every simulated hour, when given
    double growthWindowSeconds = kGrowthWindowSeconds;
};

struct Report {
    std::uint64_t events = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    std::map<std::string, std::uint64_t> sceneVisits;   // by the class of the scene's main layer
    std::map<std::string, std::uint64_t> logLines;      // by tag
    std::size_t largestNodeCount = 0;
    std::string largestNodeScene;
    long peakMemoryKb = 0;   // the process's resident high-water mark
    std::vector<std::string> failures;
    std::vector<std::string> linesBeforeFailure;   // the log up to the first failure (the last kept)
    bool passed() const { return failures.empty(); }
};

Report run(const Options& options);

// The report as a few lines of text: events, events per wall second, hours, scenes, nodes, memory,
// then each failure.
std::string describe(const Report& report);

}   // namespace monkey
