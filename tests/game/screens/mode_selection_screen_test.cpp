// The mode selection: each bubble's voice, wait and scene (Count for the numbers), the scene kind
// and the hidden, quiet suns, the ways back, and the mode scenes' own way back.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/animation_common_class.h"
#include "characters/character_views.h"
#include "screens/animal_sub_level_selection_screen.h"
#include "shell/globals.h"
#include "tests/game/screens/selection_run.h"

namespace {

using gametest::kTimeSlack;
using screentest::advanceTo;
using screentest::secondsUntil;
using screentest::tapOn;
using Modes = Animal_Sub_Level_Selection_Screen;
using ModeRun = screentest::ScreenRun<Modes>;

TEST(ModeSelection, EachBubbleSpeaksItsModeAndOpensItsSceneAfterItsWait) {
    ASSERT_RESOURCES("animal_sele_babble.png", "LEARNING TIME .mp3", "PLAYING TIME.mp3", "BUBBLE POPING TIME .mp3");
    struct Case {
        Modes::Mode mode;
        int category;
        const char* voice;
        double wait;
        const char* scene;
    };
    const Case cases[] = {
        {Modes::Learn, 3, "LEARNING TIME .mp3", 1.0, "scene view1_count round-fade 1"},
        {Modes::Learn, 9, "LEARNING TIME .mp3", 1.0, "scene view1 round-fade 1"},
        {Modes::Play, 3, "PLAYING TIME.mp3", 1.0, "scene view2_LetsPlay round-fade 1"},
        {Modes::Pop, 1, "BUBBLE POPING TIME .mp3", 2.0, "scene Bubble_Pop round-fade 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ModeRun modes(shell::Screen::ModeSelection, [&] { which_Level = c.category; });
        auto& [run, builtAt, screen] = modes;
        ASSERT_NE(screen, nullptr);
        advanceTo(run, builtAt, 0.5);
        const double tappedAt = run.harness.now();
        tapOn(run, *screen->bubble(c.mode));
        tapOn(run, *screen->bubble(Modes::Pop));   // ignored: input is frozen
        run.harness.advance(2.2);
        EXPECT_NEAR(secondsUntil(run, "dispatch off", tappedAt), 0, kTimeSlack);
        EXPECT_NEAR(secondsUntil(run, R"(effect play "tap button.mp3")", tappedAt), 0, kTimeSlack);
        EXPECT_NEAR(secondsUntil(run, "effect play \"" + std::string(c.voice) + "\"", tappedAt), 0, kTimeSlack);
        EXPECT_EQ(run.harness.countLines("tap button.mp3"), 1u);
        EXPECT_EQ(screentest::linesSince(run, " scene ", tappedAt).size(), 1u) << "one scene change only";
        EXPECT_NEAR(secondsUntil(run, c.scene, tappedAt), c.wait, kTimeSlack);
    }
}

// VIEW_NO is 0 whatever scene came before, so the character layer built by this screen never
// schedules a sun gesture; the screen hides both suns.
TEST(ModeSelection, TheSunsAreHiddenAndNeverGesture) {
    ASSERT_RESOURCES("sun.json", "Giraff.json");
    ModeRun modes(shell::Screen::ModeSelection, [] {
        VIEW_NO = 2;
        Which_Animation_Selected = 1;
    });
    auto& [run, builtAt, screen] = modes;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(VIEW_NO, 0);
    Animation_Common_Class* characters = screen->characters();
    ASSERT_NE(characters, nullptr);
    EXPECT_EQ(anim_subLevel.lock().get(), characters);
    ASSERT_NE(characters->sun(), nullptr);
    ASSERT_NE(characters->secondSun(), nullptr);
    EXPECT_FALSE(characters->sun()->isVisible());
    EXPECT_FALSE(characters->secondSun()->isVisible());
    EXPECT_FALSE(characters->isScheduled(Animation_Common_Class::kSunGestureTimer));
    run.harness.advance(45);
    EXPECT_EQ(run.harness.countLines("Sun shake sound.mp3"), 0u);
    EXPECT_EQ(run.harness.countLines("Sun headphone.mp3"), 0u);
    EXPECT_EQ(characters->sun()->currentAnimation(1), "idle");
}

// Every 10 s the owl, the horse and the bee play the run their column gives for the draw (r mod 3),
// each from its start; what follows a run's looping entry is nothing.
TEST(ModeSelection, EveryTenSecondsTheAnimalsPlayTheRunOfTheDraw) {
    ASSERT_RESOURCES("owl.json", "horse.json", "Bee.json");
    using Runs = std::vector<std::vector<std::string>>;   // owl, horse, bee: the animations in turn
    const Runs byDraw[3] = {
        {{"Idle_EB", "Tap1", "Idle"}, {"Idle_EB", "LookAround"}, {"Idle_EB", "Tap"}},
        {{"Idle_EB", "Idle"}, {"Idle_EB", "Idle"}, {"Idle_EB", "Tap", "Idle"}},
        {{"Idle_EB", "Tap2", "Idle"}, {"Idle_EB", "Neigh", "Idle"}, {"Idle_EB", "Idle"}},
    };
    for (std::uint32_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        ModeRun modes(shell::Screen::ModeSelection);
        auto& [run, builtAt, screen] = modes;
        ASSERT_NE(screen, nullptr);
        const Modes::Mode order[] = {Modes::Learn, Modes::Play, Modes::Pop};
        for (Modes::Mode mode : order) ASSERT_NE(screen->animal(mode), nullptr);
        advanceTo(run, builtAt, 9.5);
        // The character layer draws at the same moment: both draws give the same r.
        run.harness.injectRandom({r + 3, r + 3});
        advanceTo(run, builtAt, 10.0);
        run.harness.frames(1);

        Runs seen(3);
        for (int frame = 0; frame < 6 * 60; ++frame) {
            for (std::size_t i = 0; i < 3; ++i) {
                const std::string now = screen->animal(order[i])->currentAnimation(1);
                if (seen[i].empty() || seen[i].back() != now) seen[i].push_back(now);
            }
            run.harness.frames(1);
        }
        EXPECT_EQ(seen, byDraw[r]);
    }
}

TEST(ModeSelection, BackButtonAndBackKeyReturnToTheCharacters) {
    ASSERT_RESOURCES("level_back.png", "Other button.mp3");
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        ModeRun modes(shell::Screen::ModeSelection);
        auto& [run, builtAt, screen] = modes;
        ASSERT_NE(screen, nullptr);
        advanceTo(run, builtAt, 2.9);
        run.harness.back();
        run.harness.frames(1);
        EXPECT_EQ(run.harness.countLines("scene Animal_Selection_Screen"), 0u) << "no back key before 3.0 s";

        advanceTo(run, builtAt, 3.2);
        const double pressedAt = run.harness.now();
        if (byKey) {
            run.harness.back();
            run.harness.frames(1);
        } else {
            tapOn(run, *screen->backButton());
        }
        run.harness.advance(0.6);
        EXPECT_EQ(run.harness.countLines("scene Animal_Selection_Screen"), 1u);
        EXPECT_NEAR(secondsUntil(run, "scene Animal_Selection_Screen round-fade 1", pressedAt), byKey ? 0 : 0.5,
                    kTimeSlack);
        if (byKey) {
            EXPECT_NEAR(secondsUntil(run, "effect stopall", pressedAt), 0, kTimeSlack);
        }
    }
}

// Each mode scene the bubbles open carries its class name and its back key returns to the mode
// selection, from 3.0 s on.
TEST(ModeSelection, EachModeSceneGoesBackToTheModeSelection) {
    struct Case {
        shell::Screen screen;
        const char* name;
    };
    for (const Case& c : {Case{shell::Screen::Learn, "view1"}, Case{shell::Screen::Count, "view1_count"},
                          Case{shell::Screen::Play, "view2_LetsPlay"}, Case{shell::Screen::Pop, "Bubble_Pop"}}) {
        SCOPED_TRACE(c.name);
        gametest::GameRun run;
        eng::director().replaceScene(shell::openScreen(c.screen));
        run.harness.frames(1);
        EXPECT_EQ(run.harness.countLines(std::string("scene ") + c.name + " none 0"), 1u);
        run.harness.advance(2.9);
        run.harness.back();
        run.harness.frames(1);
        EXPECT_EQ(run.harness.countLines("scene Animal_Sub_Level_Selection_Screen"), 0u);
        run.harness.advance(0.2);
        run.harness.back();
        run.harness.frames(1);
        EXPECT_EQ(run.harness.countLines("scene Animal_Sub_Level_Selection_Screen round-fade 1"), 1u);
    }
}

}   // namespace
