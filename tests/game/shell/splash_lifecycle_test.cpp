// The splash's one second and its deafness to input; background and foreground.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "shell/splash_screen.h"
#include "tests/support/game_run.h"

namespace {

using gametest::GameRun;

TEST(Splash, ShowsForOneSecondThenTheMainScreenWithoutTransition) {
    // Also with a resource folder that lacks "Splash.png": the switch happens all the same.
    const std::string empty = testing::TempDir() + "tumbleroot_no_resources";
    std::filesystem::create_directories(empty);
    for (const std::string& resources : {std::string(), empty}) {
        SCOPED_TRACE(resources.empty() ? "default resources" : "no resources");
        GameRun run(gametest::withResources(resources));
        run.harness.frames(1);
        ASSERT_NE(run.screen<SplashScreen>(), nullptr);
        const eng::Node& layer = *run.screen<SplashScreen>();
        ASSERT_EQ(layer.getChildren().size(), 1u);
        const eng::Node& picture = *layer.getChildren()[0];
        EXPECT_EQ(picture.getPosition(), (eng::Vec2{373, 512}));
        EXPECT_NEAR(picture.getScaleX(), 0.97135f, 1e-5);
        EXPECT_FLOAT_EQ(picture.getScaleY(), 1.0f);

        run.harness.advance(1.5 - 1.0 / 60);
        const auto splash = run.linesWith("scene SplashScreen");
        const auto main = run.linesWith("scene Main_Screen");
        ASSERT_EQ(splash.size(), 1u);
        ASSERT_EQ(main.size(), 1u);
        EXPECT_EQ(splash[0], "0.000 scene SplashScreen none 0");
        EXPECT_EQ(main[0], "1.000 scene Main_Screen none 0");
    }
}

TEST(Splash, TapsAndKeysDuringTheSplashChangeNothing) {
    std::vector<std::string> quiet;
    {
        GameRun run;
        run.harness.advance(1.2);
        quiet = run.harness.lines();
    }
    GameRun run;
    for (int i = 0; i < 9; ++i) {
        run.harness.tap({373, 512});
        run.harness.tap({static_cast<float>(80 * i), static_cast<float>(110 * i)});
        run.harness.back();
        run.harness.advance(0.1);
    }
    run.harness.advance(1.2 - 0.9);
    EXPECT_EQ(run.harness.lines(), quiet);
}

// Background mutes both volumes; foreground brings back exactly the ones whose switch is on, so a
// child who muted music or effects does not get them back by switching apps, at the volume they
// had (the title's music plays at 0.5, and must not come back louder). Twice, so a second round
// trip behaves as the first.
TEST(Lifecycle, BackgroundMutesAndForegroundRestoresOnlyTheSwitchedOnVolumes) {
    struct Case {
        bool music, effects;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", effects " + (c.effects ? "on" : "off"));
        GameRun run;
        isBackground_SoundOn = c.music;
        isEffect_SoundOn = c.effects;
        run.harness.advance(1.5);
        const float musicBefore = run.harness.audio().getBackgroundMusicVolume();
        EXPECT_EQ(musicBefore, c.music ? 0.5f : 0.0f);
        run.harness.audio().setEffectsVolume(0.75f);
        for (int cycle = 0; cycle < 2; ++cycle) {
            SCOPED_TRACE(cycle);
            run.harness.clearLines();
            run.harness.background();
            EXPECT_TRUE(eng::director().isPaused());
            EXPECT_FALSE(eng::store().getBool("isResumeOnLangChange"));
            EXPECT_EQ(run.harness.audio().getEffectsVolume(), 0.0f);
            EXPECT_EQ(run.harness.audio().getBackgroundMusicVolume(), 0.0f);
            EXPECT_EQ(run.linesWith("effect pauseall").size(), 1u);
            EXPECT_EQ(run.linesWith("music pause").size(), 0u);   // muted, not paused

            run.harness.advance(0.5);
            run.harness.foreground();
            EXPECT_FALSE(eng::director().isPaused());
            EXPECT_TRUE(eng::store().getBool("isResumeOnLangChange"));
            EXPECT_EQ(run.harness.audio().getBackgroundMusicVolume(), c.music ? musicBefore : 0.0f);
            EXPECT_EQ(run.harness.audio().getEffectsVolume(), c.effects ? 0.75f : 0.0f);
            EXPECT_EQ(run.linesWith("effect resumeall").size(), 1u);
            EXPECT_EQ(run.linesWith("store flush").size(), 2u);
        }
    }
}

}   // namespace
