// The real game on a screen where nothing moves (the settings screen after its transition): the
// engine keeps stepping but no frame is drawn or shown, the picture stays the one a whole drawing
// makes, and a window expose draws it again.
#include <gtest/gtest.h>

#include <fstream>

#include "desktop_test_support.h"
#include "engine/sdl/sdl_render.h"
#include "engine/sdl/sdl_session.h"
#include "engine/sdl/sdl_window.h"
#include "host/desktop/desktop_run.h"
#include "shell/globals.h"

namespace {

using desktop_test::Picture;
using desktop_test::ScopedEnv;
using desktop_test::TempFolder;

using desktop_test::readBack;
using desktop_test::resources;

TEST(StaticScreen, NothingIsDrawnWhileNothingMovesAndAnExposeDrawsAgain) {
    ASSERT_TRUE(std::ifstream(resources() + "/mainscreen_Play.png"))
        << "the game's resources are not built in " << resources();
    const desktop_test::PrivateWorld world;
    const TempFolder& temp = world.temp;
    shell::resetGlobals();
    // The settings button of the first title screen, then time for the round fade to end.
    std::ofstream(temp.file("walk")) << "advance 4\ntap 560 865\n";
    host::desktop::DesktopOptions options;
    options.resourceDir = resources();
    options.seed = 7;
    options.storePath = temp.file("settings.json");
    options.screenshotPath = temp.file("settings.png");
    options.scriptPath = temp.file("walk");
    options.at = 9;

    std::uint64_t runAt7 = 0, shownAt7 = 0, runAt8 = 0, shownAt8 = 0, shownAfterExpose = 0;
    bool exposed = false;
    std::unique_ptr<Picture> kept, redrawn;
    host::desktop::RunExtras extras;
    extras.hook = [&](eng::sdl::Session& s) {
        const double t = s.engine().director().gameTime();
        if (runAt7 == 0 && t >= 7) {
            runAt7 = s.framesRun();
            shownAt7 = s.render().framesShown();
        } else if (runAt8 == 0 && t >= 8) {
            runAt8 = s.framesRun();
            shownAt8 = s.render().framesShown();
            kept = readBack(s.window().renderer());
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_EXPOSED;
            e.window.windowID = SDL_GetWindowID(s.window().window());
            SDL_PushEvent(&e);
            exposed = true;
        } else if (exposed && shownAfterExpose == 0 && s.render().framesShown() > shownAt8) {
            shownAfterExpose = s.render().framesShown();
            redrawn = readBack(s.window().renderer());
        }
    };
    ASSERT_EQ(host::desktop::runDesktopGame(options, extras), 0);
    ASSERT_GT(runAt8, runAt7 + 50) << "the engine steps every frame";
    EXPECT_EQ(shownAt8, shownAt7) << "a second of a still screen shows no frame";
    EXPECT_EQ(shownAfterExpose, shownAt8 + 1) << "the expose draws the frame again";
    ASSERT_TRUE(kept && redrawn);
    int differing = 0;
    for (int y = 0; y < kept->height(); ++y) {
        for (int x = 0; x < kept->width(); ++x)
            differing += (kept->argb(x, y) & 0xffffff) != (redrawn->argb(x, y) & 0xffffff);
    }
    EXPECT_EQ(differing, 0) << "the frames not drawn left the picture a whole drawing makes";

    // The screenshot taken at the end, after more frames that were not drawn, is that picture too.
    Picture shot(options.screenshotPath);
    ASSERT_TRUE(shot.loaded());
    differing = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            differing += (shot.argb(x, y) & 0xffffff) != (redrawn->argb(x, y) & 0xffffff);
    }
    EXPECT_EQ(differing, 0);
}

}   // namespace
