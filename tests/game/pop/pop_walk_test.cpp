// The headless driver's walk from the title into the Pop scene, as a user of
// `tumbleroot --headless` writes it: the letters and the fruits, three bubbles popped where the
// tracks carry them, and the back key out to the mode selection.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/entry.h"
#include "shell/globals.h"
#include "tests/support/game_run.h"

namespace {

// Window units. The Pop scene is asked for at 14.5 s; its first right bubble leaves then, the
// first middle one 1.5 s later and the first left one 2.5 s later. The taps meet them where
// their tracks carry them, once each has faded in.
std::string walkTo(const char* categoryTap) {
    return std::string("advance 4\n"
                       "tap 409 401\n"   // title: play
                       "advance 3\n") +
           categoryTap +                 // categories
           "advance 3.5\n"
           "tap 369 475\n"               // characters: animal 5
           "advance 2\n"
           "tap 563 355\n"               // modes: Bubble Pop
           "advance 7\n"
           "tap 570 515\n"               // the first right bubble, 5 s out
           "advance 1\n"
           "tap 370 561\n"               // the first middle bubble, 4.5 s out
           "advance 0.1\n"
           "tap 194 541\n"               // the first left bubble, 3.6 s out
           "advance 2\n"
           "back\n"                      // Pop -> modes
           "advance 2\n"
           "quit\n";
}

std::vector<std::string> linesWith(const std::string& log, const std::string& needle) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos) out.push_back(line.substr(line.find(' ') + 1));
    return out;
}

std::string runWalk(const std::string& script) {
    const std::string path = testing::TempDir() + "tumbleroot_pop_walk.txt";
    std::ofstream(path) << script;
    shell::resetGlobals();
    std::ostringstream captured;
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    const int status = host::runHeadless({"--script", path});
    std::cout.rdbuf(old);
    std::remove(path.c_str());
    EXPECT_EQ(status, 0);
    return captured.str();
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
        const std::string log = runWalk(walkTo(c.categoryTap));
        const std::vector<std::string> scenes = linesWith(log, " scene ");
        ASSERT_GE(scenes.size(), 2u) << log;
        EXPECT_EQ(scenes[scenes.size() - 2], "scene Bubble_Pop round-fade 1");
        EXPECT_EQ(scenes.back(), "scene Animal_Sub_Level_Selection_Screen round-fade 1");
        const std::vector<std::string> names = linesWith(log, c.nameSound);
        ASSERT_EQ(names.size(), 3u) << log;
        // Each name cuts the one before it short.
        for (std::size_t k = 0; k + 1 < names.size(); ++k)
            EXPECT_EQ(linesWith(log, "effect stop " + gametest::effectIdOf(names[k])).size(), 1u) << names[k];
        EXPECT_EQ(log.find(" error "), std::string::npos);
    }
}

}  // namespace
