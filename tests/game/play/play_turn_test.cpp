// A Play turn: its set-up, the request, the hints, and the taps on the cloud and the bubbles.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/animation_common_class.h"
#include "kit/back_key.h"
#include "characters/character_views.h"
#include "content/catalogue.h"
#include "engine/engine.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "tests/game/play/play_run.h"

namespace {

using gametest::kTimeSlack;
using gametest::timeOf;
using playtest::lastTimeOf;
using playtest::PlayRun;

// The first bubble that carries the asked-for Item (number 1 … 6), 0 when none does.
int carrierNumber(const view2_LetsPlay& scene, int skip = 0) {
    // Passing a first result as skip finds a second carrier. A target of 0 matches nothing, so
    // bubbles tagged 0 are not taken for carriers while no Item is set.
    for (int n = 1; n <= play::kBubbleCount; ++n)
        if (n != skip && scene.bubble(n)->getTag() == scene.targetItem() && scene.targetItem() != 0) return n;
    return 0;
}
// Gives the first bubble among 1 … used whose tag differs from the target, or 0 when all of them
// carry it. The caller passes how many bubbles its level brings out, 2 at level 2 and 3 at level
// 4, so that one not in play is not picked.
int otherNumber(const view2_LetsPlay& scene, int used) {
    for (int n = 1; n <= used; ++n)
        if (scene.bubble(n)->getTag() != scene.targetItem()) return n;
    return 0;
}

// Times count from builtAt. The turn starts at 0.5 s, so the request 0.2 s into it falls at 0.7 s
// and the cloud's sound 1.0 s into it at 1.5 s.
TEST(PlayTurn, TheFirstTurnStartsHalfASecondAfterTheBuildAndAsksForTheItem) {
    ASSERT_RESOURCES("Bubbles.png", "sndview2_level4_1.mp3");
    PlayRun play(4);
    ASSERT_NE(play.scene, nullptr);
    EXPECT_EQ(VIEW_NO, 2);
    EXPECT_EQ(play.scene->playLevel(), 1);
    // flower2.png marks a level already entered and flower1.png one still ahead, so at level 1
    // flower 9 must show the latter.
    EXPECT_EQ(play.scene->flower(1)->file(), "flower2.png");
    EXPECT_EQ(play.scene->flower(9)->file(), "flower1.png");
    EXPECT_EQ(play.scene->scoreValue()->getString(), "0");
    // Bubble 1 shows its picture 2.1 s into the turn, 2.6 s after the build, so at 3.0 s the whole
    // set-up can be checked at once.
    play.advanceTo(3.0);

    const int item = play.scene->targetItem();
    ASSERT_GE(item, 1);
    const std::string request = "sndview2_level4_" + std::to_string(item) + ".mp3";
    EXPECT_NEAR(lastTimeOf(play.run.harness, request) - play.builtAt, 0.7, kTimeSlack);
    EXPECT_NEAR(lastTimeOf(play.run.harness, "think pop up.mp3") - play.builtAt, 1.5, kTimeSlack);
    EXPECT_EQ(play.scene->cloudPicture()->file(), "view1_alpha4_" + std::to_string(item) + ".png");
    EXPECT_FLOAT_EQ(play.scene->cloudPicture()->getScaleX(), 0.6f * designScaleX());
    EXPECT_FLOAT_EQ(play.scene->backdrop().thinkCloud()->getScaleY(), designScaleY());
    // One carrier a turn and a goal of three correct taps make level 1 last three turns.
    EXPECT_EQ(play.scene->levelGoal(), 3);
    EXPECT_EQ(play.scene->bubble(1)->getTag(), item);
    EXPECT_TRUE(play.scene->bubblePicture(1)->isVisible());
    EXPECT_EQ(play.scene->bubblePicture(1)->file(), play.scene->cloudPicture()->file());
    for (int n = 2; n <= play::kBubbleCount; ++n) EXPECT_FALSE(play.scene->bubble(n)->isVisible()) << n;
}

TEST(PlayTurn, WithHintsOffLettersShowNothingButTheCloudStillReplaysTheName) {
    PlayRun play(1, 2, [] { is_Hint_On = false; });
    ASSERT_NE(play.scene, nullptr);
    play.advanceTo(2.0);
    eng::Sprite* cloud = play.scene->backdrop().thinkCloud();
    // An opacity of 0 hides the cloud, yet it stays in place and the taps below must still be
    // served.
    EXPECT_EQ(cloud->getOpacity(), 0);
    EXPECT_FALSE(play.scene->cloudPicture()->isVisible());
    EXPECT_EQ(play.scene->nameLabel()->getString(), "");

    const std::string name = "sndview2_level1_" + std::to_string(play.scene->targetItem()) + ".mp3";
    // The request at the turn's start has already logged this name, so the taps are measured
    // against a count taken now.
    const std::size_t before = play.run.harness.countLines(name);
    play.tap(*cloud);
    EXPECT_EQ(play.run.harness.countLines(name), before + 1);
    play.tap(*cloud);   // within the 2.0 s lock of the letters
    EXPECT_EQ(play.run.harness.countLines(name), before + 1);
    play.run.harness.advance(2.0);
    play.tap(*cloud);
    EXPECT_EQ(play.run.harness.countLines(name), before + 2);
}

TEST(PlayTurn, ACloudTapReplaysTheNameAndLocksTheCloudTwoSecondsForLettersOneOtherwise) {
    struct Case {
        int category;
        double lock;
        const char* request;
    };
    // Category 2 speaks from the same level1 files as Category 1, while Category 4 has files of
    // its own number.
    for (const Case& c : {Case{2, 2.0, "sndview2_level1_"}, Case{4, 1.0, "sndview2_level4_"}}) {
        SCOPED_TRACE("Category " + std::to_string(c.category));
        PlayRun play(c.category);
        ASSERT_NE(play.scene, nullptr);
        play.advanceTo(3.0);
        eng::Sprite& cloud = *play.scene->backdrop().thinkCloud();
        // The test with sound off reads a running action on the cloud as its lock, so the pop-up
        // must have ended before the first tap.
        ASSERT_EQ(cloud.getNumberOfRunningActions(), 0) << "popped up";
        const std::string name = c.request + std::to_string(play.scene->targetItem()) + ".mp3";
        const std::size_t before = play.run.harness.countLines(name);

        play.tap(cloud);
        EXPECT_EQ(play.run.harness.countLines(name), before + 1);
        // The second tap comes 0.1 s before the lock ends and the third 0.1 s after: 1.9 s and 2.1
        // s for the letters, 0.9 s and 1.1 s for the Colors. A refused tap must not lengthen the
        // lock, or the third would fail too.
        play.run.harness.advance(c.lock - 0.1);
        play.tap(cloud);
        EXPECT_EQ(play.run.harness.countLines(name), before + 1) << "still locked";
        play.run.harness.advance(0.2);
        play.tap(cloud);
        EXPECT_EQ(play.run.harness.countLines(name), before + 2);
    }
}

TEST(PlayTurn, WithHintsOffNamedItemsAreWrittenInTheChosenCase) {
    PlayRun play(9, 2, [] {
        is_Hint_On = false;
        letter_case = 2;
    });
    ASSERT_NE(play.scene, nullptr);
    play.advanceTo(2.0);
    EXPECT_FALSE(play.scene->cloudPicture()->isVisible());
    eng::Label* name = play.scene->nameLabel();
    EXPECT_TRUE(name->isVisible());
    std::string expected(content::itemName(9, play.scene->targetItem(), content::NameList::Play));
    expected = content::applyLetterCase(expected, 2);
    EXPECT_EQ(name->getString(), expected);
    EXPECT_EQ(name->getColor(), (eng::Color3B{255, 0, 0}));
    EXPECT_EQ(gametest::windowPointOf(*name), shell::designPoint(293, 876));
}

TEST(PlayTurn, WithSoundOffOnlyTheCharactersPromptIsHeard) {
    // The second argument picks the character, 5 here, which is why the prompt awaited at the end
    // is animal_5_animation_sound.mp3.
    PlayRun play(4, 5, [] { is_sndON = false; });
    ASSERT_NE(play.scene, nullptr);
    play.advanceTo(3.0);
    ASSERT_EQ(play.scene->playLevel(), 1);
    play.tap(*play.scene->backdrop().thinkCloud());
    EXPECT_FALSE(play.scene->backdrop().thinkCloud()->getNumberOfRunningActions() > 0) << "no lock without sound";
    EXPECT_EQ(play.run.harness.countLines("sndview2_level4_"), 0u);

    // A wrong tap: level 1 has one bubble only, so wait for level 2, where a second comes out.
    ASSERT_TRUE(playtest::playUntilLevel(play, 2));
    play.run.harness.advance(1.6);
    const int wrong = otherNumber(*play.scene, 2);
    ASSERT_NE(wrong, 0);
    play.tap(*play.scene->bubble(wrong));
    play.run.harness.advance(0.5);
    EXPECT_EQ(play.run.harness.countLines("sndview2_level"), 0u);
    EXPECT_EQ(play.run.harness.countLines("sndall_level"), 0u);

    // The turn began 1.6 s plus 0.5 s ago, the two advances since level 2 was reached. Another
    // 14.0 s brings it to 16.1 s, past the prompt due at 15.0 s; the slack of 0.1 s covers frames
    // the tap may have taken.
    const double turnStart = play.run.harness.now() - 2.1;
    play.run.harness.advance(14.0);
    EXPECT_NEAR(lastTimeOf(play.run.harness, R"(effect play "animal_5_animation_sound.mp3")") - turnStart, 15.0, 0.1);
}

TEST(PlayTurn, ASecondWrongTapWithinTheCooldownNeitherWobblesNorRepeatsAndIsNotClaimed) {
    constexpr double kWrongTapCooldown = 1.2;
    PlayRun play(4);
    ASSERT_NE(play.scene, nullptr);
    ASSERT_TRUE(playtest::playUntilLevel(play, 2));
    play.run.harness.advance(1.6);
    const int wrong = otherNumber(*play.scene, 2);
    ASSERT_NE(wrong, 0);
    eng::Sprite& bubble = *play.scene->bubble(wrong);
    const std::string request = "sndview2_level4_" + std::to_string(play.scene->targetItem()) + ".mp3";
    const std::size_t before = play.run.harness.countLines(request);

    play.tap(bubble);
    const double tappedAt = play.run.harness.now();
    play.run.harness.frames(1);
    EXPECT_EQ(play.run.harness.countLines(request), before + 1) << "the request is repeated";
    EXPECT_EQ(bubble.getNumberOfRunningActions(), 2) << "flight and wobble";

    // Half a second lets the first wobble end but leaves 0.7 s of the cooldown, so the single
    // action counted below is the flight.
    play.run.harness.advance(0.5);
    const eng::Vec2 on = gametest::windowPointOf(bubble);
    play.run.harness.down(on);
    play.run.harness.frames(1);
    // Lifting the finger far from the bubble makes a claim visible: had the touch been accepted,
    // the touch point would now be (10, 10).
    play.run.harness.up({10, 10});
    play.run.harness.frames(2);
    EXPECT_EQ(play.run.harness.countLines(request), before + 1);
    EXPECT_EQ(bubble.getNumberOfRunningActions(), 1) << "no second wobble";
    EXPECT_NE(play.scene->backdrop().touchPoint(), (eng::Vec2{10, 10})) << "the touch was not claimed";

    // The cooldown is 1.2 s: a tap one frame before its end is refused, one just after is served.
    play.run.harness.advance(tappedAt + kWrongTapCooldown - 2.0 / 60 - play.run.harness.now());
    play.tap(bubble);
    play.run.harness.frames(1);
    EXPECT_EQ(play.run.harness.countLines(request), before + 1) << "still cooling down";
    // The refused tap came 1.2 - 2/60 = 1.167 s after the first; the frame after it and these two
    // make 1.217 s. That the next tap is served also shows that a refused one does not restart the
    // cooldown.
    play.run.harness.advance(2.0 / 60);
    play.tap(bubble);
    play.run.harness.frames(1);
    EXPECT_EQ(play.run.harness.countLines(request), before + 2) << "the cooldown is over";
}

TEST(PlayTurn, ABubbleWhosePictureIsNotYetShownCannotBeTapped) {
    PlayRun play(4);
    ASSERT_NE(play.scene, nullptr);
    play.advanceTo(1.5);   // bubble 1 is out; its picture shows 2.1 s into the turn
    ASSERT_TRUE(play.scene->bubble(1)->isVisible());
    ASSERT_FALSE(play.scene->bubblePicture(1)->isVisible());
    play.tap(*play.scene->bubble(1));
    EXPECT_EQ(play.run.harness.countLines("bubble pop.mp3"), 0u);
    // The 0.5 s before the turn plus 2.1 s puts the picture at 2.6 s, so 1.5 s lies before it and
    // 2.7 s just after.
    play.advanceTo(2.7);
    play.tap(*play.scene->bubble(1));
    EXPECT_EQ(play.run.harness.countLines("bubble pop.mp3"), 1u);
    EXPECT_EQ(play.scene->bubble(1)->getScaleX(), 0);
}

TEST(PlayTurn, OneTapOverTwoOverlappingCarriersCountsTwo) {
    PlayRun play(4);
    ASSERT_NE(play.scene, nullptr);
    ASSERT_TRUE(playtest::playUntilLevel(play, 4));
    play.run.harness.advance(2.0);   // all three pictures show
    const int first = carrierNumber(*play.scene);
    const int second = carrierNumber(*play.scene, first);
    ASSERT_NE(second, 0);
    eng::Sprite& a = *play.scene->bubble(first);
    eng::Sprite& b = *play.scene->bubble(second);
    // The flights must stop first, or they would carry the two bubbles away from the positions set
    // next. These are 10 design points apart in each direction, and the tap at (305, 405) falls
    // midway between them, inside both.
    a.stopAllActions();
    b.stopAllActions();
    a.setPosition(shell::designPoint(300, 400));
    b.setPosition(shell::designPoint(310, 410));
    const int other = otherNumber(*play.scene, 3);
    // The bubble without the Item is moved well clear, so that the tap cannot hit it too and count
    // as wrong.
    play.scene->bubble(other)->setPosition(shell::designPoint(600, 200));
    const int scoreBefore = play.scene->score();

    play.tapAt(shell::designPoint(305, 405));
    EXPECT_EQ(play.run.harness.countLines("bubble pop.mp3"), 3u * 3u + 2u) << "levels 1 to 3, then these two";
    play.run.harness.advance(2.0);
    // Points come from completed turns, and the award takes about 1.8 s to arrive, so a higher
    // score after 2.0 s shows that the one tap counted for both carriers.
    EXPECT_GT(play.scene->score(), scoreBefore) << "the turn is complete";
}

TEST(PlayTurn, EveryItemIsAskedForOnceBeforeAnyComesAgain) {
    PlayRun play(4);   // eleven Colors
    ASSERT_NE(play.scene, nullptr);
    std::vector<int> asked;
    // Twelve requests are one more than the eleven Items: a full cycle and the first request of
    // the next.
    while (asked.size() < 12) {
        ASSERT_TRUE(playtest::waitForTurn(play));
        asked.push_back(play.scene->targetItem());
        // The prompt timer runs while the turn is open, so its end marks the turn as complete. The
        // bound of 600 frames, 10 s at 60 a second, keeps a stuck turn from hanging the test and
        // stays below the 15 s at which the prompt is due.
        for (int frame = 0; frame < 600 && play.scene->isScheduled(view2_LetsPlay::kPromptTimer); ++frame) {
            playtest::tapACarrier(play.run.harness);
            play.run.harness.frames(1);
        }
        // A turn completes after its carriers are all popped; at level 4 that takes two taps.
    }
    // A set drops duplicates, so eleven entries from the first eleven requests mean that no Item
    // came twice.
    const std::set<int> firstCycle(asked.begin(), asked.begin() + 11);
    EXPECT_EQ(firstCycle.size(), 11u);
    EXPECT_GE(asked[11], 1);
}

TEST(PlayTurn, VegetableFourAtAManyCarrierLevelIsAskedForWithTheFifthsVoice) {
    ASSERT_RESOURCES("sndall_level10_5.mp3");
    PlayRun play(10);
    ASSERT_NE(play.scene, nullptr);
    // The extra argument is the picture of Item 4; the draw set up below relies on that Item not
    // having been completed on the way to level 4.
    ASSERT_TRUE(playtest::reachLevel(play, 4, "view1_alpha10_4.png"));
    ASSERT_TRUE(playtest::waitForPanel(play));
    // Item 4 has never been completed, so a draw of 3 gives it (and 3 puts Item 5 in the other
    // bubbles); while the panel shows nothing else draws.
    play.run.harness.injectRandom(std::vector<std::uint32_t>(8, 3));
    ASSERT_TRUE(playtest::waitForTurn(play));
    ASSERT_EQ(play.scene->targetItem(), 4);
    play.run.harness.advance(0.3);
    EXPECT_EQ(play.run.harness.countLines(R"(effect play "sndall_level10_5.mp3")"), 1u);
    EXPECT_EQ(play.run.harness.countLines("sndall_level10_4.mp3"), 0u);
}

TEST(PlayTurn, AnUnknownCategoryIsLoggedAndPlayedAsTheLetters) {
    // The fallback shows in two places: the log line, and the view1_alpha1 picture that belongs to
    // Category 1.
    PlayRun play(0);
    ASSERT_NE(play.scene, nullptr);
    EXPECT_TRUE(play.run.harness.hasLine("Category 0 unknown"));
    play.advanceTo(3.0);
    EXPECT_GE(play.scene->targetItem(), 1);
    EXPECT_EQ(play.scene->bubblePicture(1)->file(),
              "view1_alpha1_" + std::to_string(play.scene->targetItem()) + ".png");
}

// At a many-carrier level the letters, the numbers and the shapes are asked for in two parts,
// "tap all the …" and then the name 0.8 s later; the other Categories say their request at once.
TEST(PlayTurn, LettersNumbersAndShapesAtAManyCarrierLevelAreAskedForInTwoParts) {
    struct Case {
        int category;
        bool twoParts;
    };
    for (const Case c :
         {Case{content::kUppercaseLetters, true}, Case{content::kLowercaseLetters, true}, Case{content::kNumbers, true},
          Case{content::kShapes, true}, Case{content::kToys, false}, Case{content::kColors, false}}) {
        SCOPED_TRACE("Category " + std::to_string(c.category));
        PlayRun play(c.category);
        ASSERT_NE(play.scene, nullptr);
        ASSERT_TRUE(playtest::reachLevel(play, 4));
        ASSERT_TRUE(playtest::waitForPanel(play));
        // The searches below would also find requests from the levels played on the way, so the
        // log is emptied once the panel is up and before level 4's first turn begins.
        play.run.harness.clearLines();
        ASSERT_TRUE(playtest::waitForTurn(play));
        const double start = play.run.harness.now();
        play.run.harness.advance(1.2);
        const std::string name = content::tapAllRequestSound(c.category, play.scene->targetItem());
        ASSERT_FALSE(name.empty());
        const double tapAllThe = lastTimeOf(play.run.harness, R"(effect play "tap all the.mp3")");
        if (c.twoParts) {
            EXPECT_NEAR(tapAllThe - start, 0.2, kTimeSlack);
            EXPECT_NEAR(lastTimeOf(play.run.harness, name) - start, 1.0, kTimeSlack);
        } else {
            // lastTimeOf gives a negative time when no line matches, so this checks that the
            // shared phrase was not played.
            EXPECT_LT(tapAllThe, 0) << "said in one part";
            EXPECT_NEAR(lastTimeOf(play.run.harness, name) - start, 0.2, kTimeSlack);
        }
    }
}

TEST(PlayTurn, TheBackButtonSilencesTheTurnAndLeavesHalfASecondLater) {
    PlayRun play(4);
    ASSERT_NE(play.scene, nullptr);
    play.advanceTo(2.5);
    const auto characters = animView2.lock();
    ASSERT_NE(characters, nullptr);
    // The timer has to be running beforehand, or finding it stopped after the tap would show
    // nothing.
    ASSERT_TRUE(characters->isScheduled(Animation_Common_Class::kSunGestureTimer));
    play.tap(*play.scene->backdrop().backButton());
    const double tapped = lastTimeOf(play.run.harness, R"(effect play "Other button.mp3")");
    ASSERT_GT(tapped, 0);
    // Touches are shut off at once, so that no further tap can act in the half second before the
    // scene changes.
    EXPECT_FALSE(eng::director().isDispatchEnabled());
    EXPECT_FALSE(characters->isScheduled(Animation_Common_Class::kSunGestureTimer));
    // A timer left running could still speak, prompt or begin a turn during that half second, and
    // the back key's could start a second exit.
    for (const char* timer :
         {view2_LetsPlay::kTurnTimer, view2_LetsPlay::kStreakTimer, view2_LetsPlay::kPromptTimer, kit::kBackKeyTimer})
        EXPECT_FALSE(play.scene->isScheduled(timer)) << timer;
    play.run.harness.advance(1.0);
    const auto left = playtest::linesWith(play.run.harness, "round-fade 1");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(timeOf(left[0]) - tapped, 0.5, kTimeSlack);
    EXPECT_EQ(play.run.harness.countLines("store set"), 0u);
}

TEST(PlayTurn, TheBackKeyLeavesOnceAndOnlyFromThreeSecondsOn) {
    PlayRun play(4);
    ASSERT_NE(play.scene, nullptr);
    play.advanceTo(2.8);
    play.run.harness.back();
    play.run.harness.frames(1);
    EXPECT_NE(playtest::runningScreen<view2_LetsPlay>(), nullptr);
    play.advanceTo(3.1);
    play.run.harness.back();
    play.run.harness.frames(1);
    // This press comes one frame after the accepted one, while the scene is already changing, and
    // must not start another change.
    play.run.harness.back();
    play.run.harness.advance(1.5);
    EXPECT_EQ(playtest::linesWith(play.run.harness, "round-fade 1").size(), 1u);
    EXPECT_EQ(playtest::runningScreen<view2_LetsPlay>(), nullptr);
}

}   // namespace
