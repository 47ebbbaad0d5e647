// The tests' own caterpillar export (fixtures/worm.*: a 100-vertex mesh weighted over a chain of
// six bones, a two-bone IK at its head, an eye that blinks as a three-frame sequence) drawn by
// the desktop painter on an offscreen window. Setting TUMBLEROOT_SKELETON_PICTURE to a file name
// also saves the frame drawn mid-animation there (docs/skeleton_mesh.png was made so).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/sdl_render.h"
#include "engine/sdl/sdl_window.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton_draw.h"
#include "skeleton_support.h"

namespace {

using skeleton_test::loadFixtures;

constexpr int kWidth = 480, kHeight = 340;

class WormPicture : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        eng::sdl::WindowOptions options;
        options.offscreen = true;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        window = eng::sdl::SdlWindow::create(options, error);
        ASSERT_TRUE(window) << error;
        render = std::make_unique<eng::sdl::SdlRender>(window->renderer(), eng::Size{kWidth, kHeight});
    }
    void TearDown() override {
        render.reset();
        window.reset();
        SDL_Quit();
    }

    // The worm at `time` into its crawl, twice its size, its root at (120, 110) of the window
    // (units = pixels, y up), over a pale background.
    void drawAt(float time) {
        const auto loaded = loadFixtures("worm.json", "worm.atlas");
        ASSERT_EQ(loaded.data->attachments.size(), 2u);
        page = render->loadTexture(skeleton_test::fixturePath("worm.png"));
        ASSERT_TRUE(page);
        skel::SkeletonPose pose(loaded.data);
        skel::AnimationState state(loaded.data);
        ASSERT_TRUE(state.setAnimation(1, "crawl", true));
        state.update(time);
        state.apply(pose);
        pose.updateWorldTransforms();
        eng::DrawList list;
        list.addQuad(nullptr, eng::Rect{{0, 0}, {kWidth, kHeight}}, eng::Affine::identity(), {235, 240, 250, 255});
        const eng::Texture* pages[] = {page.get()};
        skel::appendQuads(pose, pages, eng::Affine{2, 0, 0, 2, 120, 110}, {255, 255, 255, 255}, list);
        triangles = list.triangleCount();
        render->invalidate();
        ASSERT_TRUE(render->drawFrame(list, true));
        pixels.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
        SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
    }
    // Whether the pixel at window units (x, y) shows the worm rather than the background.
    bool worm(int x, int y) const {
        const std::uint32_t p =
            pixels[static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)];
        const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        return std::abs(r - 235) + std::abs(g - 240) + std::abs(b - 250) > 40;
    }

    std::unique_ptr<eng::sdl::SdlWindow> window;
    std::unique_ptr<eng::sdl::SdlRender> render;
    eng::TexturePtr page;
    std::vector<std::uint32_t> pixels;
    std::size_t triangles = 0;
};

TEST_F(WormPicture, TheMeshBendsWithItsBonesMidAnimation) {
    // Setup pose (time 0): the skin runs straight from x = 0 to 180 skeleton units, y ±24, so
    // twice that from the window's x = 120 to 480 — the body at (300, 110), nothing at 150 above.
    drawAt(0);
    EXPECT_EQ(triangles, 152u);   // the mesh's; the eye is a quad
    EXPECT_TRUE(worm(300, 110));
    EXPECT_TRUE(worm(130, 110));
    EXPECT_FALSE(worm(300, 170));
    EXPECT_FALSE(worm(300, 50));

    // One second in, the first four bones have turned 12°, 6°, 0° and −6° (each relative to
    // its parent): b2 starts at 30·(cos 12°, sin 12°) and the body rises along 12° and 18°, so
    // at x = 60 skeleton units it is ≈ 60·tan 15° ≈ 16 units up: (240, 142) on the window,
    // where the straight worm's top edge (y = 24 → 158) still covers it, and its underside
    // has left (240, 70) (y = −20 straight), which now lies below the body.
    drawAt(1);
    EXPECT_TRUE(worm(130, 110)) << "the root end stays where it is";
    EXPECT_TRUE(worm(240, 142));
    EXPECT_FALSE(worm(240, 80));
    if (const char* out = std::getenv("TUMBLEROOT_SKELETON_PICTURE")) {
        EXPECT_TRUE(render->saveScreenshot(out));
    }
}

}   // namespace
