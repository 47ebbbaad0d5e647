// The headless driver's walk from the title into the Pop scene, as a user of
// `tumbleroot --headless` writes it: the letters and the fruits, three bubbles popped where the
// tracks carry them, and the back key out to the mode selection.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/driver_run.h"
#include "tests/support/game_run.h"

namespace {

// Window units. The Pop scene is asked for at 14.5 s; its first right bubble leaves then, the
// first middle one 1.5 s later and the first left one 2.5 s later. The taps meet them where
// their tracks carry them, once each has faded in.
std::string walkTo(const char* categoryTap) {
    return std::string(
               "advance 4\n"
               "tap 409 401\n"   // title: play
               "advance 3\n") +
           categoryTap +   // categories
           "advance 3.5\n"
           "tap 369 475\n"   // characters: animal 5
           "advance 2\n"
           "tap 563 355\n"   // modes: Bubble Pop
           "advance 7\n"
           "tap 570 515\n"   // the first right bubble, 5 s out
           "advance 1\n"
           "tap 370 561\n"   // the first middle bubble, 4.5 s out
           "advance 0.1\n"
           "tap 194 541\n"   // the first left bubble, 3.6 s out
           "advance 2\n"
           "back\n"   // Pop -> modes
           "advance 2\n"
           "quit\n";
}

TEST(PopWalk, FromTheTitleIntoPopForTheLettersAndTheFruitsPoppingBubblesAndOut) {
    ASSERT_RESOURCES("mainscreen_Play.png", "level_selection_item_2.png", "level_selection_item_7.png", "Bubbles.png");
    struct Case {
        const char* name;
        const char* categoryTap;
        const char* nameSound;   // the start of every name the pops say
    };
    const Case cases[] = {
        {"uppercase letters", "tap 354 880\n", "effect play \"sndview1_alpha_"},
        {"fruits", "tap 311 300\n", "effect play \"sndview1_level9_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gametest::DriverRun run = gametest::runDriverScript(walkTo(c.categoryTap));
        EXPECT_EQ(run.status, 0);
        const std::vector<std::string> scenes = run.linesWith(" scene ");
        ASSERT_GE(scenes.size(), 2u) << run.log;
        EXPECT_EQ(scenes[scenes.size() - 2], "scene Bubble_Pop round-fade 1");
        EXPECT_EQ(scenes.back(), "scene Animal_Sub_Level_Selection_Screen round-fade 1");
        const std::vector<std::string> names = run.linesWith(c.nameSound);
        ASSERT_EQ(names.size(), 3u) << run.log;
        // Each name cuts the one before it short.
        for (std::size_t k = 0; k + 1 < names.size(); ++k)
            EXPECT_EQ(run.linesWith("effect stop " + gametest::effectIdOf(names[k])).size(), 1u) << names[k];
        EXPECT_EQ(run.log.find(" error "), std::string::npos);
    }
}

}   // namespace
