// What the painter's own sampling of a turned picture costs: a region of a 1024 × 512 atlas page
// (a character's part, 220 × 140 pixels) turned by several angles and drawn at 0.9 of its size, the
// whole quad sampled into a scratch as one box, as the software renderer's painter does for every
// turned picture it can read.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/sdl/turned_rect.h"

namespace {

void BM_SampleTurnedPart(benchmark::State& state) {
    constexpr int kPageWidth = 1024, kPageHeight = 512;
    std::vector<std::uint32_t> page(static_cast<std::size_t>(kPageWidth) * kPageHeight);
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint32_t>(i * 2654435761u);
    const SDL_Rect region{400, 200, 220, 140};
    const double degrees = static_cast<double>(state.range(0));
    const double r = degrees * M_PI / 180, c = std::cos(r) * 0.9, s = std::sin(r) * 0.9;
    // bl, br, tr, tl about (200, 200) on the output, y down.
    auto at = [&](double x, double y) {
        return SDL_FPoint{static_cast<float>(200 + x * c - y * s), static_cast<float>(200 + x * s + y * c)};
    };
    const SDL_FPoint corners[4] = {at(-110, 70), at(110, 70), at(110, -70), at(-110, -70)};
    const auto quad = eng::sdl::quadSamplingOf(corners, region);
    if (!quad) {
        state.SkipWithError("not a parallelogram");
        return;
    }
    std::vector<std::uint32_t> out(static_cast<std::size_t>(quad->reach.w) * quad->reach.h);
    for (auto _ : state) {
        eng::sdl::sampleQuad(*quad, page.data(), kPageWidth * 4, false, quad->reach, out.data(), quad->reach.w * 4);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_SampleTurnedPart)->Arg(0)->Arg(10)->Arg(45)->Arg(80);

}   // namespace
