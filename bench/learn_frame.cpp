// One frame of the Learn and Count scenes, headless: the engine's step (input, actions, timers)
// and the draw-list fill over the whole scene — the mode backdrop with its clouds, character layer
// and ambient bubbles, and the scene's own bubbles wobbling — measured once the scene has settled.
// The Learn scene shows a letter (two bubbles and the cloud's three labels); the Count scene is
// stepped to the number 10, its most crowded display (ten objects wobbling with the bubble).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "learn/view1.h"
#include "learn/view1_count.h"
#include "shell/globals.h"
#include "shell/metrics.h"

namespace {

class SceneApp : public eng::Application {
public:
    explicit SceneApp(eng::ScenePtr (*factory)()) : factory_(factory) {}
    bool launchFinished() override {
        eng::director().runWithScene(factory_());
        return true;
    }
    void enteredBackground() override {}
    void willEnterForeground() override {}

private:
    eng::ScenePtr (*factory_)();
};

void measureFrames(benchmark::State& state, eng::ScenePtr (*factory)(), int nextTaps) {
    shell::resetGlobals();
    which_Level = 1;
    eng::headless::HarnessOptions options;
    options.designSize = {shell::kDesignWidth, shell::kDesignHeight};
    eng::headless::Harness harness(options, [factory] { return std::make_unique<SceneApp>(factory); });
    harness.advance(1.5);
    for (int i = 0; i < nextTaps; ++i) {
        harness.tap(shell::designPoint(703, 574));
        harness.advance(3.1);
    }
    harness.advance(2.0);

    for (auto _ : state) {
        harness.frames(1);
        benchmark::DoNotOptimize(harness.engine().director().drawList().size());
        // The run keeps every log line; a settled scene writes a few (the ambient bubbles, the
        // characters' reactions), dropped now and then so the frames measured stay alike.
        if (harness.lines().size() > 256) harness.clearLines();
    }
    state.counters["draw_commands"] = static_cast<double>(harness.engine().director().drawList().size());
    for (const eng::NodePtr& child : harness.engine().director().getRunningScene()->getChildren())
        if (auto* count = dynamic_cast<view1_count*>(child.get())) state.counters["number"] = count->shownNumber();
}

void BM_LearnFrame(benchmark::State& state) { measureFrames(state, &view1::scene, 0); }
void BM_CountFrameAtTen(benchmark::State& state) { measureFrames(state, &view1_count::scene, 9); }

}   // namespace

BENCHMARK(BM_LearnFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountFrameAtTen)->Unit(benchmark::kMicrosecond);
