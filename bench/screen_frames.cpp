// A second of every screen as the desktop game draws it on SDL's software renderer: the game played
// on frame after frame (its docs script and seed, on the headless harness) and each frame drawn
// where it changed and shown on an offscreen window of the measured size (746 × 1024), as in the
// window. The time is per frame, the engine's pass included; the counters say how much of the
// window a frame redraws (drawn_share, the boxes' area over the window's; boxes per frame) and
// how many frames were drawn at all.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "game_at.h"
#include "engine/sdl/sdl_render.h"
#include "engine/sdl/sdl_window.h"
#include "shell/metrics.h"

namespace {

using bench::GameAt;
using bench::Screen;

constexpr int kWidth = 746, kHeight = 1024;

void BM_ScreenFrames(benchmark::State& state, const Screen* screen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        eng::sdl::WindowOptions options;
        options.offscreen = true;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        std::unique_ptr<eng::sdl::SdlWindow> window = eng::sdl::SdlWindow::create(options, error);
        if (!window) {
            state.SkipWithError(error.c_str());
            SDL_Quit();
            return;
        }
        eng::sdl::SdlRender render(window->renderer(), {shell::kDesignWidth, shell::kDesignHeight});
        GameAt game(*screen, render);
        render.drawFrame(game.list(), true);
        double drawnShare = 0, boxes = 0, drawn = 0, frames = 0;
        for (auto _ : state) {
            game.next();
            if (render.drawFrame(game.list())) {
                render.show();
                ++drawn;
                boxes += render.lastStats().boxes;
                drawnShare += static_cast<double>(render.lastStats().area) / (kWidth * kHeight);
            }
            ++frames;
        }
        state.counters["drawn_share"] = drawnShare / frames;
        state.counters["boxes"] = boxes / frames;
        state.counters["frames_drawn"] = drawn / frames;
    }
    SDL_Quit();
}

const bool registered = [] {
    for (const Screen& s : bench::docsScreens()) {
        benchmark::RegisterBenchmark((std::string("BM_ScreenFrames/") + s.name).c_str(), BM_ScreenFrames, &s)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Iterations(300);
    }
    return true;
}();

}   // namespace
