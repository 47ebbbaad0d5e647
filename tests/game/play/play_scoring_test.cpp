// Scoring: the award streak and its flights, the level panels, the end of the game and the fault
// of a goal reached in the middle of level 9's last turn.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/animation_common_class.h"
#include "characters/character_views.h"
#include "engine/engine.h"
#include "play/score_screen.h"
#include "shell/metrics.h"
#include "tests/game/play/play_run.h"

namespace {

using gametest::kTimeSlack;
using gametest::timeOf;
using playtest::lastTimeOf;
using playtest::PlayRun;

// Completes the current turn and returns the time of its last correct tap.
double completeTurn(PlayRun& play) {
    // Read before tapping: the tap that completes a level already raises playLevel(), so reading
    // it afterwards would give the next level's count, for instance 2 instead of 1 on leaving
    // level 3.
    const int carriers = play::carriersPerTurn(play.scene->playLevel());
    EXPECT_TRUE(playtest::popCarriers(play, carriers));
    return lastTimeOf(play.run.harness, "bubble pop.mp3");
}

// The panel's label lies inside its board, clear of the rim, and keeps its centre at (395, 511):
// the face standing in for the display font is wider than the board was drawn for.
void expectLabelOnItsBoard(const PlayRun& play) {
    const eng::Rect label = play.scene->panelLabel()->getBoundingBox();
    const eng::Rect board = play.scene->panelBoard()->getBoundingBox();
    EXPECT_GE(label.minX(), board.minX());
    EXPECT_LE(label.maxX(), board.maxX());
    EXPECT_GE(label.minY(), board.minY());
    EXPECT_LE(label.maxY(), board.maxY());
    const eng::Vec2 centre = shell::designPoint(395, 511);
    EXPECT_NEAR(label.minX() + label.size.width / 2, centre.x, 0.5f);
    EXPECT_NEAR(label.minY() + label.size.height / 2, centre.y, 0.5f);
    // The celebrating sun stands in front of the board but never over the words.
    const std::vector<eng::Node*> drawn = play.scene->panelLabel()->getParent()->sortedChildren();
    const auto where = [&](const eng::Node* node) {
        return std::find(drawn.begin(), drawn.end(), node) - drawn.begin();
    };
    const auto characters = animView2.lock();
    ASSERT_NE(characters, nullptr);
    EXPECT_GT(where(characters.get()), where(play.scene->panelBoard()));
    EXPECT_GT(where(play.scene->panelLabel()), where(characters.get()));
}

// Quick turns in a row are worth 1, 2, 4 and 5, which add up to 1, 3, 7 and 12. The third turn
// also ends level 1, so waitForTurn has to sit through the panel before the fourth.
TEST(PlayScoring, FourQuickTurnsScoreOneTwoFourFiveAndTheScoreShowsWhenTheAwardArrives) {
    PlayRun play(6);
    ASSERT_NE(play.scene, nullptr);
    std::vector<int> scores;
    for (int turn = 0; turn < 4; ++turn) {
        ASSERT_TRUE(playtest::waitForTurn(play));
        const double tapped = completeTurn(play);
        // Aims at a fixed moment after the tap, whatever time has already passed since the pop.
        // The label must hold the old total at 1.75 s and the new one at 1.85 s, which pins the
        // award's arrival between the two.
        play.run.harness.advance(tapped + 1.75 - play.run.harness.now());
        EXPECT_EQ(play.scene->scoreValue()->getString(), std::to_string(scores.empty() ? 0 : scores.back()))
            << "not before the award's first flight has ended";
        play.run.harness.advance(0.1);
        scores.push_back(play.scene->score());
        EXPECT_EQ(play.scene->scoreValue()->getString(), std::to_string(scores.back()));
    }
    EXPECT_EQ(scores, (std::vector<int>{1, 3, 7, 12}));
    EXPECT_EQ(play.scene->awardLabel()->getString(), "+5");
}

// Awards are 1, 2, then 1 for the late turn and 2 for the one after it: 4 after three turns, 6
// after four. An unbroken streak would have given 7 and 12.
TEST(PlayScoring, ATurnCompletedPastItsLimitGivesOneAndTheStreakStartsAgain) {
    PlayRun play(6);
    ASSERT_NE(play.scene, nullptr);
    for (int turn = 0; turn < 2; ++turn) {
        ASSERT_TRUE(playtest::waitForTurn(play));
        completeTurn(play);
    }
    ASSERT_TRUE(playtest::waitForTurn(play));
    // Level 1's bubble asks for its picture 2.1 s into the turn; wait past the 10 s that follow,
    // then tap the part of the bubble still below the top edge (and above the think cloud).
    play.run.harness.advance(12.3);
    eng::Sprite& bubble = *play.scene->bubble(1);
    const eng::Rect box = bubble.getBoundingBox();
    // The tap lands at height 1010, so the bubble's lower edge has to be below that or the tap
    // would miss.
    ASSERT_LT(box.minY(), 1010) << "the bubble is still in sight";
    play.tapAt({box.origin.x + box.size.width / 2, 1010});
    ASSERT_EQ(bubble.getScaleX(), 0) << "popped";
    play.run.harness.advance(2.0);
    EXPECT_EQ(play.scene->score(), 1 + 2 + 1);
    ASSERT_TRUE(playtest::waitForTurn(play));
    completeTurn(play);
    play.run.harness.advance(2.0);
    EXPECT_EQ(play.scene->score(), 1 + 2 + 1 + 2);
}

TEST(PlayScoring, TheEndOfALevelShowsThePanelAndTheSunCelebratesUntilTheNextTurn) {
    PlayRun play(6);
    ASSERT_NE(play.scene, nullptr);
    double tapped = 0;
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(playtest::waitForTurn(play));
        tapped = completeTurn(play);
    }
    EXPECT_EQ(play.scene->playLevel(), 2);
    const auto characters = animView2.lock();
    ASSERT_NE(characters, nullptr);

    play.run.harness.advance(tapped + 2.25 - play.run.harness.now());
    EXPECT_GT(play.scene->panelBoard()->getPosition().x, 10000) << "not before 2.3 s";
    play.run.harness.advance(0.1);
    const eng::Size win = eng::director().getWinSize();
    EXPECT_EQ(play.scene->panelBoard()->getPosition(), (eng::Vec2{win.width / 2, win.height / 2}));
    EXPECT_EQ(play.scene->panelLabel()->getString(), "NEXT LEVEL");
    expectLabelOnItsBoard(play);
    EXPECT_NEAR(lastTimeOf(play.run.harness, R"(effect play "congratulations.mp3")") - tapped, 2.3, kTimeSlack);
    EXPECT_EQ(play.run.harness.countLines("YOU DID IT"), 0u);
    EXPECT_EQ(characters->getLocalZOrder(), 200000);
    EXPECT_FALSE(characters->animal()->isVisible());
    EXPECT_EQ(play.scene->flower(2)->file(), "flower1.png");

    play.run.harness.advance(tapped + 5.75 - play.run.harness.now());
    EXPECT_EQ(play.scene->panelBoard()->getPosition(), (eng::Vec2{win.width / 2, win.height / 2}))
        << "the panel stays 3.5 s";
    EXPECT_EQ(play.scene->flower(2)->file(), "flower1.png");
    play.run.harness.advance(0.1);
    EXPECT_GT(play.scene->panelBoard()->getPosition().x, 10000) << "the next turn moves it away";
    EXPECT_EQ(play.scene->flower(2)->file(), "flower2.png");
    EXPECT_EQ(characters->getLocalZOrder(), 1);
    EXPECT_TRUE(characters->animal()->isVisible());
}

TEST(PlayScoring, TheLastLevelStoresTheScoreAndTheFinalPanelLeadsToTheScoreScreen) {
    PlayRun play(9, 4);
    ASSERT_NE(play.scene, nullptr);
    ASSERT_TRUE(playtest::reachLevel(play, 10));
    const double tapped = lastTimeOf(play.run.harness, "bubble pop.mp3");
    play.run.harness.advance(tapped + 1.75 - play.run.harness.now());
    EXPECT_EQ(play.run.harness.countLines("store set"), 0u);
    play.run.harness.advance(0.1);
    EXPECT_EQ(eng::store().getInt("is9LvelScore00"), 127);
    EXPECT_EQ(eng::store().getInt("is9LvelScore01"), 4);

    play.run.harness.advance(0.6);
    EXPECT_EQ(play.scene->panelLabel()->getString(), "YOU DID IT!");
    expectLabelOnItsBoard(play);
    EXPECT_NEAR(lastTimeOf(play.run.harness, R"(effect play "YOU DID IT .mp3")") - tapped, 2.3, kTimeSlack);
    play.run.harness.advance(5.0);
    EXPECT_NEAR(lastTimeOf(play.run.harness, "scene Score_Screen round-fade 1") - tapped, 6.8, kTimeSlack);
    EXPECT_EQ(play.run.harness.countLines("store set int \"is9LvelScore00\""), 1u) << "entered once";
}

TEST(PlayScoring, LeavingDuringAPanelStoresNothingNew) {
    for (int level : {2, 10}) {
        SCOPED_TRACE("panel before level " + std::to_string(level));
        PlayRun play(3);
        ASSERT_NE(play.scene, nullptr);
        ASSERT_TRUE(playtest::reachLevel(play, level));
        ASSERT_TRUE(playtest::waitForPanel(play));
        // A baseline instead of zero, because by the time the final panel is up the score has
        // already been stored.
        const std::size_t stored = play.run.harness.countLines("store set");
        play.run.harness.back();
        // Long enough to catch an exit that was not cancelled: the final panel comes at 2.3 s and
        // the score screen would follow at 6.8 s, 4.5 s later.
        play.run.harness.advance(6.0);
        EXPECT_EQ(play.run.harness.countLines("store set"), stored);
        EXPECT_EQ(play.run.harness.countLines("scene Score_Screen"), 0u);
        EXPECT_EQ(playtest::runningScreen<view2_LetsPlay>(), nullptr) << "left for the mode selection";
    }
}

// Level 9's goal is nine correct taps, three a turn. Two taps of a turn that then times out stay
// counted, so the goal falls on the first tap of the fourth turn; that turn is never completed.
TEST(PlayScoring, AGoalReachedInTheMiddleOfTheLastTurnStillEndsTheGameWhenTheTurnTimesOut) {
    PlayRun play(8, 6);
    ASSERT_NE(play.scene, nullptr);
    ASSERT_TRUE(playtest::playUntilLevel(play, 9));
    ASSERT_TRUE(playtest::popCarriers(play, 2));
    const std::size_t turns = playtest::linesWith(play.run.harness, "think pop up.mp3").size();
    // One carrier is left untapped. Twenty seconds let the turn time out and exactly one new turn
    // begin; the "think pop up.mp3" lines serve as the count of turns.
    play.run.harness.advance(20.0);
    ASSERT_EQ(playtest::linesWith(play.run.harness, "think pop up.mp3").size(), turns + 1) << "timed out";
    for (int turn = 0; turn < 2; ++turn) {
        ASSERT_TRUE(playtest::popCarriers(play, 3));
        ASSERT_TRUE(playtest::waitForTurn(play));
    }
    // 2 + 3 + 3 = 8 taps are counted so far, so this is the ninth, and it raises the level with
    // two carriers of the turn still to pop.
    ASSERT_TRUE(playtest::popCarriers(play, 1));
    EXPECT_EQ(play.scene->playLevel(), 10);
    // Copied now, since the run below leaves the Play scene and play.scene is not to be read after
    // that.
    const int score = play.scene->score();
    const std::size_t turnsBefore = playtest::linesWith(play.run.harness, "think pop up.mp3").size();

    play.run.harness.advance(25.0);
    EXPECT_EQ(play.run.harness.countLines(R"(effect play "YOU DID IT .mp3")"), 1u);
    EXPECT_EQ(eng::store().getInt("is8LvelScore00"), score);
    EXPECT_EQ(eng::store().getInt("is8LvelScore01"), 6);
    EXPECT_EQ(play.run.harness.countLines("scene Score_Screen round-fade 1"), 1u);
    EXPECT_EQ(playtest::linesWith(play.run.harness, "think pop up.mp3").size(), turnsBefore) << "no turn at level 10";
}

}   // namespace
