// One engine frame over 10,000 nodes, each running a repeat-forever sequence of a move and a
// scale: the cost of the action pass, the timer pass and the draw walk per node. Reported as
// time per node per frame (ns_per_node) and heap allocations per frame (allocs_per_frame, which
// should be 0 in the steady state).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

std::atomic<long> gAllocations{0};

class NullRender : public eng::RenderBackend {
public:
    eng::TexturePtr loadTexture(const std::string&) override {
        auto t = std::make_shared<eng::Texture>();
        t->width = 32;
        t->height = 32;
        return t;
    }
    eng::TexturePtr renderText(const std::string&, const eng::TextStyle&) override { return nullptr; }
    void present(const eng::DrawList&) override {}
};

class NullPlatform : public eng::PlatformServices {
public:
    void openUrl(const std::string&) override {}
};

void runFrames(benchmark::State& state, bool sprites) {
    const int nodes = static_cast<int>(state.range(0));
    NullRender render;
    eng::RecordingAudio audio;
    NullPlatform platform;
    eng::EngineConfig config{render, audio, platform};
    config.resourceDir = "/";
    eng::Engine engine(config);

    auto scene = eng::create<eng::Scene>();
    for (int i = 0; i < nodes; ++i) {
        // An existing absolute file, so every sprite gets the one cached texture.
        eng::NodePtr n = sprites ? eng::NodePtr(eng::Sprite::create("/proc/self/exe")) : eng::create<eng::Node>();
        n->setPosition(static_cast<float>(i % 700), static_cast<float>(i % 1000));
        n->runAction(eng::act::repeatForever(eng::act::sequence(
            {eng::act::moveBy(0.4 + (i % 7) * 0.05, {30, 10}), eng::act::scaleTo(0.3, 1.0f + (i % 3) * 0.1f)})));
        scene->addChild(n);
    }
    engine.director().runWithScene(scene);
    auto& director = engine.director();
    for (int i = 0; i < 120; ++i) director.frame(1.0 / 60);   // warm up: capacities reached

    const long before = gAllocations.load();
    for (auto _ : state) {
        director.frame(1.0 / 60);
        benchmark::DoNotOptimize(director.drawList().size());
    }
    const double frames = static_cast<double>(state.iterations());
    // Seconds per node-frame; printed with the prefix "n" for nanoseconds.
    state.counters["ns_per_node"] = benchmark::Counter(static_cast<double>(nodes) * frames,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) / frames;
}

void BM_FrameActionsOnly(benchmark::State& state) { runFrames(state, false); }
void BM_FrameActionsAndSprites(benchmark::State& state) { runFrames(state, true); }

}   // namespace

BENCHMARK(BM_FrameActionsOnly)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameActionsAndSprites)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Counting allocations: every heap allocation of the process goes through these. (GCC cannot
// see that the replaced new and delete pair up through malloc and free.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
