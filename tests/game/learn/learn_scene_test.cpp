// The Learn scene: its first Item, the walk through a Category in both orders, the input windows of
// the buttons, the wander after the third pop, the think cloud's mark, and one Item's timeline.
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/catalogue.h"
#include "learn/bubbles.h"
#include "learn/step_buttons.h"
#include "settings/setting_panel.h"
#include "tests/game/learn/learn_stage.h"

namespace {

using gametest::kTimeSlack;
using learntest::fileOf;
using learntest::LearnStage;
using learntest::textOf;

// Seconds from a next or previous tap until input is on again; the timeline test below measures
// the same 3.0 s.
constexpr double kStepWindow = 3.0;

float distance(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Taps next (+1) or previous (−1) and waits out the step's input window.
void step(LearnStage& stage, view1& scene, int direction) {
    stage.tapOn(direction > 0 ? *scene.nextButton() : *scene.previousButton());
    // The extra 0.1 s puts the following tap clearly after input returns. A refused step waits
    // just as long, so callers need not know whether the tap was served.
    stage.run.harness.advance(kStepWindow + 0.1);
}

TEST(LearnScene, FirstLetterIsFullSizedFromTheFirstFrameAndItsWordGrowsIn) {
    ASSERT_RESOURCES("Bubbles.png", "view1_alpha1_1.png", "view1_alphaObj1.png", "next-button.png");
    LearnStage stage;
    view1& scene = stage.openLearn(content::kUppercaseLetters, true);

    EXPECT_EQ(scene.sequence().itemPosition(), 1);
    EXPECT_EQ(fileOf(scene.itemPicture()), "view1_alpha1_1.png");
    EXPECT_EQ(fileOf(scene.wordPicture()), "view1_alphaObj1.png");
    EXPECT_EQ(scene.previousButton()->getOpacity(), learn::StepButtons::kDimmed);
    EXPECT_EQ(scene.nextButton()->getOpacity(), learn::StepButtons::kLit);
    // Read one frame after entering, so a bubble that still had to grow would fail here. The two
    // axes are compared apart because the scale is a vector.
    const eng::Vec2 full = learn::itemBubbleScale();
    EXPECT_FLOAT_EQ(scene.itemBubble()->getScaleX(), full.x);
    EXPECT_FLOAT_EQ(scene.itemBubble()->getScaleY(), full.y);

    // The word bubble grows from 0.1 s to 1.1 s.
    stage.advanceTo(0.08);
    // Exactly zero, as the growth has not begun; 0.6 s is then the middle of the growth and 1.15 s
    // just past its end.
    EXPECT_EQ(scene.wordBubble()->getScaleX(), 0.0f);
    stage.advanceTo(0.6);
    EXPECT_GT(scene.wordBubble()->getScaleX(), 0.0f);
    EXPECT_LT(scene.wordBubble()->getScaleX(), designScaleMean());
    stage.advanceTo(1.15);
    EXPECT_FLOAT_EQ(scene.wordBubble()->getScaleX(), designScaleMean());
    EXPECT_FLOAT_EQ(scene.itemBubble()->getScaleX(), full.x);

    // At the first position the previous button is served but does nothing.
    stage.advanceTo(1.5);
    stage.tapOn(*scene.previousButton());
    stage.run.harness.advance(0.5);
    EXPECT_EQ(scene.sequence().itemPosition(), 1);
    EXPECT_EQ(stage.count("tap button.mp3"), 0u);
    // A refused step must not switch input off either, or a useless tap would block the buttons
    // for a whole step window.
    EXPECT_EQ(stage.count("dispatch off"), 0u);
}

TEST(LearnScene, CatalogueOrderWalksToTheLastItemAndStops) {
    LearnStage stage;
    view1& scene = stage.openLearn(content::kToys, true);
    stage.advanceTo(1.5);
    // 14 steps from position 1 reach position 15, the last toy, with one button sound for each
    // step served.
    for (int i = 0; i < 14; ++i) step(stage, scene, +1);
    EXPECT_EQ(scene.sequence().itemPosition(), 15);
    EXPECT_EQ(fileOf(scene.itemPicture()), "view1_alpha6_15.png");
    EXPECT_EQ(textOf(scene.labels().name()), "Windmill");
    EXPECT_EQ(scene.nextButton()->getOpacity(), learn::StepButtons::kDimmed);
    EXPECT_EQ(scene.previousButton()->getOpacity(), learn::StepButtons::kLit);
    EXPECT_EQ(stage.count("tap button.mp3"), 14u);

    // Two more taps at the end must leave no trace: the sound count stays at 14, and the narration
    // of toy 15 is still logged once, from its first showing.
    step(stage, scene, +1);
    step(stage, scene, +1);
    EXPECT_EQ(scene.sequence().itemPosition(), 15);
    EXPECT_EQ(fileOf(scene.itemPicture()), "view1_alpha6_15.png");
    EXPECT_EQ(stage.count("tap button.mp3"), 14u);
    EXPECT_EQ(stage.count("effect play \"sndview1_level6_15.mp3\""), 1u) << "the last Item is not shown again";
}

TEST(LearnScene, RandomOrderShowsEveryFruitOnceBeforeAnyComesAgain) {
    LearnStage stage;
    view1& scene = stage.openLearn(content::kFruits, false);
    stage.advanceTo(1.5);
    EXPECT_EQ(stage.count("think pop up.mp3"), 0u) << "the first drawn Item comes without it";
    EXPECT_FLOAT_EQ(scene.thinkCloud()->getScaleX(), designScaleX()) << "but its cloud pops up";
    // The picture's file name stands for the Item. One fruit at entry and 14 steps make 15
    // showings, which is the whole Category, so a single repeat fails the insert and leaves the
    // set short.
    std::set<std::string> shown{fileOf(scene.itemPicture())};
    // Forward and back: the previous button draws a new Item too.
    for (int direction : {1, 1, 1, 1, 1, 1, 1, -1, -1, -1, 1, 1, 1, 1}) {
        step(stage, scene, direction);
        EXPECT_TRUE(shown.insert(fileOf(scene.itemPicture())).second) << fileOf(scene.itemPicture()) << " again";
    }
    EXPECT_EQ(shown.size(), 15u);
    // The position follows the direction although each step draws a new Item: 1 + 7 - 3 + 4 = 9.
    EXPECT_EQ(scene.sequence().itemPosition(), 9);
}

TEST(LearnScene, LowercaseLettersStayInOrderWhateverTheOrderSetting) {
    LearnStage stage;
    // false asks for random order, which the letter Categories ignore.
    view1& scene = stage.openLearn(content::kLowercaseLetters, false);
    stage.advanceTo(1.5);
    EXPECT_EQ(textOf(scene.labels().letter()), "a");
    for (const char* letter : {"b", "c", "d"}) {
        step(stage, scene, +1);
        EXPECT_EQ(textOf(scene.labels().letter()), letter);
    }
    EXPECT_EQ(fileOf(scene.itemPicture()), "view1_alpha2_4.png");
    // The word picture's name holds no Category number: capitals and small letters share the
    // view1_alphaObj series, while the letter pictures differ.
    EXPECT_EQ(fileOf(scene.wordPicture()), "view1_alphaObj4.png");
}

TEST(LearnScene, StepsWaitForTheBubbleToRunOneAction) {
    LearnStage stage;
    view1& scene = stage.openLearn(content::kShapes, true);
    // The growth ends at 1.0 s and the wobble starts at 1.2 s: between them no button answers.
    stage.advanceTo(1.1);
    ASSERT_EQ(scene.itemBubble()->getNumberOfRunningActions(), 0);
    stage.tapOn(*scene.nextButton());
    // The wobble begins within this wait, so an unchanged position also shows that the early tap
    // was dropped, not kept until the bubble could answer.
    stage.run.harness.advance(0.3);
    EXPECT_EQ(scene.sequence().itemPosition(), 1);
    EXPECT_EQ(stage.count("tap button.mp3"), 0u);

    // During the wobble it does; and while the bubble grows back after a pop it does not.
    stage.advanceTo(1.5);
    stage.tapOn(*scene.itemBubble());
    stage.advanceTo(1.5 + 1.25);   // the pop's window is over, the bubble still grows back
    // Two actions run at once here, so the rule of exactly one refuses the step even though input
    // is on again.
    ASSERT_EQ(scene.itemBubble()->getNumberOfRunningActions(), 2);
    stage.tapOn(*scene.nextButton());
    EXPECT_EQ(scene.sequence().itemPosition(), 1);
    stage.advanceTo(3.0);
    stage.tapOn(*scene.nextButton());
    // The position moves in the frame that serves the tap; the new picture follows later, so no
    // wait is needed before this check.
    EXPECT_EQ(scene.sequence().itemPosition(), 2);
}

TEST(LearnScene, ThirdPopSendsANamedItemWanderingOnceFromTheNextTouchEnd) {
    struct Case {
        int category;
        bool wanders;
    };
    for (const Case c : {Case{content::kColors, true}, Case{content::kUppercaseLetters, false}}) {
        SCOPED_TRACE(c.category);
        LearnStage stage;
        view1& scene = stage.openLearn(c.category, true);
        const eng::Vec2 home = scene.itemBubble()->getPosition();
        double t = 1.5;
        for (int pop = 0; pop < 3; ++pop, t += 1.5) {
            stage.advanceTo(t);
            stage.tapOn(*scene.itemBubble());
        }
        EXPECT_EQ(scene.tapCount(), c.wanders ? 3 : 0);
        // The third pop's own touch end fell in its window; a tap on the sky ends the next touch.
        stage.advanceTo(t);
        stage.tapAt(learntest::emptySky());
        stage.run.harness.advance(5);
        const float away = distance(scene.itemBubble()->getPosition(), home);
        if (!c.wanders) {
            EXPECT_LT(away, 60.0f) << "a letter only wobbles";
            continue;
        }
        EXPECT_GT(away, 150.0f) << "on its way to (662, 152)";
        EXPECT_EQ(scene.tapCount(), 4);

        // A later pop still pops; the next touch end does not restart the wander.
        stage.tapOn(*scene.itemBubble());
        EXPECT_EQ(scene.itemBubble()->getScaleX(), 0.0f);
        stage.run.harness.advance(1.3);
        stage.tapAt(learntest::emptySky());
        EXPECT_FALSE(scene.isScheduled(learn::kSwapTimer));
        EXPECT_EQ(scene.tapCount(), 4);

        stage.run.harness.advance(1.0);
        step(stage, scene, +1);
        EXPECT_EQ(scene.tapCount(), 0);
    }
}

TEST(LearnScene, TwoThinkCloudTapsWithinTwoSecondsSayTheNameOnce) {
    LearnStage stage;
    view1& scene = stage.openLearn(content::kFarmAnimals, true);
    stage.advanceTo(2.0);
    const char* name = "effect play \"sndview1_level7_1.mp3\"";
    ASSERT_EQ(stage.count(name), 1u);
    stage.tapOn(*scene.thinkCloud());
    // 1 s after the first tap, so it is ignored; the wait until 3.8 s leaves time for a delayed
    // voice to show up in the count.
    stage.advanceTo(3.0);
    stage.tapOn(*scene.thinkCloud());
    stage.advanceTo(3.8);
    EXPECT_EQ(stage.count(name), 2u);
    // 2.2 s after the first tap but 1.2 s after the ignored one: the 2 s run from the tap that was
    // answered, and an ignored tap does not extend them.
    stage.advanceTo(4.2);
    stage.tapOn(*scene.thinkCloud());
    stage.advanceTo(4.5);
    EXPECT_EQ(stage.count(name), 3u) << "the cloud answers again after its 2 s";
}

TEST(LearnScene, OneItemsTimelineAfterANextTap) {
    LearnStage stage;
    view1& scene = stage.openLearn(content::kUppercaseLetters, true);
    stage.advanceTo(1.5);
    stage.tapOn(*scene.nextButton());
    // tapOn runs one frame after placing the tap, so the clock is already 1/60 s past the moment
    // the scene's delays count from.
    const double t0 = stage.since() - 1.0 / 60;   // the frame that served the tap
    auto at = [&](double s) { stage.advanceTo(t0 + s); };

    EXPECT_EQ(scene.itemBubble()->getScaleX(), 0.0f);
    EXPECT_EQ(textOf(scene.labels().name()), "");
    at(0.15);
    EXPECT_EQ(fileOf(scene.itemPicture()), "view1_alpha1_1.png");
    at(0.25);
    EXPECT_EQ(fileOf(scene.itemPicture()), "view1_alpha1_2.png") << "displayNextObj at 0.2 s";
    // The picture is swapped while the bubble has no size, so the change from the first letter to
    // the second is never seen.
    EXPECT_EQ(scene.itemBubble()->getScaleX(), 0.0f);
    at(0.35);
    EXPECT_GT(scene.itemBubble()->getScaleX(), 0.0f) << "growing from 0.3 s";
    // This check and the next enclose the 1.4 s moment from both sides, so labels that come early
    // fail as well as late ones.
    at(1.35);
    EXPECT_EQ(textOf(scene.labels().name()), "");
    at(1.45);
    EXPECT_EQ(textOf(scene.labels().name()), "Ball") << "labels at 1.4 s";
    EXPECT_EQ(scene.itemBubble()->getNumberOfRunningActions(), 1) << "wobbling";
    at(3.2);

    // Takes the last matching line, because the first Item may have logged the same one before the
    // tap. Times count from the scene's entry, so t0 is subtracted to compare with delays from the
    // tap.
    const auto near = [&](std::string_view line, double expected) {
        const auto times = stage.timesOf(line);
        ASSERT_FALSE(times.empty()) << line;
        EXPECT_NEAR(times.back() - t0, expected, kTimeSlack) << line;
    };
    near("effect play \"think pop up.mp3\"", 1.2);
    near("effect play \"sndview1_level1_2.mp3\"", 1.5);
    near("dispatch on", 3.0);
    EXPECT_FLOAT_EQ(scene.thinkCloud()->getScaleY(), 0.9f * designScaleY());
}

// A pop or a step leaves no grow of the bubble under way: the word bubble popped in the last
// moment of its entry stays popped, and a next tap while it grows back after a pop takes it away.
TEST(LearnScene, APopOrAStepLeavesNoGrowOfTheWordBubbleUnderWay) {
    LearnStage stage;
    view1& scene = stage.openLearn(content::kUppercaseLetters, true);
    eng::Sprite& word = *scene.wordBubble();
    stage.advanceTo(1.05);
    ASSERT_EQ(word.getNumberOfRunningActions(), 1) << "the entry's grow";
    stage.tapOn(word);
    stage.advanceTo(1.15);
    EXPECT_EQ(word.getScaleX(), 0.0f) << "the entry's grow brought it back";
    stage.advanceTo(2.5);
    EXPECT_FLOAT_EQ(word.getScaleX(), designScaleMean()) << "grown back";

    stage.advanceTo(3.5);
    stage.tapOn(word);
    ASSERT_EQ(word.getScaleX(), 0.0f);
    stage.advanceTo(3.5 + 1.25);
    ASSERT_GT(word.getScaleX(), 0.0f) << "growing back";
    stage.tapOn(*scene.nextButton());
    ASSERT_EQ(scene.sequence().itemPosition(), 2);
    stage.advanceTo(3.5 + 1.25 + 0.15);
    EXPECT_EQ(word.getScaleX(), 0.0f) << "the old word is still up";
}

TEST(LearnScene, BackButtonLeavesForTheModeSelection) {
    LearnStage stage;
    view1& scene = stage.openLearn(content::kVegetables, true);
    stage.advanceTo(1.5);
    stage.tapOn(*scene.backdrop().backButton());
    // Long enough for the scene change to be logged; the 1 s fade itself need not finish.
    stage.run.harness.advance(0.6);
    EXPECT_EQ(stage.count("effect play \"Other button.mp3\""), 1u);
    EXPECT_EQ(stage.count("scene Animal_Sub_Level_Selection_Screen round-fade 1"), 1u);
}

// The home button takes the scene's one exit: the back button tapped in the same frame (a second
// finger) takes no second one, and a second tap on the home button, now disabled, reaches
// nothing beneath it (the think cloud would say the name again and cut the click).
TEST(LearnScene, TheHomeButtonTakesTheScenesOneExitAndItsSecondTapGoesNowhere) {
    LearnStage stage;
    view1& scene = stage.openLearn(content::kFarmAnimals, true);
    stage.advanceTo(2.5);
    const char* name = "effect play \"sndview1_level7_1.mp3\"";
    const std::size_t said = stage.count(name);
    const auto panel = stng_view1.lock();
    ASSERT_NE(panel, nullptr);
    const eng::Vec2 home = gametest::windowCenterOf(*panel->menuButton());
    ASSERT_TRUE(scene.thinkCloud()->getBoundingBox().contains(scene.convertToNodeSpace(home)))
        << "the think cloud lies under the home button";

    stage.run.harness.tap(home);
    stage.run.harness.tap(gametest::windowCenterOf(*scene.backdrop().backButton()));
    stage.run.harness.frames(1);
    stage.advanceTo(2.8);
    stage.tapAt(home);
    stage.advanceTo(3.5);
    EXPECT_EQ(stage.count(name), said) << "the cloud heard the second tap";
    EXPECT_EQ(stage.count("effect play \"Other button.mp3\""), 1u);
    EXPECT_EQ(stage.run.host.count("showInterstitialAd"), 1u);
    EXPECT_EQ(stage.count("scene Level_Screen none 0"), 1u);
    EXPECT_EQ(stage.count("scene Animal_Sub_Level_Selection_Screen"), 0u);
}

TEST(LearnScene, CategoryOutOfRangeGivesAnEmptyWalkAndLogLines) {
    // One value below the range and one far above it. Both must build a scene that survives a
    // bubble tap and a next tap with no Item to show, and stay at position 1.
    for (int category : {0, 42}) {
        SCOPED_TRACE(category);
        LearnStage stage;
        view1& scene = stage.openLearn(category, false);
        stage.advanceTo(1.5);
        stage.tapOn(*scene.itemBubble());
        stage.advanceTo(3.0);
        stage.tapOn(*scene.nextButton());
        stage.advanceTo(6.5);
        EXPECT_EQ(scene.sequence().itemCount(), 0);
        EXPECT_EQ(scene.sequence().itemPosition(), 1);
        EXPECT_GT(stage.count("log content"), 0u);
    }
}

}   // namespace
