// Thousands of taps delivered in one frame, as a host (never a child) can deliver them, on the
// main screen of the real game (headless backend): the frame that serves them and the end of the
// run that takes down every node they made. Reported as time per tap (per_tap), which must
// stay flat from 1,000 taps to 5,000: each tap costs its own work, not a walk of what the
// earlier taps of the frame added.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "game/game_screens.h"
#include "shell/globals.h"
#include "shell/logging_host.h"
#include "shell/metrics.h"

namespace {

void BM_TapsInOneFrame(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    shell::LoggingHost host;
    shell::setHost(&host);
    for (auto _ : state) {
        state.PauseTiming();
        shell::resetGlobals();
        eng::headless::HarnessOptions options;
        options.designSize = {shell::kDesignWidth, shell::kDesignHeight};
        auto harness = std::make_unique<eng::headless::Harness>(options, [] { return game::createApplication(); });
        harness->advance(4);   // the main screen, whose background answers every tap
        harness->clearLines();
        state.ResumeTiming();
        for (int i = 0; i < taps; ++i) harness->tap({409, 390});   // the driver's `tap 409 390`
        harness->frames(1);
        harness.reset();
    }
    shell::setHost(nullptr);
    // Seconds per tap; printed with a prefix ("u" for microseconds).
    state.counters["per_tap"] = benchmark::Counter(static_cast<double>(taps) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}   // namespace

BENCHMARK(BM_TapsInOneFrame)->Arg(1000)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);
