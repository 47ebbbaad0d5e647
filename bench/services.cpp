// Costs of the engine services on the headless backend: a steady particle emitter's frame, a
// settings-store flush after a change (write, fsync, rename, fsync of the folder), and the
// formatting of event log lines.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>

#include "engine/headless/harness.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/trace.h"

namespace {
using eng::headless::Harness;
using eng::headless::HarnessOptions;

HarnessOptions particleResources() {
    HarnessOptions o;
    o.resourceDir = TUMBLEROOT_SOURCE_DIR "/tests/engine/fixtures/particles";
    return o;
}

// One frame of a scene holding a radial emitter that runs forever at its full 20 particles
// (update, then the draw walk); emitters × 20 particles in all.
void BM_ParticleFrame(benchmark::State& state) {
    Harness h(particleResources(), nullptr);
    auto scene = eng::create<eng::Scene>();
    for (int i = 0; i < state.range(0); ++i) {
        auto p = eng::ParticleSystem::create("orbit.plist");
        p->setPosition(100.0f + static_cast<float>(i), 300);
        scene->addChild(p);
    }
    h.engine().director().runWithScene(scene);
    h.advance(2);   // past the first particle life: the count stays at the maximum
    for (auto _ : state) h.frames(1);
    state.counters["particles"] = static_cast<double>(h.render().lastFrameCommands());
}
BENCHMARK(BM_ParticleFrame)->Arg(1)->Arg(10)->Arg(50);

void BM_StoreFlush(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "tumbleroot-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    eng::SettingsStore store(dir + "/store.json");
    for (int i = 0; i < state.range(0); ++i) store.setInt("is1LvelScore" + std::to_string(i), i);
    // One score changes before every flush, as when a game ends: each flush writes the file.
    int round = 0;
    for (auto _ : state) {
        store.setInt("is1LvelScore0", ++round);
        benchmark::DoNotOptimize(store.flush());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreFlush)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_TraceFormatting(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::trace::quoted("MAIN SCRREN.mp3"));
        benchmark::DoNotOptimize(eng::trace::real(0.91f));
        benchmark::DoNotOptimize(eng::trace::fixed3(228.08));
    }
}
BENCHMARK(BM_TraceFormatting);

}   // namespace
