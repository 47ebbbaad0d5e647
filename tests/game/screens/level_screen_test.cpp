// The category screen: what each slot stands for and says, the input windows, the freeze after a
// tap, the back button, the music switch and the clouds' fixed timings.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/random.h"
#include "screens/level_screen.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "tests/game/screens/selection_run.h"

namespace {

using gametest::kTimeSlack;
using screentest::advanceTo;
using screentest::secondsUntil;
using screentest::tapOn;
using LevelRun = screentest::ScreenRun<Level_Screen>;

// Each slot gets a run of its own, because the first category tap freezes the screen's input. The
// tap comes at 2.5 s, past the two seconds in which taps are ignored. What must happen at once is
// checked right after it, and what belongs to the leaving is checked 2.1 s later.
TEST(LevelScreen, EachSlotSetsItsCategorySpeaksItsNameAndOpensTheCharactersTwoSecondsLater) {
    ASSERT_RESOURCES("level_selection_item_1.png", "NUMBERS.mp3", "tap button.mp3");
    struct Slot {
        int slot, category;
        const char* voice;
    };
    // Slot and category follow no formula, so each pair is spelled out: slot 1 gives category 3,
    // slot 9 gives 10, and together the ten slots cover categories 1 to 10 once each. The space
    // before .mp3 in two of the voices is part of the name searched for in the log.
    const Slot slots[] = {
        {1, 3, "NUMBERS.mp3"},
        {2, 1, "UPPER CASE ALPHABETS .mp3"},
        {3, 2, "LOWER CASE ALPHABETS.mp3"},
        {4, 4, "COLORS .mp3"},
        {5, 8, "ANIMALS.mp3"},
        {6, 7, "FARM ANIMALS.mp3"},
        {7, 9, "FRUITS.mp3"},
        {8, 5, "SHAPES.mp3"},
        {9, 10, "VEGETABLES.mp3"},
        {10, 6, "TOYS.mp3"},
    };
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.slot);
        LevelRun level(shell::Screen::Level);
        auto& [run, builtAt, screen] = level;
        ASSERT_NE(screen, nullptr);
        advanceTo(run, builtAt, 2.5);
        const double tappedAt = run.harness.now();
        tapOn(run, *screen->categorySprite(s.slot));
        EXPECT_EQ(Which_Animation_Selected, s.slot);
        // The turn before ended with its own category in this global (3 after slot 1), so the 0
        // also depends on every new run starting with it cleared.
        EXPECT_EQ(which_Level, 0) << "the Category is set as the screen leaves";
        const eng::Node* burst = gametest::childShowing(*screen, "Bubble_Particle.plist");
        ASSERT_NE(burst, nullptr);
        // Where the picture was at the tap; it has bounced on by a frame since.
        EXPECT_EQ(burst->getPosition().x, screen->categorySprite(s.slot)->getPosition().x);
        // Only y gets a slack, since the bounce moves the picture up and down and leaves x alone.
        EXPECT_NEAR(burst->getPosition().y, screen->categorySprite(s.slot)->getPosition().y, 2);
        EXPECT_EQ(burst->getLocalZOrder(), 50);
        // Ends just past the change of scene at 2.0 s, which is when which_Level takes the
        // category.
        run.harness.advance(2.1);

        EXPECT_EQ(which_Level, s.category);
        EXPECT_EQ(run.harness.countLines(R"(effect play "tap button.mp3")"), 1u);
        // The quote before the name matters: without it slot 5's ANIMALS.mp3 would also be found
        // in a line playing FARM ANIMALS.mp3.
        ASSERT_EQ(run.harness.countLines("effect play \"" + std::string(s.voice) + "\""), 1u);
        EXPECT_NEAR(secondsUntil(run, s.voice, tappedAt), 0, kTimeSlack);
        EXPECT_NEAR(secondsUntil(run, "scene Animal_Selection_Screen round-fade 1", tappedAt), 2.0, kTimeSlack);
    }
}

// The early inputs come a tenth of a second before their windows open, and every trace they could
// leave is counted before the key that is meant to work is pressed.
TEST(LevelScreen, TapsWaitTwoSecondsAndTheBackKeyThree) {
    ASSERT_RESOURCES("level_selection_item_1.png");
    LevelRun level(shell::Screen::Level);
    auto& [run, builtAt, screen] = level;
    ASSERT_NE(screen, nullptr);
    advanceTo(run, builtAt, 1.9);
    tapOn(run, *screen->categorySprite(1));
    tapOn(run, *screen->backButton());
    advanceTo(run, builtAt, 2.9);
    run.harness.back();
    run.harness.frames(1);
    // Longer than the half second a served back button takes to leave, so a late change to the
    // title would be in the log by now. A served category tap would show sooner, by its sound and
    // by "dispatch off".
    run.harness.advance(0.6);
    EXPECT_EQ(run.harness.countLines("tap button.mp3"), 0u);
    EXPECT_EQ(run.harness.countLines("Other button.mp3"), 0u);
    EXPECT_EQ(run.harness.countLines("dispatch off"), 0u);
    EXPECT_EQ(run.harness.countLines("scene Main_Screen"), 0u);

    advanceTo(run, builtAt, 3.1);
    // Taken from the harness clock, so both times below count from the moment the key really goes
    // in.
    const double keyAt = run.harness.now();
    run.harness.back();
    run.harness.frames(1);
    EXPECT_NEAR(secondsUntil(run, "scene Main_Screen round-fade 1", keyAt), 0, kTimeSlack);
    EXPECT_NEAR(secondsUntil(run, "effect stopall", keyAt), 0, kTimeSlack);
}

TEST(LevelScreen, AfterOneCategoryTapNothingElseIsServed) {
    ASSERT_RESOURCES("level_selection_item_1.png", "level_back.png");
    LevelRun level(shell::Screen::Level);
    auto& [run, builtAt, screen] = level;
    ASSERT_NE(screen, nullptr);
    // Past the windows of both taps and back key, so only the freeze can be what holds back the
    // inputs after the first.
    advanceTo(run, builtAt, 3.5);
    tapOn(run, *screen->categorySprite(9));
    tapOn(run, *screen->categorySprite(10));
    tapOn(run, *screen->backButton());
    run.harness.back();
    // The first tap still has to finish its own two seconds and leave, exactly once.
    run.harness.advance(2.5);
    EXPECT_EQ(run.harness.countLines(R"(effect play "tap button.mp3")"), 1u);
    EXPECT_EQ(run.harness.countLines("TOYS.mp3"), 0u);
    EXPECT_EQ(run.harness.countLines("Other button.mp3"), 0u);
    EXPECT_EQ(run.harness.countLines("scene Main_Screen"), 0u);
    EXPECT_EQ(run.harness.countLines("scene Animal_Selection_Screen round-fade 1"), 1u);
    // Both globals must come from slot 9, whose category is 10. Had the tap on slot 10 been
    // served, they would read 6 and 10 instead.
    EXPECT_EQ(which_Level, 10);
    EXPECT_EQ(Which_Animation_Selected, 9);
}

TEST(LevelScreen, TheBackButtonFreezesInputAndReturnsToTheTitleHalfASecondLater) {
    ASSERT_RESOURCES("level_back.png", "Other button.mp3");
    LevelRun level(shell::Screen::Level);
    auto& [run, builtAt, screen] = level;
    ASSERT_NE(screen, nullptr);
    advanceTo(run, builtAt, 2.5);
    const double tappedAt = run.harness.now();
    tapOn(run, *screen->backButton());
    // Slot 1 would take a tap at this time if the back button had not frozen the input; the
    // missing "tap button.mp3" at the end shows that it did not.
    tapOn(run, *screen->categorySprite(1));
    run.harness.advance(0.6);
    EXPECT_NEAR(secondsUntil(run, "dispatch off", tappedAt), 0, kTimeSlack);
    EXPECT_NEAR(secondsUntil(run, R"(effect play "Other button.mp3")", tappedAt), 0, kTimeSlack);
    EXPECT_NEAR(secondsUntil(run, "scene Main_Screen round-fade 1", tappedAt), 0.5, kTimeSlack);
    EXPECT_EQ(run.harness.countLines("tap button.mp3"), 0u);
}

TEST(LevelScreen, MusicOnStartsTheScreensTuneAndMusicOffLeavesWhatPlays) {
    {
        // This run is kept in its own block so that it is gone before the second one sets up its
        // music. The order of the three lines counts: the old tune stops, the new one starts, then
        // its volume is set.
        LevelRun level(shell::Screen::Level);
        const std::vector<std::string> music = level.run.linesWith(" music ");
        ASSERT_EQ(music.size(), 3u);
        EXPECT_NE(music[0].find("music stop"), std::string::npos);
        EXPECT_NE(music[1].find(R"(music play "LEVEL SCREEN.mp3" loop=1)"), std::string::npos);
        EXPECT_NE(music[2].find("music volume 0.5"), std::string::npos);
    }
    // The lambda has to act before the screen is built, as the switch is read then. Its volume of
    // 0.25 differs from the 0.5 the screen would set, so an unwanted change could not go
    // unnoticed.
    LevelRun level(shell::Screen::Level, [] {
        isBackground_SoundOn = false;
        eng::audio().playBackgroundMusic("MAIN SCRREN.mp3", true);
        eng::audio().setBackgroundMusicVolume(0.25f);
    });
    auto& [run, builtAt, screen] = level;
    ASSERT_NE(screen, nullptr);
    run.harness.advance(4);
    EXPECT_EQ(run.linesWith(" music ").size(), 2u) << "only the two lines written before the screen";
    EXPECT_EQ(eng::audio().getBackgroundMusicVolume(), 0.25f);
}

// Every 11 s the sun idles anew and the turtle and the snail take the turn the draw picks (r mod 6):
// all but r = 0 replace what plays at once; r = 0 only queues behind it.
TEST(LevelScreen, EveryElevenSecondsTheAnimalsTakeTheDrawnTurn) {
    ASSERT_RESOURCES("Turtle_400.json", "snail.json", "sun.json");
    LevelRun level(shell::Screen::Level);
    auto& [run, builtAt, screen] = level;
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->turtle(), nullptr);
    ASSERT_NE(screen->snail(), nullptr);
    ASSERT_NE(screen->sun(), nullptr);
    struct Turn {
        std::uint32_t draw;
        const char* turtle;   // what plays on track 1 just after the turn
        const char* snail;
    };
    // Draws 6 to 11 give r = 0 to 5. The row for r = 0 has to stay first: that turn replaces
    // nothing, so it names what the two animals have been playing since before it, and after
    // another turn the names would differ.
    const Turn turns[] = {{6, "Tap2", "Idle"}, {7, "Idle_EB", "Idle_EB"}, {8, "Idle", "Idle"},
                          {9, "Tap1", "Tap1"}, {10, "Tap2", "Tap2"},      {11, "Tap1", "Tap1"}};
    int k = 0;
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.draw);
        ++k;   // the k-th turn comes 11·k s after the build
        advanceTo(run, builtAt, 11.0 * k - 0.5);
        // Put in half a second ahead, when the turn before has already made its draw, so each turn
        // meets its own number: for k = 1 it goes in at 10.5 s, is drawn at 11 s and the result is
        // read at 11.05 s.
        run.harness.injectRandom({turn.draw});
        advanceTo(run, builtAt, 11.0 * k + 0.05);
        // The sun does the same on every turn, whatever the draw. Its animation name starts with a
        // small letter, unlike those of the other two.
        EXPECT_EQ(screen->sun()->currentAnimation(1), "idle_EB");
        EXPECT_EQ(screen->turtle()->currentAnimation(1), turn.turtle);
        EXPECT_EQ(screen->snail()->currentAnimation(1), turn.snail);
    }
}

// A cloud is back at its return point after each pass and waits there for its delay: with the
// timings drawn once, it is there again at every multiple of one pass. The next visit draws anew.
TEST(LevelScreen, EachCloudKeepsTheTimingsDrawnAtTheBuild) {
    ASSERT_RESOURCES("Background_Cloud.png");
    LevelRun level(shell::Screen::Level);
    auto& [run, builtAt, screen] = level;
    ASSERT_NE(screen, nullptr);
    // Held by value, because these timings are compared again at the end, after the screen they
    // came from has been replaced.
    const kit::CloudDrifts drifts = screen->cloudDrifts();
    const kit::CloudDrift passes[2] = {drifts.first, drifts.second};
    const eng::Vec2 returnPoints[2] = {shell::designPoint(1200, 963), shell::designPoint(1000, 662)};

    struct Look {
        double at;
        int cloud, pass;
    };
    std::vector<Look> looks;
    for (int cloud = 0; cloud < 2; ++cloud) {
        const kit::CloudDrift& p = passes[cloud];
        // Each look falls in the middle of a wait, as far as possible from the flights on either
        // side. With a delay of 2 s and a flight of 20 s the looks would come at 23, 45 and 67 s.
        // Timings drawn anew for each pass would miss these moments.
        for (int pass = 1; pass <= 3; ++pass)
            looks.push_back({pass * (p.delay + p.seconds) + p.delay / 2, cloud, pass});
    }
    // The two clouds have passes of different length and the clock only runs forward, so their
    // looks are merged into one order of time.
    std::sort(looks.begin(), looks.end(), [](const Look& a, const Look& b) { return a.at < b.at; });
    for (const Look& look : looks) {
        SCOPED_TRACE(testing::Message() << "cloud " << look.cloud + 1 << ", after pass " << look.pass);
        advanceTo(run, builtAt, look.at);
        const eng::Vec2 seen = screen->cloud(look.cloud)->getPosition();
        EXPECT_NEAR(seen.x, returnPoints[look.cloud].x, 0.5);
        EXPECT_NEAR(seen.y, returnPoints[look.cloud].y, 0.5);
    }

    eng::director().replaceScene(shell::openScreen(shell::Screen::Level));
    run.harness.frames(2);
    Level_Screen* next = run.screen<Level_Screen>();
    ASSERT_NE(next, nullptr);
    // Makes sure the new screen is the one being read; the old one would only be compared with
    // itself.
    ASSERT_NE(next, screen);
    EXPECT_NE(next->cloudDrifts().first.delay, drifts.first.delay);
    EXPECT_NE(next->cloudDrifts().second.delay, drifts.second.delay);
}

}   // namespace
