// What finding the changed parts of a frame costs when many things move at once (a screen's
// pictures flying in, a shower of bubbles): N sprites of 20 × 20 window units scattered over the
// design window, each moved a little from one frame to the next. BM_MergeBoxes joins the boxes
// such a frame changes (each sprite's place before and after); BM_CompareMovingFrame is the whole
// comparison of the frame with the one before, as the software renderer makes it every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/sdl/frame_changes.h"
#include "engine/sdl/sdl_texture.h"

namespace {

struct Sprite {
    float x, y;
};

std::vector<Sprite> scattered(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 746), y(0, 1024);
    std::vector<Sprite> sprites;
    for (int i = 0; i < count; ++i) sprites.push_back({x(random), y(random)});
    return sprites;
}

// How far a sprite moves between two frames: a few pixels for most, a jump for every fifth, so
// some places before and after join and some stay two boxes.
float step(int i) { return i % 5 == 0 ? 30.0f : 3.0f; }

void BM_MergeBoxes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<eng::sdl::PixelBox> boxes;
    int i = 0;
    for (const Sprite& s : scattered(count)) {
        const int x = static_cast<int>(s.x), y = static_cast<int>(s.y), d = static_cast<int>(step(i++));
        boxes.push_back({x - 12, y - 12, x + 12, y + 12});
        boxes.push_back({x + d - 12, y + d - 12, x + d + 12, y + d + 12});
    }
    for (auto _ : state) {
        auto merged = eng::sdl::mergeBoxes(boxes, eng::sdl::FrameChanges::kMostBoxes);
        benchmark::DoNotOptimize(merged.data());
    }
}
BENCHMARK(BM_MergeBoxes)->Arg(100)->Arg(200)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CompareMovingFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto alive = std::make_shared<int>(0);
    eng::sdl::SdlTexture picture(nullptr, alive);   // no pixels: only its identity counts here
    picture.width = picture.height = 20;
    const eng::ExactFit fit{{746, 1024}, 746, 1024};
    const std::vector<Sprite> sprites = scattered(count);
    auto frame = [&](bool moved) {
        eng::DrawList list;
        int i = 0;
        for (const Sprite& s : sprites) {
            const float d = moved ? step(i++) : 0;
            list.addQuad(&picture, eng::Rect{{-10, -10}, {20, 20}}, eng::Affine{1, 0, 0, 1, s.x + d, s.y + d},
                         eng::Color4B{});
        }
        return list;
    };
    const eng::DrawList before = frame(false), after = frame(true);
    eng::sdl::FrameChanges changes;
    bool flip = false;
    for (auto _ : state) {
        auto result = changes.compare(flip ? before : after, fit);
        benchmark::DoNotOptimize(result.boxes.data());
        flip = !flip;
    }
}
BENCHMARK(BM_CompareMovingFrame)->Arg(100)->Arg(200)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

}   // namespace
