// What the Learn scene writes and says for an Item: the three cloud labels in the letter case, the
// narration, the tap sounds with the sound switch on and off, and a cloud tap that cuts a tap sound.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/catalogue.h"
#include "learn/learn_labels.h"
#include "tests/game/learn/learn_stage.h"

namespace {

using learntest::LearnStage;
using learntest::textOf;

struct Case {
    const char* what;
    int category;
    bool catalogueOrder;
    // The walk starts at Item 1, so 13 taps lead to Item 14, the letter N.
    int steps;   // next taps before the Item is read
    std::vector<std::uint32_t> randoms;
    int letterCase;
    int language;
    bool soundOn;
    // Expected:
    const char* letter;
    const char* isFor;
    const char* name;
    const char* narration;   // empty: nothing is said
    const char* tapSound;    // empty: only the pop sounds
};

// Every value drawn at the build is 8: in Farm Animals (15 Items) the random draw gives Item 9.
const std::vector<std::uint32_t> kDrawsNine(40, 8);

// kDrawsNine has to stay defined above this table: both are filled at run time in the order of
// their definitions, and the farm animal row copies it. Rows are initialised by position, so a new
// field in Case must be added at the same place in each row.
const Case kCases[] = {
    {"letter 14 in upper case",
     1,
     true,
     13,
     {},
     2,
     13,
     true,
     "N",
     "is for",
     "NOTE BOOK",
     "sndview1_level1_14.mp3",
     "sndview1_alpha_14.mp3"},
    {"lower-case word in lower case",
     2,
     true,
     0,
     {},
     3,
     13,
     true,
     "a",
     "is for",
     "apple",
     "sndview1_level1_1.mp3",
     "sndview1_alpha_1.mp3"},
    {"farm animal drawn at random", 7, false, 0, kDrawsNine, 1, 13, true, "", "", "Duck", "sndview1_level7_9.mp3",
     "sndview1_anim1_9.mp3"},
    {"zoo animal", 8, true, 2, {}, 1, 13, true, "", "", "Elephant", "sndview1_level8_3.mp3", "sndview1_anim2_3.mp3"},
    {"sound off", 6, true, 0, {}, 2, 13, false, "", "", "AIR BALLOON", "", ""},
    {"another language keeps the catalogue case",
     6,
     true,
     0,
     {},
     2,
     7,
     true,
     "",
     "",
     "Air balloon",
     "sndview1_level6_1.mp3",
     "sndview1_level6_1.mp3"},
};

TEST(LearnLabels, LabelsNarrationAndTapSoundsByCategory) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        LearnStage stage;
        // All three settings are written for each row, so none carries over from the row before,
        // and they are written before openLearn so that the scene is built with them.
        letter_case = c.letterCase;
        LanguageID = c.language;
        is_sndON = c.soundOn;
        view1& scene = stage.openLearn(c.category, c.catalogueOrder, c.randoms);
        // The first tap waits 1.5 s for the entry, and each later one 3.1 s, just over the 3 s in
        // which a step takes no input. With 13 steps the labels are read at 1.5 + 13 * 3.1 = 41.8
        // s.
        double t = 1.5;
        for (int i = 0; i < c.steps; ++i, t += 3.1) {
            stage.advanceTo(t);
            stage.tapOn(*scene.nextButton());
        }
        stage.advanceTo(t);

        const learn::LearnLabels& labels = scene.labels();
        EXPECT_EQ(textOf(labels.letter()), c.letter);
        EXPECT_EQ(textOf(labels.isFor()), c.isFor);
        EXPECT_EQ(textOf(labels.name()), c.name);
        EXPECT_EQ(labels.name()->getColor(), learn::kLabelRed);
        const bool letters = content::isLetterCategory(c.category);
        EXPECT_EQ(labels.letter()->isVisible(), letters);
        EXPECT_EQ(labels.isFor()->isVisible(), letters);

        const std::string narration = c.narration;
        // The bare prefix matches narrations and tap sounds alike, so with the sound off no voice
        // clip at all may have played by now.
        if (narration.empty()) EXPECT_EQ(stage.count("effect play \"sndview1_"), 0u);
        else EXPECT_EQ(stage.count("effect play \"" + narration + "\""), 1u);

        stage.tapOn(*scene.itemBubble());
        const std::string tapSound = c.tapSound;
        // Expected in the sound-off row as well: the switch silences the voices, not the pop.
        EXPECT_EQ(stage.count("effect play \"bubble pop.mp3\""), 1u);
        if (!tapSound.empty()) {
            // For the "Air balloon" row the narration and the tap sound are the same clip. With no
            // steps taken, the first "dispatch off" comes from the bubble tap, so searching from
            // there skips the narration said at the build.
            const long tap = stage.indexOf("effect play \"" + tapSound + "\"", stage.indexOf("dispatch off"));
            EXPECT_GE(tap, 0);
            EXPECT_LT(tap, stage.indexOf("effect play \"bubble pop.mp3\"")) << "the tap sound, then the pop";
        }
        if (letters) {
            // 1.3 s after the first pop its input window is over, so the word bubble answers.
            stage.advanceTo(t + 1.3);
            stage.tapOn(*scene.wordBubble());
            EXPECT_EQ(stage.count("effect play \"bubble pop.mp3\""), 2u);
            EXPECT_EQ(stage.count("effect play \"sndview1_alphaObj_"), c.soundOn ? 1u : 0u);
        }
    }
}

TEST(LearnLabels, CloudTapCutsATapSoundAndSaysTheNameAgain) {
    LearnStage stage;
    view1& scene = stage.openLearn(content::kZooAnimals, true);
    stage.advanceTo(1.5);
    stage.tapOn(*scene.itemBubble());
    const std::string tapLine = stage.firstLineWith("effect play \"sndview1_anim2_1.mp3\"");
    ASSERT_FALSE(tapLine.empty());
    // effectIdOf returns the id with its "id=" in front; dropping those three characters leaves
    // the number that playingEffects uses as its key.
    const unsigned tapId = static_cast<unsigned>(std::stoul(gametest::effectIdOf(tapLine).substr(3)));
    // The sound has to be playing here, or its absence at the end of the test would prove nothing.
    ASSERT_EQ(stage.run.harness.audio().playingEffects().count(tapId), 1u);

    stage.advanceTo(2.8);
    stage.tapOn(*scene.thinkCloud());
    stage.advanceTo(3.0);
    // Each search starts at the line found before it, which fixes the order: tap sound, stop of
    // all effects, name. The same name clip was already said at the build, and starting this late
    // keeps that line from being taken for the new one.
    const long stopAll = stage.indexOf("effect stopall", stage.indexOf(tapLine));
    const long again = stage.indexOf("effect play \"sndview1_level8_1.mp3\"", stopAll);
    EXPECT_GE(stopAll, 0);
    EXPECT_GT(again, stopAll);
    EXPECT_EQ(stage.run.harness.audio().playingEffects().count(tapId), 0u) << "the tap sound was cut";
}

}   // namespace
