// The Count scene: its start, counting the objects to the end and again, the busy marks and the
// input window, the layouts at 10 and on the way back, sound off, and the dimmed buttons that
// change nothing.
#include <string>

#include <gtest/gtest.h>

#include "content/catalogue.h"
#include "learn/count_layout.h"
#include "learn/step_buttons.h"
#include "tests/game/learn/learn_stage.h"

namespace {

using learntest::fileOf;
using learntest::LearnStage;
using learntest::textOf;

// Seconds after a step or a bubble pop during which touches are not served, so a test must let
// them pass before its next tap.
constexpr double kStepWindow = 2.5;
constexpr double kSettled = 1.5;   // after the build or a step's entry: the objects wobble

// Steps next (+1) or previous (−1) and waits until the new number's objects wobble.
void step(LearnStage& stage, view1_count& scene, int direction) {
    stage.tapOn(direction > 0 ? *scene.nextButton() : *scene.previousButton());
    // The first 0.6 s cover the change to the new number; the settling time counts from its entry.
    // Together they make 2.1 s, still inside the input window, so a caller that goes on to tap has
    // to wait longer.
    stage.run.harness.advance(0.6 + kSettled);
}

// Opens the scene at `number` with its objects wobbling.
view1_count& openAt(LearnStage& stage, int number) {
    view1_count& scene = stage.openCount();
    stage.advanceTo(kSettled);
    // Numbers are reached by stepping up from 1, so opening at 3 takes two steps and has already
    // logged the names of 1, 2 and 3. Tests that count spoken names must allow for that or clear
    // the log.
    for (int n = 1; n < number; ++n) {
        step(stage, scene, +1);
        // Adds 2.5 - 0.6 - 1.5 + 0.3 = 0.7 s to the 2.1 s spent in step, which ends 0.3 s after
        // the input window has closed.
        stage.run.harness.advance(kStepWindow - 0.6 - kSettled + 0.3);
    }
    return scene;
}

// Compares positions exactly, so it must be called when the objects have finished growing but have
// not begun to wobble.
void expectObjectsAtTheirPlaces(const view1_count& scene, int n) {
    const auto positions = learn::countObjectPositions(n);
    const float size = learn::countObjectGrowth(n) * designScaleMean();
    for (int i = 1; i <= learn::kMaxCountObjects; ++i) {
        SCOPED_TRACE("object " + std::to_string(i));
        const eng::Sprite& object = *scene.object(i);
        // Objects beyond the number are hidden by a zero scale; where they stand and what they
        // picture does not matter then.
        if (i > n) {
            EXPECT_EQ(object.getScaleX(), 0.0f);
            continue;
        }
        // Objects are numbered from 1 and the table from 0. Its places are in design units, which
        // designPoint turns into scene positions.
        const eng::Vec2 at = positions[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(object.getPosition(), shell::designPoint(at.x, at.y));
        EXPECT_FLOAT_EQ(object.getScaleX(), size);
        EXPECT_EQ(fileOf(&object), content::countObjectPicture(scene.objectPicture()));
    }
}

TEST(CountScene, StartsAtOneWithOneObjectGrowingBesideTheBubble) {
    ASSERT_RESOURCES("Bubbles.png", "view1_alpha3_1.png", "obj26.png", "sndview1_level3_1.mp3");
    LearnStage stage;
    // Set to another level first, so that the check for kNumbers below proves that opening the
    // scene changes it.
    which_Level = content::kFruits;
    view1_count& scene = stage.openCount();
    EXPECT_EQ(which_Level, content::kNumbers);
    EXPECT_EQ(VIEW_NO, 11);
    EXPECT_EQ(scene.shownNumber(), 1);
    EXPECT_EQ(fileOf(scene.numeralPicture()), "view1_alpha3_1.png");
    EXPECT_EQ(scene.previousButton()->getOpacity(), learn::StepButtons::kDimmed);
    // A touch ending before anything is laid out counts as no full count.
    stage.tapAt(learntest::emptySky());
    EXPECT_EQ(stage.count("no count layout"), 0u);

    // Laid out at 0.1 s, grown by 1.1 s, the name said at 1.2 s.
    stage.advanceTo(1.1);
    expectObjectsAtTheirPlaces(scene, 1);
    stage.advanceTo(kSettled);
    EXPECT_EQ(textOf(scene.numberLabel()), "One");
    EXPECT_EQ(stage.count("effect play \"sndview1_level3_1.mp3\""), 1u);

    // The dimmed previous button changes nothing.
    stage.tapOn(*scene.previousButton());
    // Longer than the 0.6 s a step needs, so a step wrongly begun would have shown by now.
    stage.run.harness.advance(0.7);
    EXPECT_EQ(scene.shownNumber(), 1);
    EXPECT_EQ(stage.count("tap button.mp3"), 0u);
    EXPECT_EQ(stage.count("dispatch off"), 0u);
}

TEST(CountScene, CountingThreeObjectsSaysOneTwoThreeAndTheyGrowBackAtTheLift) {
    LearnStage stage;
    view1_count& scene = openAt(stage, 3);
    ASSERT_EQ(scene.shownNumber(), 3);
    ASSERT_EQ(scene.objectsShown(), 3);
    // Stepping up to 3 already said all three names; without clearing, the order check below could
    // match those lines instead of the count's.
    stage.run.harness.clearLines();

    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        eng::Sprite& object = *scene.object(i);
        // Press and lift are sent apart because they do different things: the press pops and
        // counts the object, and the lift of the last one makes them all grow back.
        stage.run.harness.down(gametest::windowCenterOf(object));
        stage.run.harness.frames(1);
        EXPECT_EQ(object.getScaleX(), 0.0f) << "popped";
        EXPECT_EQ(scene.countedTaps(), i);
        stage.run.harness.advance(0.5);
        EXPECT_EQ(object.getScaleX(), 0.0f) << "not before the finger is lifted";
        stage.run.harness.up(gametest::windowCenterOf(object));
        stage.run.harness.frames(1);
        // With the 0.5 s of holding this makes 1.3 s since the press, enough for the busy mark to
        // clear before the next object.
        stage.run.harness.advance(0.8);
    }
    EXPECT_EQ(stage.count("effect play \"bubble pop.mp3\""), 3u);
    // The second and third searches begin at the line found before them, so the names must come in
    // counting order.
    const long one = stage.indexOf("effect play \"sndview1_level3_1.mp3\"");
    const long two = stage.indexOf("effect play \"sndview1_level3_2.mp3\"", one);
    const long three = stage.indexOf("effect play \"sndview1_level3_3.mp3\"", two);
    EXPECT_GE(one, 0);
    EXPECT_GT(two, one);
    EXPECT_GT(three, two);

    // Grown back over a second, and the count starts over.
    EXPECT_EQ(scene.countedTaps(), 0);
    // Added to the 0.8 s after the last lift this gives 1.1 s, just past the second of growing.
    stage.run.harness.advance(0.3);
    const float size = learn::countObjectGrowth(3) * designScaleMean();
    for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(scene.object(i)->getScaleX(), size);
    stage.tapOn(*scene.object(2));
    EXPECT_EQ(scene.countedTaps(), 1);
}

TEST(CountScene, ASecondObjectWithinTheMarkIsRefused) {
    LearnStage stage;
    view1_count& scene = openAt(stage, 2);
    stage.run.harness.clearLines();   // the name "Two" is the count's second word too
    stage.tapOn(*scene.object(1));
    stage.run.harness.advance(0.5);
    stage.tapOn(*scene.object(2));
    EXPECT_EQ(scene.countedTaps(), 1);
    EXPECT_GT(scene.object(2)->getScaleX(), 0.0f);
    EXPECT_EQ(stage.count("effect play \"sndview1_level3_2.mp3\""), 0u);
    // Now 1.3 s after the first tap, against 0.5 s for the refused one, so the mark has run out.
    stage.run.harness.advance(0.8);
    stage.tapOn(*scene.object(2));
    EXPECT_EQ(scene.countedTaps(), 0) << "the second counted and both grew back";
    EXPECT_EQ(stage.count("effect play \"sndview1_level3_2.mp3\""), 1u);
}

TEST(CountScene, NoTouchIsServedForTwoAndAHalfSecondsAfterABubblePop) {
    LearnStage stage;
    view1_count& scene = openAt(stage, 2);
    // The later times are measured from here; 2.4 s and 2.6 s lie on either side of the 2.5 s
    // window.
    const double popped = stage.since();
    stage.tapOn(*scene.numberBubble());
    EXPECT_EQ(scene.numberBubble()->getScaleX(), 0.0f);
    // The first was said when the scene stepped to 2, the second by the pop.
    EXPECT_EQ(stage.count("effect play \"sndview1_level3_2.mp3\""), 2u) << "the name again";
    stage.advanceTo(popped + 2.4);
    stage.tapOn(*scene.object(1));
    EXPECT_EQ(scene.countedTaps(), 0);
    stage.advanceTo(popped + 2.6);
    stage.tapOn(*scene.object(1));
    EXPECT_EQ(scene.countedTaps(), 1);
}

TEST(CountScene, TenObjectsAtTheTablePlacesAndTheDimmedNextButtonChangesNothing) {
    LearnStage stage;
    view1_count& scene = stage.openCount();
    stage.advanceTo(kSettled);
    for (int n = 1; n < 10; ++n) {
        step(stage, scene, +1);
        // 2.1 s in step and 0.5 s here make 2.6 s, just past the input window; a shorter wait
        // would lose the next tap.
        stage.run.harness.advance(0.5);
    }
    ASSERT_EQ(scene.shownNumber(), 10);
    EXPECT_EQ(scene.nextButton()->getOpacity(), learn::StepButtons::kDimmed);
    EXPECT_EQ(textOf(scene.numberLabel()), "Ten");

    // The layout as the entry placed it, before the wobble moves it: re-enter number 10 and look.
    step(stage, scene, -1);
    stage.run.harness.advance(0.5);
    stage.tapOn(*scene.nextButton());
    // Waits by hand instead of through step: 1.05 s after the entry the second of growing is over,
    // while step's 1.5 s would run into the wobble and spoil the exact positions.
    stage.run.harness.advance(0.6 + 1.05);
    expectObjectsAtTheirPlaces(scene, 10);
    // Brings the time since the tap to 3.15 s, so that the touches below are served.
    stage.run.harness.advance(1.5);

    // Three counted, then the dimmed next button: the number and the count stay, and the other
    // seven still finish the count.
    for (int i = 1; i <= 3; ++i) {
        stage.tapOn(*scene.object(i));
        stage.run.harness.advance(1.3);
    }
    // The earlier steps logged this sound too, so the refused tap is judged by the count not
    // rising.
    const std::size_t steps = stage.count("tap button.mp3");
    stage.tapOn(*scene.nextButton());
    stage.run.harness.advance(0.7);
    EXPECT_EQ(scene.shownNumber(), 10);
    EXPECT_EQ(scene.countedTaps(), 3);
    EXPECT_EQ(stage.count("tap button.mp3"), steps);
    for (int i = 4; i <= 10; ++i) {
        stage.tapOn(*scene.object(i));
        stage.run.harness.advance(1.3);
    }
    EXPECT_EQ(stage.count("effect play \"sndview1_level3_10.mp3\""), 3u) << "the count's tenth, and the name twice";
    EXPECT_EQ(scene.countedTaps(), 0);
    EXPECT_GT(scene.object(1)->getScaleX(), 0.0f) << "all grew back";
}

TEST(CountScene, BackFromFiveToFourShowsFourObjects) {
    LearnStage stage;
    view1_count& scene = openAt(stage, 5);
    ASSERT_EQ(scene.objectsShown(), 5);
    step(stage, scene, -1);
    EXPECT_EQ(scene.shownNumber(), 4);
    EXPECT_EQ(scene.objectsShown(), 4);
    EXPECT_EQ(fileOf(scene.numeralPicture()), "view1_alpha3_4.png");
    EXPECT_EQ(scene.object(5)->getScaleX(), 0.0f);
    // The size must be the one for four objects, not the one left from five. Scale can be compared
    // here although the wobble has begun, since that moves the objects without resizing them.
    for (int i = 1; i <= 4; ++i)
        EXPECT_FLOAT_EQ(scene.object(i)->getScaleX(), learn::countObjectGrowth(4) * designScaleMean());
}

// Counts every object of the number shown, one finger at a time, each after the mark of the one
// before; returns at the last lift, which starts the regrowth.
void countAll(LearnStage& stage, view1_count& scene) {
    for (int i = 1; i <= scene.objectsShown(); ++i) {
        if (i > 1) stage.run.harness.advance(1.3);
        const eng::Vec2 at = gametest::windowCenterOf(*scene.object(i));
        stage.run.harness.down(at);
        stage.run.harness.frames(1);
        stage.run.harness.up(at);
        stage.run.harness.frames(1);
    }
}

// A step while the objects grow back after a full count leaves none of them growing: the number
// before shows its own objects only, the last one of the old number stays gone.
TEST(CountScene, AStepDuringTheRegrowthLeavesNoObjectOfTheNumberBefore) {
    for (const int from : {5, 3, 10}) {
        SCOPED_TRACE("from " + std::to_string(from));
        LearnStage stage;
        view1_count& scene = openAt(stage, from);
        ASSERT_EQ(scene.objectsShown(), from);
        countAll(stage, scene);
        stage.run.harness.advance(0.3);
        ASSERT_GT(scene.object(from)->getScaleX(), 0.0f) << "growing back";
        ASSERT_LT(scene.object(from)->getScaleX(), learn::countObjectGrowth(from) * designScaleMean());
        step(stage, scene, -1);
        ASSERT_EQ(scene.shownNumber(), from - 1);
        EXPECT_EQ(scene.object(from)->getScaleX(), 0.0f) << "the old number's last object grew on";
        for (int i = 1; i < from; ++i)
            EXPECT_FLOAT_EQ(scene.object(i)->getScaleX(), learn::countObjectGrowth(from - 1) * designScaleMean());
    }
}

// A next tap in the last moment of the first number's entry (its bubble still grows) cancels the
// first number's pending move: the new name is said once, when its number shows.
TEST(CountScene, ANextTapDuringTheFirstEntrySaysTheNewNameOnceWhenItsNumberShows) {
    LearnStage stage;
    view1_count& scene = stage.openCount();
    stage.advanceTo(1.05);
    ASSERT_EQ(scene.numberBubble()->getNumberOfRunningActions(), 1) << "the entry's grow";
    stage.tapOn(*scene.nextButton());
    const double tapped = stage.since() - 1.0 / 60;
    ASSERT_EQ(scene.shownNumber(), 2);
    stage.advanceTo(tapped + 4.0);
    const auto said = stage.timesOf("effect play \"sndview1_level3_2.mp3\"");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NEAR(said[0] - tapped, 0.5 + 0.1 + 1.1, gametest::kTimeSlack) << "with the 2 shown";
    EXPECT_EQ(stage.count("effect play \"sndview1_level3_1.mp3\""), 0u);
}

TEST(CountScene, SoundOffStillPopsAndCounts) {
    LearnStage stage;
    // Switched off before the scene opens, so the names said by the build and by the step to 2 are
    // silenced as well.
    is_sndON = false;
    view1_count& scene = openAt(stage, 2);
    stage.tapOn(*scene.object(1));
    EXPECT_EQ(scene.countedTaps(), 1);
    EXPECT_EQ(scene.object(1)->getScaleX(), 0.0f);
    stage.run.harness.advance(1.3);
    stage.tapOn(*scene.thinkCloud());
    stage.run.harness.advance(0.2);
    EXPECT_EQ(stage.count("effect play \"bubble pop.mp3\""), 1u);
    // The unfinished file name matches the name of any number, so this covers the build, the step,
    // the counted object and the cloud; the pop is still heard.
    EXPECT_EQ(stage.count("effect play \"sndview1_"), 0u);
    EXPECT_EQ(textOf(scene.numberLabel()), "Two");
}

TEST(CountScene, CloudTapsSayTheNameOncePerSecondAndCutTheirOwnVoice) {
    LearnStage stage;
    view1_count& scene = openAt(stage, 1);
    stage.tapOn(*scene.thinkCloud());
    stage.run.harness.advance(0.5);
    stage.tapOn(*scene.thinkCloud());
    EXPECT_EQ(stage.count("effect play \"sndview1_level3_1.mp3\""), 2u) << "the build's, then one cloud tap";
    const std::string first = stage.run.harness.lines()[static_cast<std::size_t>(stage.indexOf(
        "effect play \"sndview1_level3_1.mp3\"", stage.indexOf("effect play \"sndview1_level3_1.mp3\"") + 1))];
    stage.run.harness.advance(0.6);
    stage.tapOn(*scene.thinkCloud());
    EXPECT_EQ(stage.count("effect play \"sndview1_level3_1.mp3\""), 3u);
    EXPECT_EQ(stage.count("effect stop " + gametest::effectIdOf(first)), 1u);
}

TEST(CountScene, BackButtonLeavesForTheModeSelection) {
    LearnStage stage;
    view1_count& scene = stage.openCount();
    stage.advanceTo(kSettled);
    stage.tapOn(*scene.backdrop().backButton());
    // Gives the button time to act before the log is searched for the scene change.
    stage.run.harness.advance(0.6);
    EXPECT_EQ(stage.count("scene Animal_Sub_Level_Selection_Screen round-fade 1"), 1u);
}

}   // namespace
