// One frame of the Pop scene after ten minutes of play with a tap every second: the engine's
// action and timer passes and the draw-list fill, on the real game and its real assets (headless
// backend, so no pixels are drawn). The scene must stay as cheap in its tenth minute as in its
// first; the counters say how big the frame is (nodes in the scene, quads in the draw list) and
// how the heap in use changed from the fifth minute of play to the tenth (the first minutes fill
// the texture cache and the containers' capacities).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "game/game_screens.h"
#include "pop/bubble_pop.h"
#include "shell/globals.h"
#include "shell/logging_host.h"
#include "shell/metrics.h"

namespace {

// The heap in use, less what the headless backend itself keeps: its event log, and the recording
// audio's list of playing effects, which never hears a one-shot effect end.
double heapKilobytes(eng::headless::Harness& harness) {
    harness.audio().stopAllEffects();
    harness.clearLines();
    return static_cast<double>(mallinfo2().uordblks) / 1024.0;
}

int nodesUnder(const eng::Node& node) {
    int count = 1;
    for (const eng::NodePtr& child : node.getChildren()) count += nodesUnder(*child);
    return count;
}

// Places along the three tracks, tapped in turn.
constexpr eng::Vec2 kTapSpots[] = {{620, 350}, {360, 370}, {200, 560}, {580, 550}, {400, 630},
                                   {180, 700}, {630, 750}, {390, 800}, {230, 820}};

void BM_PopFrameAfterTenMinutes(benchmark::State& state) {
    shell::resetGlobals();
    shell::LoggingHost host;
    shell::setHost(&host);
    {
        eng::headless::HarnessOptions options;
        options.designSize = {shell::kDesignWidth, shell::kDesignHeight};
        eng::headless::Harness harness(options, [] { return game::createApplication(); });
        which_Level = static_cast<int>(state.range(0));
        eng::director().replaceScene(Bubble_Pop::scene());
        harness.frames(1);
        double heapAfterFiveMinutes = 0;
        for (int second = 0; second < 600; ++second) {
            const eng::Vec2 spot = kTapSpots[static_cast<std::size_t>(second) % std::size(kTapSpots)];
            harness.tap(shell::designPoint(spot.x, spot.y));
            harness.frames(60);
            if (second == 299) heapAfterFiveMinutes = heapKilobytes(harness);
        }
        const double heapAfterTenMinutes = heapKilobytes(harness);

        eng::Director& director = eng::director();
        for (auto _ : state) {
            director.frame(1.0 / 60);
            benchmark::DoNotOptimize(director.drawList().size());
        }
        state.counters["heap_kb_min5_to_min10"] = heapAfterTenMinutes - heapAfterFiveMinutes;
        state.counters["nodes"] = nodesUnder(*director.getRunningScene());
        state.counters["quads"] = static_cast<double>(director.drawList().size());
    }
    shell::setHost(nullptr);
}

}   // namespace

// Category 1 (the letters, 26 Items) and Category 9 (the fruits, 15 Items).
BENCHMARK(BM_PopFrameAfterTenMinutes)->Arg(1)->Arg(9)->Unit(benchmark::kMicrosecond);
