// The score screen: what it shows, paging, the reset popup and leaving.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "play/score_screen.h"
#include "play/score_store.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "tests/game/play/play_run.h"
#include "tests/support/parent_gate_answer.h"
#include "tests/support/game_run.h"

namespace {

using gametest::BareRun;

// A score screen on the real assets, as the main screen (fromTitle) or the end of a game opens it.
struct ScoreRun {
    // The order matters: the globals and the seeded store must be in place before
    // Score_Screen::scene() builds the screen from them, and the frame after replaceScene lets the
    // new scene become the running one. If it does not, screen stays null, which the tests check
    // first.
    explicit ScoreRun(bool fromTitle, int category = 1, const std::function<void()>& seedStore = nullptr)
        : run(eng::headless::defaultResourceDir()) {
        game::registerScreens();
        isMainScreen = fromTitle;
        which_Level = category;
        if (seedStore) seedStore();
        eng::director().replaceScene(Score_Screen::scene());
        run.harness.frames(1);
        screen = playtest::runningScreen<Score_Screen>();
    }
    void tap(const eng::Node& node) {
        run.harness.tap(gametest::windowCenterOf(node));
        run.harness.frames(1);
    }
    // Joins picture and score into one string a cell, so a single comparison covers the whole
    // page: character 3 with 127 points reads "Ch3.png 127".
    std::vector<std::string> cells() const {
        std::vector<std::string> out;
        for (int j = 0; j < Score_Screen::kCellCount; ++j)
            out.push_back(screen->cellCharacter(j)->file() + " " + screen->cellScore(j)->getString());
        return out;
    }
    BareRun run;
    Score_Screen* screen = nullptr;
};

std::vector<std::string> emptyCells() { return std::vector<std::string>(Score_Screen::kCellCount, "Ch0.png 0"); }

// The key ends in the rank, counted from 0, and then 0 for the score or 1 for the character:
// seedEntry(4, 1, 50, 2) sets is4LvelScore10 to 50 and is4LvelScore11 to 2. These writes are
// logged as "store set" too, so tests that count writes must allow for them.
void seedEntry(int category, int rank, int score, int character) {
    const std::string prefix = "is" + std::to_string(category) + "LvelScore" + std::to_string(rank);
    eng::store().setInt(prefix + "0", score);
    eng::store().setInt(prefix + "1", character);
}

// The Category the page shows, read from the node tree: the one visible name and the icon.
void expectShowing(const ScoreRun& s, int category, const char* name) {
    EXPECT_EQ(s.screen->currentCategory(), category);
    EXPECT_EQ(s.screen->categoryIcon()->file(), "score_lvl" + std::to_string(category) + ".png");
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(s.screen->categoryName(c)->isVisible(), c == category) << c;
    EXPECT_EQ(s.screen->categoryName(category)->getString(), name);
}

TEST(ScoreScreen, ANeverWrittenStoreShowsNineEmptyCells) {
    ASSERT_RESOURCES("Ch0.png", "ScoreNxt.png");
    ScoreRun s(true);
    ASSERT_NE(s.screen, nullptr);
    EXPECT_EQ(s.cells(), emptyCells());
    EXPECT_EQ(s.run.harness.countLines("store set"), 0u);
}

TEST(ScoreScreen, PlaysItsOwnMusicOnlyWhenMusicIsOn) {
    for (bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "music on" : "music off");
        // The switch is set through seedStore because it must hold before the screen is built. The
        // effects are stopped in both cases, but the music is touched only when it is on.
        ScoreRun s(true, 1, [musicOn] { isBackground_SoundOn = musicOn; });
        ASSERT_NE(s.screen, nullptr);
        EXPECT_EQ(s.run.harness.countLines(R"(music play "LEVEL SCREEN.mp3" loop=1)"), musicOn ? 1u : 0u);
        EXPECT_EQ(s.run.harness.countLines("music stop"), musicOn ? 1u : 0u);
        EXPECT_EQ(s.run.harness.countLines("music volume 0.5"), musicOn ? 1u : 0u);
        EXPECT_TRUE(s.run.harness.hasLine("effect stopall"));
    }
}

TEST(ScoreScreen, StartsAtCategoryOneFromTheTitleAndAtThePlayedOneAfterAGame) {
    {
        // Category 7 is passed in so that the reset can be seen: coming from the title, the screen
        // must overwrite which_Level with 1.
        ScoreRun s(true, 7);
        ASSERT_NE(s.screen, nullptr);
        expectShowing(s, 1, "Uppercase Letters");
        EXPECT_EQ(which_Level, 1);
    }
    {
        ScoreRun s(false, 7, [] { seedEntry(7, 0, 127, 3); });
        ASSERT_NE(s.screen, nullptr);
        expectShowing(s, 7, "Farm Animals");
        std::vector<std::string> expected = emptyCells();
        expected[0] = "Ch3.png 127";
        EXPECT_EQ(s.cells(), expected);
    }
}

TEST(ScoreScreen, PagingWrapsBothWaysAndShowsEachTable) {
    // Starting at 10 puts both wraps next to each other: next leads from 10 to 1, previous back
    // from 1 to 10, and once more to 9.
    ScoreRun s(false, 10, [] {
        seedEntry(1, 0, 12, 5);
        seedEntry(9, 0, 40, 2);
        seedEntry(9, 1, 30, 8);
    });
    ASSERT_NE(s.screen, nullptr);
    const std::size_t seeded = s.run.harness.countLines("store set");
    s.tap(*s.screen->nextButton());
    expectShowing(s, 1, "Uppercase Letters");
    EXPECT_EQ(s.cells()[0], "Ch5.png 12");
    s.tap(*s.screen->previousButton());
    expectShowing(s, 10, "Vegetables");
    s.tap(*s.screen->previousButton());
    expectShowing(s, 9, "Fruits");
    EXPECT_EQ(s.cells()[1], "Ch8.png 30");
    EXPECT_EQ(s.run.harness.countLines(R"(effect play "tap button.mp3")"), 3u);
    EXPECT_EQ(s.run.harness.countLines("store set"), seeded) << "paging only reads";
}

TEST(ScoreScreen, ConfirmedResetClearsTheShownCategoryAndSurvivesPaging) {
    ScoreRun s(false, 4, [] {
        seedEntry(4, 0, 60, 1);
        seedEntry(4, 1, 50, 2);
        seedEntry(5, 0, 70, 3);
    });
    ASSERT_NE(s.screen, nullptr);
    const std::size_t seeded = s.run.harness.countLines("store set");
    EXPECT_EQ(s.screen->popup()->getScale(), 0);

    s.tap(*s.screen->resetButton());
    s.run.harness.advance(1.0);
    EXPECT_FLOAT_EQ(s.screen->popup()->getScale(), 1.0f);
    // The reset button settles at 0.74 of its design scale after a tap, not at its full size.
    EXPECT_NEAR(s.screen->resetButton()->getScaleX(), 0.74f * designScaleMean(), 1e-4) << "rests smaller";

    // The cross closes without a change; the tick clears.
    s.tap(*s.screen->cancelButton());
    EXPECT_EQ(s.screen->popup()->getScale(), 0);
    EXPECT_EQ(s.run.harness.countLines("store set"), seeded);
    s.tap(*s.screen->resetButton());
    s.run.harness.advance(1.0);
    // Remembers where the log stands, so that the count below leaves out the seeding, which wrote
    // to the same is4LvelScore keys.
    const std::size_t from = s.run.harness.lines().size();
    s.tap(*s.screen->confirmButton());
    // Nothing is cleared until a grown-up answers the gate; a wrong answer keeps everything.
    EXPECT_EQ(s.run.harness.countLines("store set"), seeded);
    // A wrong answer returns to the open popup, so the tick has to be tapped again to bring up a
    // new gate.
    ASSERT_TRUE(gametest::answerGateWrongly(s.run.harness, *s.screen));
    EXPECT_EQ(s.run.harness.countLines("store set"), seeded);
    EXPECT_FLOAT_EQ(s.screen->popup()->getScale(), 1.0f) << "the popup waits";
    s.tap(*s.screen->confirmButton());
    ASSERT_TRUE(gametest::answerGate(s.run.harness, *s.screen));
    EXPECT_EQ(s.screen->popup()->getScale(), 0);
    EXPECT_EQ(s.cells(), emptyCells());
    std::size_t writes = 0, flushes = 0;
    for (std::size_t i = from; i < s.run.harness.lines().size(); ++i) {
        writes += s.run.harness.lines()[i].find("store set int \"is4LvelScore") != std::string::npos;
        flushes += s.run.harness.lines()[i].find("store flush") != std::string::npos;
    }
    // A table has ten ranks of two values, one more rank than the nine cells show, which makes 20
    // writes, each followed by its own flush.
    EXPECT_EQ(writes, 20u);
    EXPECT_EQ(flushes, 20u);
    EXPECT_EQ(eng::store().getInt("is4LvelScore00"), 0);
    // The table held in memory must be cleared along with the store.
    EXPECT_EQ(ScoreLvl4, play::ScoreTable{});

    // Paging away and back loads the tables again, so old scores left behind in either place would
    // reappear. Category 5 must be untouched.
    s.tap(*s.screen->nextButton());
    EXPECT_EQ(s.cells()[0], "Ch3.png 70");
    s.tap(*s.screen->previousButton());
    EXPECT_EQ(s.cells(), emptyCells());
}

TEST(ScoreScreen, ThePageButtonsStayLiveUnderThePopupAndChooseWhatIsCleared) {
    ScoreRun s(false, 2, [] {
        seedEntry(2, 0, 20, 1);
        seedEntry(3, 0, 30, 1);
    });
    ASSERT_NE(s.screen, nullptr);
    s.tap(*s.screen->resetButton());
    s.run.harness.advance(0.4);   // still growing
    // The popup was opened over Category 2, but the page now moves to 3. Confirming clears the
    // Category shown at that moment, so 3 is emptied and 2 keeps its 20 points.
    s.tap(*s.screen->nextButton());
    EXPECT_EQ(s.screen->currentCategory(), 3);
    s.tap(*s.screen->confirmButton());
    ASSERT_TRUE(gametest::answerGate(s.run.harness, *s.screen));
    // Waits past the time the popup needs to grow, since a growth still running after the close
    // would bring its scale back up from 0.
    s.run.harness.advance(1.0);
    EXPECT_EQ(s.screen->popup()->getScale(), 0) << "closed at once, also while it was growing";
    EXPECT_EQ(eng::store().getInt("is3LvelScore00"), 0);
    EXPECT_EQ(eng::store().getInt("is2LvelScore00"), 20);
}

TEST(ScoreScreen, ADamagedTableShowsInOrderWithoutACrash) {
    // Sorted by score, the ten ranks hold 2147483647, 100, seven zeros and -5. The text at rank 5
    // reads as 0, and the characters 57 and -1, for which there is no picture, both show as
    // Ch0.png.
    ScoreRun s(false, 8, [] {
        seedEntry(8, 0, -5, 4);
        seedEntry(8, 2, 100, 57);
        seedEntry(8, 3, 2147483647, -1);
        eng::store().setText("is8LvelScore50", "x");
    });
    ASSERT_NE(s.screen, nullptr);
    std::vector<std::string> expected = emptyCells();
    expected[0] = "Ch0.png 2147483647";
    expected[1] = "Ch0.png 100";
    EXPECT_EQ(s.cells(), expected) << "-5 sorts to rank 9, which is never shown";
    EXPECT_TRUE(s.run.harness.hasLine("Character 57 shown as empty"));
}

TEST(ScoreScreen, LeavesForTheTitleByTheBackButtonAndByTheKeyOnlyAfterThreeSeconds) {
    {
        ScoreRun s(true);
        ASSERT_NE(s.screen, nullptr);
        s.run.harness.back();
        // The press made on opening must be dropped, not kept for later: at 2.8 s nothing has
        // happened, and it takes a new press at 3.1 s to leave.
        s.run.harness.advance(2.8);
        EXPECT_EQ(s.run.harness.countLines("scene Main_Screen"), 0u);
        s.run.harness.advance(0.3);
        s.run.harness.back();
        s.run.harness.frames(1);
        EXPECT_EQ(s.run.harness.countLines("scene Main_Screen round-fade 1"), 1u);
    }
    {
        ScoreRun s(true);
        ASSERT_NE(s.screen, nullptr);
        // The button, unlike the key, works from the first moment; the scene then changes 0.7 s
        // after its click.
        s.tap(*s.screen->backButton());
        const auto click = playtest::linesWith(s.run.harness, R"(effect play "Other button.mp3")");
        ASSERT_EQ(click.size(), 1u);
        const double tapped = gametest::timeOf(click[0]);
        s.run.harness.advance(1.0);
        const auto scene = playtest::linesWith(s.run.harness, "scene Main_Screen round-fade 1");
        ASSERT_EQ(scene.size(), 1u);
        EXPECT_NEAR(gametest::timeOf(scene[0]) - tapped, 0.7, gametest::kTimeSlack);
    }
}

}   // namespace
