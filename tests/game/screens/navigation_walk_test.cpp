// The walk from the title to a mode and back out, as a user of `tumbleroot --headless` writes it:
// taps at the places the layouts give once each screen's 1 s round fade is over (no input reaches
// a scene during a transition), back keys once each screen listens for them.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/entry.h"
#include "shell/globals.h"
#include "tests/support/driver_run.h"
#include "tests/support/game_run.h"

namespace {

// Window units: design x · 746/768, design y as it is (the first title screen is squeezed to
// 0.91 about the window's centre, so its play button sits at y 401).
const char* const kWalk =
    "advance 4\n"
    "tap 409 401\n"   // title: play
    "advance 3\n"
    "tap 194 780\n"   // categories: slot 1, the numbers
    "advance 3.5\n"
    "tap 369 475\n"   // characters: animal 5
    "advance 2\n"
    "tap 207 729\n"   // modes: Learn, which is Count for the numbers
    "advance 5\n"
    "back\n"   // Count stand-in -> modes
    "advance 4\n"
    "back\n"   // modes -> characters
    "advance 4\n"
    "back\n"   // characters -> the ad, then the categories
    "advance 4\n"
    "back\n"   // categories -> title
    "advance 2\n"
    "quit\n";

std::vector<std::string> sceneLinesOf(const std::string& log) {
    std::vector<std::string> scenes;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(" scene ");
        if (at != std::string::npos) scenes.push_back(line.substr(at + 1));
    }
    return scenes;
}

TEST(NavigationWalk, TitleToAModeAndBackOutEverySceneWithItsTransition) {
    ASSERT_RESOURCES("mainscreen_Play.png", "level_selection_item_1.png", "animal_selection_ite_5.png",
                     "animal_sele_babble.png");
    const gametest::DriverRun run = gametest::runDriverScript(kWalk);
    ASSERT_EQ(run.status, 0);
    const std::string& log = run.log;

    const std::vector<std::string> expected = {
        "scene SplashScreen none 0",
        "scene Main_Screen none 0",
        "scene Level_Screen round-fade 1",
        "scene Animal_Selection_Screen round-fade 1",
        "scene Animal_Sub_Level_Selection_Screen round-fade 1",
        "scene view1_count round-fade 1",
        "scene Animal_Sub_Level_Selection_Screen round-fade 1",
        "scene Animal_Selection_Screen round-fade 1",
        "scene Level_Screen none 0",
        "scene Main_Screen round-fade 1",
    };
    EXPECT_EQ(sceneLinesOf(log), expected) << log;
    EXPECT_NE(log.find(R"(effect play "NUMBERS.mp3")"), std::string::npos);
    EXPECT_NE(log.find(R"(effect play "LEARNING TIME .mp3")"), std::string::npos);
    EXPECT_NE(log.find("showInterstitialAd"), std::string::npos);
    EXPECT_EQ(log.find("error"), std::string::npos);
}

}   // namespace
