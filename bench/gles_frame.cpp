// One frame of every screen pictured in docs/, drawn by the GL ES renderer on Mesa (a context with
// no display) beside the desktop painter on SDL's software renderer, from the same draw list: the
// game is played to the screen's moment with its docs script and seed on the headless harness,
// once drawing through each renderer, and that frame is then drawn again and again. Counters:
// draw calls and triangles of the GL ES frame, and heap allocations (operator new) in a steady frame
// for each. The GL ES time includes glFinish, so the CPU rasteriser's work is counted; the
// painter's frame is drawn whole (as after an expose), not only where it changed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "engine/engine.h"
#include "engine/fonts/fonts.h"
#include "engine/gles/gles_render.h"
#include "engine/headless/harness.h"
#include "engine/sdl/sdl_render.h"
#include "game/game_screens.h"
#include "host/desktop/screenshot_script.h"
#include "shell/entry.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "tests/gles/egl_context.h"
#include "game_at.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using bench::GameAt;
using bench::Screen;

constexpr int kWidth = 746, kHeight = 1024;

eng::decode::TextRasteriser::FontFinder fonts() {
    return [](const std::string& face, bool bold) { return eng::resolveFontFile(face, bold); };
}

void BM_GlesFrame(benchmark::State& state, const Screen* screen) {
    glestest::EglContext context(kWidth, kHeight);
    if (!context.ok()) {
        state.SkipWithError(context.problem().c_str());
        return;
    }
    eng::gles::GlesRender render({shell::kDesignWidth, shell::kDesignHeight}, fonts());
    render.surfaceCreated();
    render.surfaceChanged(kWidth, kHeight);
    GameAt game(*screen, render);
    for (int i = 0; i < 3; ++i) render.present(game.list());   // uploads, driver warm-up
    glFinish();
    long steadyAllocations = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        render.present(game.list());
        steadyAllocations = allocations.load() - before;
        glFinish();
    }
    state.counters["draw_calls"] = render.lastStats().drawCalls;
    state.counters["triangles"] = render.lastStats().triangles;
    state.counters["allocations"] = static_cast<double>(steadyAllocations);
}

void BM_PainterFrame(benchmark::State& state, const Screen* screen) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    {
        eng::sdl::SdlRender render(renderer, {shell::kDesignWidth, shell::kDesignHeight});
        GameAt game(*screen, render);
        for (int i = 0; i < 3; ++i) {
            render.invalidate();
            render.drawFrame(game.list(), true);
        }
        long steadyAllocations = 0;
        for (auto _ : state) {
            render.invalidate();
            const long before = allocations.load();
            render.drawFrame(game.list(), true);
            steadyAllocations = allocations.load() - before;
        }
        state.counters["allocations"] = static_cast<double>(steadyAllocations);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

const bool registered = [] {
    for (const Screen& s : bench::docsScreens()) {
        benchmark::RegisterBenchmark((std::string("BM_GlesFrame/") + s.name).c_str(), BM_GlesFrame, &s)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_PainterFrame/") + s.name).c_str(), BM_PainterFrame, &s)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    }
    return true;
}();

}   // namespace
