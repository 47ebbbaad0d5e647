// The character selection: an animal becomes the Character and leads on, the overlap of two
// animals, the freeze after a tap, the two ways back with their ad, and the drifts' cycle.
#include <gtest/gtest.h>

#include "screens/animal_selection_screen.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "tests/game/screens/selection_run.h"

namespace {

using gametest::kTimeSlack;
using screentest::advanceTo;
using screentest::secondsUntil;
using screentest::tapOn;
using CharacterRun = screentest::ScreenRun<Animal_Selection_Screen>;

TEST(AnimalSelection, AnAnimalBecomesTheCharacterAndTheModesOpenHalfASecondLater) {
    ASSERT_RESOURCES("animal_selection_ite_5.png", "tap button.mp3");
    CharacterRun characters(shell::Screen::AnimalSelection);
    auto& [run, builtAt, screen] = characters;
    ASSERT_NE(screen, nullptr);
    advanceTo(run, builtAt, 0.2);   // taps are served from the build on
    const double tappedAt = run.harness.now();
    tapOn(run, *screen->animal(5));
    EXPECT_EQ(Which_Animation_Selected, 5);
    const eng::Node* burst = gametest::childShowing(*screen, "Bubble_Particle.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getLocalZOrder(), 50);
    run.harness.advance(0.6);
    EXPECT_NEAR(secondsUntil(run, "dispatch off", tappedAt), 0, kTimeSlack);
    EXPECT_NEAR(secondsUntil(run, R"(effect play "tap button.mp3")", tappedAt), 0, kTimeSlack);
    EXPECT_NEAR(secondsUntil(run, "scene Animal_Sub_Level_Selection_Screen round-fade 1", tappedAt), 0.5, kTimeSlack);
}

TEST(AnimalSelection, WhereTwoAnimalsOverlapTheLowerSlotAloneIsPicked) {
    ASSERT_RESOURCES("animal_selection_ite_3.png", "animal_selection_ite_4.png");
    CharacterRun characters(shell::Screen::AnimalSelection);
    auto& [run, builtAt, screen] = characters;
    ASSERT_NE(screen, nullptr);
    for (int slot : {3, 4}) {
        screen->animal(slot)->stopAllActions();
        screen->animal(slot)->setPosition(400, 400);
    }
    tapOn(run, *screen->animal(4));
    run.harness.advance(0.6);
    EXPECT_EQ(Which_Animation_Selected, 3);
    EXPECT_EQ(run.harness.countLines(R"(effect play "tap button.mp3")"), 1u);
    EXPECT_EQ(run.harness.countLines("scene Animal_Sub_Level_Selection_Screen"), 1u);
}

TEST(AnimalSelection, AfterAnAnimalTapTheBackKeyAndOtherTapsDoNothing) {
    ASSERT_RESOURCES("animal_selection_ite_1.png", "level_back.png");
    CharacterRun characters(shell::Screen::AnimalSelection);
    auto& [run, builtAt, screen] = characters;
    ASSERT_NE(screen, nullptr);
    advanceTo(run, builtAt, 3.2);
    tapOn(run, *screen->animal(1));
    tapOn(run, *screen->animal(9));
    tapOn(run, *screen->backButton());
    run.harness.back();
    run.harness.advance(0.6);
    EXPECT_EQ(Which_Animation_Selected, 1);
    EXPECT_EQ(run.harness.countLines("tap button.mp3"), 1u);
    EXPECT_EQ(run.harness.countLines("Other button.mp3"), 0u);
    EXPECT_EQ(run.host.count("showInterstitialAd"), 0u);
    EXPECT_EQ(run.harness.countLines("scene Level_Screen"), 0u);
}

// The back button waits 0.5 s for its press, then both ways ask for the ad and leave 0.1 s later
// without a transition; the key listens only from 3.0 s, and a second key asks for no second ad.
TEST(AnimalSelection, BackButtonAndBackKeyAskForTheAdAndReachTheCategoriesWithoutATransition) {
    ASSERT_RESOURCES("level_back.png", "Other button.mp3");
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        CharacterRun characters(shell::Screen::AnimalSelection);
        auto& [run, builtAt, screen] = characters;
        ASSERT_NE(screen, nullptr);
        advanceTo(run, builtAt, 2.9);
        run.harness.back();
        run.harness.frames(1);
        EXPECT_EQ(run.host.count("showInterstitialAd"), 0u) << "no back key before 3.0 s";

        advanceTo(run, builtAt, 3.5);
        const double pressedAt = run.harness.now();
        const double adAt = byKey ? 0.0 : 0.5;
        if (byKey) {
            run.harness.back();
            run.harness.frames(1);
            run.harness.back();
            run.harness.frames(1);
        } else {
            tapOn(run, *screen->backButton());
            EXPECT_NEAR(secondsUntil(run, R"(effect play "Other button.mp3")", pressedAt), 0, kTimeSlack);
            advanceTo(run, pressedAt, adAt - 0.05);
            EXPECT_EQ(run.host.count("showInterstitialAd"), 0u) << "the press animation first";
        }
        advanceTo(run, pressedAt, adAt + 0.05);
        EXPECT_EQ(run.host.count("showInterstitialAd"), 1u);
        run.harness.advance(0.2);
        EXPECT_EQ(run.host.count("showInterstitialAd"), 1u);
        EXPECT_EQ(run.harness.countLines("scene Level_Screen"), 1u);
        EXPECT_NEAR(secondsUntil(run, "scene Level_Screen none 0", pressedAt), adAt + 0.1, kTimeSlack);
        if (byKey) {
            EXPECT_NEAR(secondsUntil(run, "effect stopall", pressedAt), 0, kTimeSlack);
        }
    }
}

// Slot 2's legs take 1.0 s and the second of its six legs ends at home: it is home at 2 s, 8 s and
// 14 s, and away from it in between (at 5 s, the end of the fifth leg, 15 right and 25 up).
TEST(AnimalSelection, EachAnimalComesHomeOncePerCycleOfSixLegs) {
    ASSERT_RESOURCES("animal_selection_ite_2.png");
    CharacterRun characters(shell::Screen::AnimalSelection);
    auto& [run, builtAt, screen] = characters;
    ASSERT_NE(screen, nullptr);
    struct Look {
        double at;
        eng::Vec2 offset;
        float slack;   // a frame's travel on the legs around that moment
    };
    for (const Look& look :
         {Look{2, {0, 0}, 0.3f}, Look{5, {15, 25}, 1}, Look{8, {0, 0}, 0.3f}, Look{14, {0, 0}, 0.3f}}) {
        SCOPED_TRACE(look.at);
        advanceTo(run, builtAt, look.at);
        const eng::Vec2 expected = shell::designPoint(380 + look.offset.x, 697 + look.offset.y);
        EXPECT_NEAR(screen->animal(2)->getPosition().x, expected.x, look.slack);
        EXPECT_NEAR(screen->animal(2)->getPosition().y, expected.y, look.slack);
    }
}

}   // namespace
