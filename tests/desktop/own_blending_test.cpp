// The painter's own blending of straight-alpha copies against SDL's: the same bits, pixel for
// pixel, for the blend itself and for whole frames of real pictures drawn both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "desktop_test_support.h"
#include "engine/sdl/alpha_runs.h"
#include "engine/sdl/draw_list_painter.h"
#include "engine/sdl/pixel_blend.h"
#include "engine/sdl/sdl_render.h"
#include "engine/sdl/sdl_window.h"

namespace {

using eng::Affine;
using eng::Color4B;
using eng::DrawList;
using eng::Rect;
using eng::Vec2;
using eng::sdl::PixelBox;

std::uint32_t* rowOf(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
}

TEST(PixelBlend, EveryAlphaOverEveryKindOfOutputGivesWhatSdlsBlitGives) {
    EXPECT_TRUE(eng::sdl::sdlBlendsLikeThis()) << "the painter would leave every plain blend to SDL";
    EXPECT_TRUE(eng::sdl::sdlBlendsTintedLikeThis()) << "the painter would leave every tinted blend to SDL";
    // Every alpha over white, black and mixed outputs, in runs of every length up to a few of the
    // four pixels blended at once and their leftovers; untinted over both layouts, tinted and
    // faded over the window's.
    struct Case {
        Uint32 format;
        std::uint32_t tint;
    };
    const Case cases[] = {{SDL_PIXELFORMAT_ARGB8888, eng::sdl::kUntinted},
                          {SDL_PIXELFORMAT_RGB888, eng::sdl::kUntinted},
                          {SDL_PIXELFORMAT_RGB888, 0x80ffffffu},
                          {SDL_PIXELFORMAT_RGB888, 0xff3f7fbfu},
                          {SDL_PIXELFORMAT_RGB888, 0x01fefdfcu}};
    for (const Case& c : cases) {
        for (const int width : {1, 3, 4, 7, 9, 256}) {
            constexpr int kRows = 3 * 256;
            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, width, kRows, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, width, kRows, 32, c.format);
            ASSERT_TRUE(source && bySdl);
            std::vector<std::uint32_t> ours;
            for (int y = 0; y < kRows; ++y) {
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t mix = static_cast<std::uint32_t>(x * 7919 + y * 104729) * 2654435761u;
                    const std::uint32_t alpha = static_cast<std::uint32_t>(y + x) % 256;
                    rowOf(source, y)[x] = alpha << 24 | (mix & 0xffffff);
                    const int kind = y / 256;
                    rowOf(bySdl, y)[x] = kind == 0 ? 0xffffffffu : kind == 1 ? 0xff000000u : mix >> 3;
                }
                ours.insert(ours.end(), rowOf(bySdl, y), rowOf(bySdl, y) + width);
                eng::sdl::blendPixels(ours.data() + ours.size() - width, rowOf(source, y), width, c.tint);
            }
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(source, (c.tint >> 16) & 0xff, (c.tint >> 8) & 0xff, c.tint & 0xff);
            SDL_SetSurfaceAlphaMod(source, c.tint >> 24);
            ASSERT_EQ(SDL_BlitSurface(source, nullptr, bySdl, nullptr), 0) << SDL_GetError();
            int differing = 0;
            for (int y = 0; y < kRows; ++y) {
                for (int x = 0; x < width; ++x) differing += rowOf(bySdl, y)[x] != ours[y * width + x];
            }
            EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(c.format) << ", tint " << std::hex << c.tint << std::dec
                                    << ", runs of " << width;
            SDL_FreeSurface(source);
            SDL_FreeSurface(bySdl);
        }
    }
}

TEST(AlphaRuns, BlendingThroughTheRunsGivesTheSameBitsAsBlendingEveryPixel) {
    // Rows of every shape: clear, solid, soft, clear then solid, short runs of each between soft
    // pixels, long runs of each with soft edges.
    constexpr int kWidth = 100;
    const std::vector<std::function<std::uint32_t(int)>> alphaAlong{
        [](int) { return 0u; },
        [](int) { return 255u; },
        [](int x) { return static_cast<std::uint32_t>(x * 2 + 1); },
        [](int x) { return x < 50 ? 0u : 255u; },
        [](int x) { return x % 10 < 3   ? 0u
                           : x % 10 < 6 ? 255u
                                        : 128u; },
        [](int x) {
            return x < 30 ? 0u : x < 33 ? 90u : x < 80 ? 255u : x < 82 ? 40u : 0u;
        },
    };
    std::vector<std::uint32_t> picture;
    for (const auto& alpha : alphaAlong) {
        for (int x = 0; x < kWidth; ++x)
            picture.push_back(alpha(x) << 24 | static_cast<std::uint32_t>(x * 40503) % 0xffffff);
    }
    const int rows = static_cast<int>(alphaAlong.size());
    const eng::sdl::AlphaRuns runs(picture.data(), kWidth * 4, kWidth, rows);
    EXPECT_EQ(runs.visible().y, 1) << "the first row is wholly clear";
    EXPECT_EQ(runs.visible().h, rows - 1);
    EXPECT_EQ(runs.visible().x, 0);
    EXPECT_EQ(runs.visible().w, kWidth);
    const struct { int x, count; } windows[] = {{0, kWidth}, {0, 1}, {49, 2}, {31, 50}, {5, 13}, {99, 1}, {79, 4}};
    for (int y = 0; y < rows; ++y) {
        for (const auto& window : windows) {
            std::vector<std::uint32_t> below(window.count), expected;
            for (int i = 0; i < window.count; ++i)
                below[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
            expected = below;
            eng::sdl::blendPixels(expected.data(), picture.data() + y * kWidth + window.x, window.count);
            runs.blendRow(picture.data() + y * kWidth, y, window.x, window.count, below.data(), eng::sdl::kUntinted);
            EXPECT_EQ(below, expected) << "row " << y << ", from " << window.x << ", " << window.count << " pixels";
        }
    }
    // A clear picture shows nothing; one clear but for a pixel shows that pixel.
    std::vector<std::uint32_t> clear(40 * 30, 0);
    EXPECT_EQ(eng::sdl::AlphaRuns(clear.data(), 40 * 4, 40, 30).visible().w, 0);
    clear[17 * 40 + 23] = 0x01000000;
    const auto one = eng::sdl::AlphaRuns(clear.data(), 40 * 4, 40, 30).visible();
    EXPECT_EQ(std::vector<int>({one.x, one.y, one.w, one.h}), std::vector<int>({23, 17, 1, 1}));
}

Affine placeAt(Vec2 p, float degreesClockwise = 0, float scale = 1) {
    const float r = -degreesClockwise * 3.14159265f / 180;
    return Affine{std::cos(r) * scale, std::sin(r) * scale, -std::sin(r) * scale, std::cos(r) * scale, p.x, p.y};
}

Rect centred(const eng::Texture& t) {
    return Rect{{-t.width / 2.0f, -t.height / 2.0f}, {static_cast<float>(t.width), static_cast<float>(t.height)}};
}

// Two offscreen windows of one size, each with a painter of its own on its renderer: one blends
// what it can itself, the other leaves every pixel to SDL.
class OwnBlendingTest : public ::testing::TestWithParam<int> {
protected:
    struct Side {
        std::unique_ptr<eng::sdl::SdlWindow> window;
        std::unique_ptr<eng::sdl::SdlRender> render;   // makes the pictures
        std::unique_ptr<eng::sdl::DrawListPainter> painter;
        eng::TexturePtr hills, sun, turtle, square;
    };

    void SetUp() override {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        for (Side* side : {&own, &sdl}) {
            eng::sdl::WindowOptions options;
            options.offscreen = true;
            options.width = 746 / GetParam();
            options.height = 1024 / GetParam();
            std::string error;
            side->window = eng::sdl::SdlWindow::create(options, error);
            ASSERT_TRUE(side->window) << error;
            side->render = std::make_unique<eng::sdl::SdlRender>(side->window->renderer(), eng::Size{746, 1024});
            side->painter = std::make_unique<eng::sdl::DrawListPainter>(side->window->renderer(), true);
            side->painter->setOwnBlending(side == &own);
            const std::string pictures = desktop_test::resources() + "/";
            side->hills = side->render->loadTexture(pictures + "backgroundImg_front_1_1.png");
            side->sun = side->render->loadTexture(pictures + "sun.png");
            side->turtle = side->render->loadTexture(pictures + "Turtle_400.png");
            side->square = side->render->loadTexture(desktop_test::fixture("blue_square_on_clear.png"));
            ASSERT_TRUE(side->hills && side->sun && side->turtle && side->square);
            side->render->finishDecoding();   // the painters here have no renderer to take them
        }
    }
    void TearDown() override {
        for (Side* side : {&own, &sdl}) {
            side->painter.reset();
            side->render.reset();
            side->window.reset();
        }
        SDL_Quit();
    }

    // Frame i: a sky, a layer of hills with soft edges, a turning sun, a picture at a steady scale
    // (copied once at that size), one pulsing (scaled each frame), one half off the window, a
    // tinted one and a faded one (both SDL's), a sheared square.
    static DrawList frame(const Side& s, int i) {
        DrawList list;
        list.addQuad(nullptr, Rect{{0, 0}, {746, 1024}}, Affine::identity(), Color4B{120, 190, 240, 255});
        list.addQuad(s.hills.get(),
                     Rect{{0, 0}, {static_cast<float>(s.hills->width), static_cast<float>(s.hills->height)}},
                     placeAt({0, 3.0f * i}), Color4B{});
        list.addQuad(s.sun.get(), centred(*s.sun), placeAt({560, 860}, 11.0f * i, 0.6f), Color4B{});
        list.addQuad(s.turtle.get(), centred(*s.turtle), placeAt({250, 500 + 2.0f * i}, 0, 0.5f), Color4B{});
        list.addQuad(s.turtle.get(), centred(*s.turtle), placeAt({500, 350}, 0, 0.3f + 0.02f * i), Color4B{});
        list.addQuad(s.square.get(), centred(*s.square), placeAt({-10.0f + i, 1020}), Color4B{});
        list.addQuad(s.square.get(), centred(*s.square), placeAt({100, 200}), Color4B{255, 128, 128, 255});
        list.addQuad(s.square.get(), centred(*s.square), placeAt({160, 200 + 5.0f * i}), Color4B{255, 255, 255, 140});
        list.addQuad(s.square.get(), centred(*s.square),
                     placeAt({0, 0}, 20).then(Affine{1.4f, 0, 0.3f, 0.7f, 600, 150}), Color4B{});
        return list;
    }

    Side own, sdl;
};

TEST_P(OwnBlendingTest, FramesWholeAndInBoxesShowWhatSdlsOwnBlendingShows) {
    int blendedByThePainter = 0, hiddenInBoxes = 0;
    for (int i = 0; i < 8; ++i) {
        // Every other frame in boxes that cut through the pictures, as a frame that changed only
        // there is drawn; the last lies in the hills' solid part.
        const int w = 746 / GetParam(), h = 1024 / GetParam();
        const std::vector<PixelBox> boxes{
            {w / 5, h / 7, w / 2 + 3, h / 2 + 5}, {w / 3, h / 2, w - 7, h - 2}, {w / 8, h - h / 10, w / 4, h - 12}};
        for (Side* side : {&own, &sdl}) {
            const eng::ExactFit fit =
                eng::ExactFit::letterboxed({746, 1024}, static_cast<float>(w), static_cast<float>(h));
            if (i % 2) side->painter->paintBoxes(frame(*side, i), fit, boxes);
            else side->painter->paint(frame(*side, i), fit);
        }
        blendedByThePainter += own.painter->lastStats().ownBlends;
        hiddenInBoxes += own.painter->lastStats().hidden;
        EXPECT_EQ(sdl.painter->lastStats().ownBlends, 0);
        const auto a = desktop_test::readBack(own.window->renderer());
        const auto b = desktop_test::readBack(sdl.window->renderer());
        int differing = 0;
        for (int y = 0; y < a->height(); ++y) {
            for (int x = 0; x < a->width(); ++x) differing += a->argb(x, y) != b->argb(x, y);
        }
        EXPECT_EQ(differing, 0) << "frame " << i;
    }
    EXPECT_GT(blendedByThePainter, 0);
    EXPECT_GT(hiddenInBoxes, 0) << "the sky below the hills' solid part is not drawn in a box there";
}

// At the design size (pictures copied at their own size) and at half of it (copies and scratch).
INSTANTIATE_TEST_SUITE_P(Sizes, OwnBlendingTest, ::testing::Values(1, 2));

}   // namespace
