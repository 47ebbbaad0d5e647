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

constexpr int kWidth = 746, kHeight = 1024;

struct Screen {
    const char* name;
    std::uint32_t seed;
    double at;
    const char* script;
};
const Screen kScreens[] = {
    {"title", 7, 4, nullptr},
    {"category", 7, 10, "docs/screens/category.txt"},
    {"character", 7, 12, "docs/screens/character.txt"},
    {"mode", 7, 14.5, "docs/screens/mode.txt"},
    {"settings", 7, 7, "docs/screens/settings.txt"},
    {"learn", 7, 24, "docs/learn.txt"},
    {"count", 7, 33, "docs/count.txt"},
    {"turn", 1, 162.45, "docs/play/whole_game.txt"},
    {"next_level", 1, 29, "docs/play/whole_game.txt"},
    {"score_screen", 1, 186, "docs/play/whole_game.txt"},
    {"pop_letters", 7, 26.6, "docs/pop_letters.txt"},
    {"pop_fruits", 7, 26.6, "docs/pop_fruits.txt"},
};

// Counts what the engine loads through the renderer but draws nothing while the game is played.
class Quiet : public eng::RenderBackend {
public:
    explicit Quiet(eng::RenderBackend& to) : to_(to) {}
    eng::TexturePtr loadTexture(const std::string& p) override { return to_.loadTexture(p); }
    eng::TexturePtr loadTextureData(const std::string& k, const std::vector<unsigned char>& b) override {
        return to_.loadTextureData(k, b);
    }
    eng::TexturePtr renderText(const std::string& t, const eng::TextStyle& s) override { return to_.renderText(t, s); }
    void present(const eng::DrawList&) override {}

private:
    eng::RenderBackend& to_;
};

// The game at a screen's moment, its textures made by `backend`.
struct GameAt {
    GameAt(const Screen& screen, eng::RenderBackend& backend) : quiet(backend) {
        shell::resetGlobals();
        eng::headless::HarnessOptions options;
        options.seed = screen.seed;
        options.render = &quiet;
        harness = std::make_unique<eng::headless::Harness>(options, [] { return game::createApplication(); });
        host::desktop::ScreenshotScript script;
        std::vector<std::string> problems;
        if (screen.script)
            host::desktop::ScreenshotScript::load(std::string(TUMBLEROOT_SOURCE_DIR) + "/" + screen.script, script,
                                                  problems);
        const long long frames = std::llround(screen.at * 60) + 1;
        for (long long i = 0; i < frames; ++i) {
            script.playUpTo(static_cast<std::uint64_t>(i), harness->engine());
            harness->frames(1);
        }
    }
    const eng::DrawList& list() { return harness->engine().director().drawList(); }
    Quiet quiet;
    std::unique_ptr<eng::headless::Harness> harness;
};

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
    for (const Screen& s : kScreens) {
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
