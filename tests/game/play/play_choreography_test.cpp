// The bubbles of a turn: the level table as the scene plays it, late bubbles, and the time-out.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "shell/metrics.h"
#include "tests/game/play/play_run.h"

namespace {

using playtest::PlayRun;

std::set<int> carriers(const view2_LetsPlay& scene) {
    std::set<int> out;
    for (int n = 1; n <= play::kBubbleCount; ++n)
        if (scene.bubble(n)->getTag() == scene.targetItem()) out.insert(n);
    return out;
}

int bubblesSent(const view2_LetsPlay& scene) {
    int sent = 0;
    for (int n = 1; n <= play::kBubbleCount; ++n) {
        const bool flying = scene.bubble(n)->getNumberOfRunningActions() > 0;
        if (flying && sent == n - 1) sent = n;
        if (flying) {
            EXPECT_EQ(sent, n) << "bubble " << n << " flies but an earlier one does not";
        }
    }
    return sent;
}

// The times of the turns' starts: the think cloud's pop-up sound comes 1.0 s into every turn.
std::vector<double> turnStarts(const PlayRun& play) {
    std::vector<double> out;
    for (const std::string& line : playtest::linesWith(play.run.harness, R"(effect play "think pop up.mp3")"))
        out.push_back(gametest::timeOf(line) - 1.0);
    return out;
}

// Sends the level's bubbles out again with the carrier set that the random value `r` picks; the
// returned function runs until a time counted from that moment.
std::function<void(double)> resendWithCarriers(PlayRun& play, std::uint32_t r) {
    for (int n = 1; n <= play::kBubbleCount; ++n) play.scene->bubble(n)->setTag(0);
    play.run.harness.injectRandom({r});
    play.scene->comeOutBubble();
    const double sent = play.run.harness.now();
    return [&play, sent](double seconds) { play.run.harness.advance(sent + seconds - play.run.harness.now()); };
}

TEST(PlayChoreography, EveryLevelSendsItsBubblesWithItsCarrierSetsAndGoal) {
    struct Level {
        int used, goal;
        std::vector<std::set<int>> sets;
    };
    const std::vector<Level> table = {
        {1, 3, {{1}}},
        {2, 3, {{1}, {2}}},
        {3, 3, {{1}, {2}, {3}}},
        {3, 6, {{1, 2}, {2, 3}, {1, 3}}},
        {4, 3, {{1}, {2}, {3}, {4}}},
        {4, 6, {{1, 3}, {2, 3}, {1, 4}, {3, 4}}},
        {5, 6, {{1, 2}, {2, 3}, {1, 3}, {1, 4}, {3, 5}}},
        {6, 6, {{2, 4}, {3, 5}, {1, 6}, {2, 3}}},
        {6, 9, {{1, 3, 5}, {1, 2, 3}, {1, 2, 4}, {3, 4, 6}, {1, 4, 5}, {2, 5, 6}}},
    };
    PlayRun play(7);
    ASSERT_NE(play.scene, nullptr);
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(playtest::playUntilLevel(play, level));
        const Level& expected = table[static_cast<std::size_t>(level - 1)];
        for (std::size_t choice = 0; choice < expected.sets.size(); ++choice) {
            SCOPED_TRACE("choice " + std::to_string(choice));
            for (int n = 1; n <= play::kBubbleCount; ++n) play.scene->bubble(n)->setTag(0);
            // r is taken mod the number of sets.
            if (expected.sets.size() > 1)
                play.run.harness.injectRandom({static_cast<std::uint32_t>(choice + expected.sets.size() * 7)});
            play.scene->comeOutBubble();
            EXPECT_EQ(carriers(*play.scene), expected.sets[choice]);
            EXPECT_EQ(bubblesSent(*play.scene), expected.used);
            EXPECT_EQ(play.scene->levelGoal(), expected.goal);
        }
    }
}

TEST(PlayChoreography, AtLevelFiveTheLateCarrierComesOutThreeSecondsAfterTheOthers) {
    PlayRun play(7);
    ASSERT_NE(play.scene, nullptr);
    ASSERT_TRUE(playtest::playUntilLevel(play, 5));
    const auto at = resendWithCarriers(play, 3);
    ASSERT_EQ(carriers(*play.scene), (std::set<int>{4}));
    at(2.9);
    EXPECT_TRUE(play.scene->bubble(1)->isVisible());
    EXPECT_FALSE(play.scene->bubble(4)->isVisible());
    at(3.1);
    EXPECT_TRUE(play.scene->bubble(4)->isVisible());
    EXPECT_EQ(gametest::windowPointOf(*play.scene->bubble(4)), shell::designPoint(262, 319)) << "path A's start";
    at(4.2);
    EXPECT_FALSE(play.scene->bubblePicture(4)->isVisible());
    at(4.4);
    EXPECT_TRUE(play.scene->bubblePicture(4)->isVisible());
}

// A late bubble's picture timer outlives a turn completed before it fires. Were it left pending,
// it would show that picture 0.4 s into the next turn inside a bubble that is still waiting to
// come out, and a tap at the hidden bubble would count when it carries the Item.
TEST(PlayChoreography, ALatePictureOfACompletedTurnDoesNotShowInTheNextTurn) {
    PlayRun play(7);
    ASSERT_NE(play.scene, nullptr);
    ASSERT_TRUE(playtest::playUntilLevel(play, 5));
    const auto at = resendWithCarriers(play, 2);
    ASSERT_EQ(carriers(*play.scene), (std::set<int>{3}));

    at(1.6);   // picture 3 shows 1.45 s in; picture 4 waits for 4.3 s
    ASSERT_TRUE(play.scene->bubblePicture(3)->isVisible());
    const std::size_t popped = play.run.harness.countLines("bubble pop.mp3");
    play.tap(*play.scene->bubble(3));
    ASSERT_EQ(play.run.harness.countLines("bubble pop.mp3"), popped + 1) << "the turn is complete";

    at(4.4);   // the next turn started at 3.9 s; its bubble 4 comes out at 6.9 s
    ASSERT_TRUE(play.scene->isScheduled(view2_LetsPlay::kPromptTimer)) << "the next turn is running";
    EXPECT_FALSE(play.scene->bubble(4)->isVisible());
    EXPECT_FALSE(play.scene->bubblePicture(4)->isVisible());
}

TEST(PlayChoreography, ATurnTimesOutFourteenSecondsAfterThePicturesAndLateBubblesReArmOnlyAtEightAndNine) {
    struct Case {
        int level;
        double turnLength;   // from the turn's start to the next one's
    };
    PlayRun play(8);
    ASSERT_NE(play.scene, nullptr);
    for (const Case& c : {Case{1, 16.1}, Case{5, 15.35}, Case{7, 15.35}, Case{8, 18.35}, Case{9, 18.35}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        ASSERT_TRUE(playtest::playUntilLevel(play, c.level));
        play.run.harness.advance(1.1);
        ASSERT_FALSE(turnStarts(play).empty());
        const double start = turnStarts(play).back();
        if (c.level == 1) {
            // The streak falls back 12.1 s into the turn.
            play.run.harness.advance(start + 12.05 - play.run.harness.now());
            EXPECT_TRUE(play.scene->isScheduled(view2_LetsPlay::kStreakTimer));
            play.run.harness.advance(0.1);
            EXPECT_FALSE(play.scene->isScheduled(view2_LetsPlay::kStreakTimer));
        }
        play.run.harness.advance(start + c.turnLength + 1.2 - play.run.harness.now());
        ASSERT_GE(turnStarts(play).size(), 2u);
        EXPECT_NEAR(turnStarts(play).back() - start, c.turnLength, gametest::kTimeSlack);
        EXPECT_EQ(play.scene->playLevel(), c.level) << "a timed-out turn does not count";
    }
}

TEST(PlayChoreography, PastTheLastLevelNoBubbleComesOutAndNoTimeOutIsArmed) {
    PlayRun play(5);
    ASSERT_NE(play.scene, nullptr);
    ASSERT_TRUE(playtest::reachLevel(play, 10));
    ASSERT_TRUE(playtest::waitForPanel(play));
    play.scene->comeOutBubble();
    EXPECT_EQ(bubblesSent(*play.scene), 0);
    EXPECT_FALSE(play.scene->isScheduled(view2_LetsPlay::kStreakTimer));
    EXPECT_FALSE(play.scene->isScheduled(view2_LetsPlay::kTurnTimer));
}

}   // namespace
