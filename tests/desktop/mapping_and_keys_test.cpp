// The exact fit between window units and the window, and which keys reach the game.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "desktop_test_support.h"

#include "engine/events.h"
#include "engine/exact_fit.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_window.h"
#include "tests/support/game_run.h"

namespace {

using eng::Vec2;
using eng::ExactFit;

// Surface pixels count y downwards from the top, units count it upwards from the bottom. Pixel
// (150, 375) on the 600x500 surface gives x = 150 * 746 / 600 = 186.5 and y = (500 - 375) * 1024 /
// 500 = 256.
TEST(ExactFit, StretchesEachAxisOnItsOwnWithTheOriginBottomLeft) {
    const ExactFit fit{{746, 1024}, 600, 500};
    struct Case {
        float px, py;
        Vec2 units;
    };
    for (const Case& c : {Case{0, 500, {0, 0}}, Case{600, 0, {746, 1024}}, Case{300, 250, {373, 512}},
                          Case{0, 0, {0, 1024}}, Case{150, 375, {186.5f, 256}}}) {
        const Vec2 u = fit.toUnits(c.px, c.py);
        EXPECT_NEAR(u.x, c.units.x, 1e-3) << c.px << "," << c.py;
        EXPECT_NEAR(u.y, c.units.y, 1e-3) << c.px << "," << c.py;
        // The way back is checked from the expected units, not from `u`, so an error in one
        // direction cannot cancel out an error in the other.
        const Vec2 back = fit.toSurface(c.units);
        EXPECT_NEAR(back.x, c.px, 1e-3);
        EXPECT_NEAR(back.y, c.py, 1e-3);
    }
}

// Only finite results are required here; which units an empty surface gives is left open.
TEST(ExactFit, AnEmptySurfaceMapsWithoutDividingByZero) {
    const ExactFit fit{{746, 1024}, 0, 0};
    const Vec2 u = fit.toUnits(10, 10);
    EXPECT_TRUE(std::isfinite(u.x) && std::isfinite(u.y));
}

// A fullscreen or resized window keeps the game's shape: the largest centred view with its
// proportions, bars beside it; a window made to fit keeps the exact fit.
TEST(ExactFit, ALetterboxedViewKeepsTheDesignsShapeCentredOnTheSurface) {
    struct Case {
        float width, height;
        float viewX, viewY, viewWidth, viewHeight;
    };
    // The expected views are whole pixels. At 1920x1080 the height binds: 746 * 1080 / 1024 is
    // 786.8, so 787 wide, and half of the remaining 1133 gives a left edge of 566. At 746x2000 the
    // width binds and (2000 - 1024) / 2 = 488 is left above. At 747x1024 the one spare pixel goes
    // to the view, with no bar.
    for (const Case& c :
         {Case{1920, 1080, 566, 0, 787, 1080}, Case{1024, 768, 232, 0, 560, 768}, Case{746, 2000, 0, 488, 746, 1024},
          Case{747, 1024, 0, 0, 747, 1024}, Case{373, 512, 0, 0, 373, 512}}) {
        const ExactFit fit = ExactFit::letterboxed({746, 1024}, c.width, c.height);
        // The parentheses around Vec2 are needed: the preprocessor would otherwise split the
        // macro's arguments at the comma inside the braces.
        EXPECT_EQ(fit.viewOrigin, (Vec2{c.viewX, c.viewY})) << c.width << "x" << c.height;
        EXPECT_EQ(fit.viewWidth(), c.viewWidth) << c.width << "x" << c.height;
        EXPECT_EQ(fit.viewHeight(), c.viewHeight) << c.width << "x" << c.height;
        // The design window's corners land on the view's corners, both ways.
        const Vec2 topLeft = fit.toSurface({0, 1024}), bottomRight = fit.toSurface({746, 0});
        EXPECT_NEAR(topLeft.x, c.viewX, 1e-3);
        EXPECT_NEAR(topLeft.y, c.viewY, 1e-3);
        EXPECT_NEAR(bottomRight.x, c.viewX + c.viewWidth, 1e-3);
        EXPECT_NEAR(bottomRight.y, c.viewY + c.viewHeight, 1e-3);
        // The tolerance of one unit allows for the whole-pixel view: at 1920x1080 the centre gives
        // (960 - 566) * 746 / 787, about 373.5 instead of 373.
        const Vec2 centre = fit.toUnits(c.width / 2, c.height / 2);
        EXPECT_NEAR(centre.x, 373, 1);
        EXPECT_NEAR(centre.y, 512, 1);
        EXPECT_TRUE(fit.inView(c.width / 2, c.height / 2));
        // A bar on either axis is enough to put pixel (1, 1) outside the view, so it counts as
        // inside only when both offsets are below 1.
        EXPECT_EQ(fit.inView(1, 1), c.viewX < 1 && c.viewY < 1) << "a corner is a bar exactly when there are bars";
    }
}

// A tap on a bar reaches nothing; the same tap in the view reaches the game at its units.
TEST(InputTranslator, ATapOnALetterboxedBarReachesNothing) {
    gametest::BareRun run;
    std::vector<Vec2> began;
    auto listener = std::make_shared<eng::TouchListener>();
    listener->onBegan = [&began](const eng::Touch& t) {
        began.push_back(t.getLocation());
        return true;
    };
    run.layer().addTouchListener(listener);
    eng::sdl::InputTranslator input(eng::director());
    const ExactFit fit = ExactFit::letterboxed({746, 1024}, 1920, 1080);
    // Press and release reuse one event, so both carry the same button and position; then one
    // frame is run before the caller looks at `began`.
    const auto click = [&](int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        input.handle(event, fit);
        event.type = SDL_MOUSEBUTTONUP;
        input.handle(event, fit);
        run.harness.frames(1);
    };
    // The view covers x from 566 to 1353 here, so 100 and 1800 fall on either side of it.
    click(100, 540);    // the left bar
    click(1800, 540);   // the right bar
    EXPECT_TRUE(began.empty());
    // This click also shows that the listener does hear touches, without which the empty list
    // above would prove nothing.
    click(960, 540);   // the middle of the view
    ASSERT_EQ(began.size(), 1u);
    EXPECT_NEAR(began[0].x, 373, 1);
    EXPECT_NEAR(began[0].y, 512, 1);
}

TEST(GameKeys, OnlyTheBackKeysReachTheGame) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        EXPECT_EQ(eng::sdl::gameKeyFor(key), eng::KeyCode::Back) << SDL_GetKeyName(key);
    }
    // The function returns an empty optional for these, F11, Tab and Q among them, so they do not
    // turn into a game key.
    for (SDL_Keycode key : {SDLK_a, SDLK_q, SDLK_SPACE, SDLK_RETURN, SDLK_TAB, SDLK_F1, SDLK_F11, SDLK_MENU,
                            SDLK_DELETE, SDLK_LEFT, SDLK_LCTRL, SDLK_AC_HOME}) {
        EXPECT_FALSE(eng::sdl::gameKeyFor(key).has_value()) << SDL_GetKeyName(key);
    }
}

TEST(WindowSize, FitsTheDisplayAtTheDesignAspect) {
    // The expected sizes take 92 percent of the side that binds and derive the other from the
    // design's shape. For 1920x1050 that is 966 high and 966 * 746 / 1024, rounded to 704, wide;
    // for 600x1900 it is 552 wide and 758 high.
    struct Case {
        int usableW, usableH, w, h;
    };
    // Height binds on a landscape display, width on a narrow one.
    for (const Case& c : {Case{1920, 1050, 704, 966}, Case{600, 1900, 552, 758}, Case{1280, 1024, 686, 942}}) {
        int w = 0, h = 0;
        eng::sdl::SdlWindow::fitToDisplay({746, 1024}, c.usableW, c.usableH, w, h);
        EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
        EXPECT_LE(w, c.usableW);
        EXPECT_LE(h, c.usableH);
    }
}

// Some of the names carry a version or other words around the telling part, as in "llvmpipe (LLVM
// ...", so a comparison with the whole string would not do.
TEST(RendererChoice, RecognisesTheRasterisersThatRunOnTheCpu) {
    for (const char* s : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa swrast", "Software Rasterizer"}) {
        EXPECT_TRUE(eng::sdl::SdlWindow::isSoftwareRasterizer(s)) << s;
    }
    for (const char* s : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (radeonsi, navi23)",
                          "NVIDIA GeForce GTX 1080/PCIe/SSE2", ""}) {
        EXPECT_FALSE(eng::sdl::SdlWindow::isSoftwareRasterizer(s)) << s;
    }
}

TEST(RendererChoice, AMachineWithoutAGpuDeviceSkipsTheGlProbe) {
    // The temporary folder takes the place of /dev, so the answer does not depend on the hardware
    // of the machine running the test. Entries are added step by step, and the answer may change
    // only at the last one.
    desktop_test::TempFolder dev;
    EXPECT_FALSE(eng::sdl::SdlWindow::hasGpuDevice(dev.path()));
    std::filesystem::create_directory(dev.file("dri"));
    // The stream is a temporary that closes at the end of the statement, so the file is there
    // before the next check. A dri folder without a device entry must not count as a GPU.
    std::ofstream(dev.file("dri/by-path")).put('x');   // not a device name
    EXPECT_FALSE(eng::sdl::SdlWindow::hasGpuDevice(dev.path()));
    std::ofstream(dev.file("dri/renderD128")).put('x');
    EXPECT_TRUE(eng::sdl::SdlWindow::hasGpuDevice(dev.path()));

    // A fresh folder, so that renderD128 from above cannot give the answer: nvidia0 has to be
    // enough by itself, with no dri folder.
    desktop_test::TempFolder nvidia;
    std::ofstream(nvidia.file("nvidia0")).put('x');
    EXPECT_TRUE(eng::sdl::SdlWindow::hasGpuDevice(nvidia.path()));
}

}   // namespace
