// The headless driver from the title into Learn for a letter Category and for a named one, and
// into Count, as a user of `tumbleroot --headless` writes it: in each scene the next and previous
// buttons, the bubbles popped, and out by the back button. Taps land at the places the layouts
// give (window units: design x · 746/768) once each round fade is over; the log shows every voice.
#include <algorithm>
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

// From the categories, through the characters and the modes, into the Learn (or Count) scene.
std::string intoLearn(const char* categoryTap) {
    return std::string("tap ") + categoryTap +
           "\n"   // categories: a Category
           "advance 3.5\n"
           "tap 369 475\n"   // characters: animal 5
           "advance 2\n"
           "tap 207 729\n"    // modes: Learn
           "advance 4.5\n";   // built 1 s later, its fade over 1 s after
}

// Back from the modes to the categories.
const char* const kBackToCategories =
    "advance 4\n"
    "back\n"   // modes -> characters
    "advance 4\n"
    "back\n"   // characters -> the ad, then the categories
    "advance 4\n";

std::string walkScript() {
    return std::string(
               "advance 4\n"
               "tap 409 401\n"   // title: play
               "advance 3\n") +
           intoLearn("354 880") +   // slot 2: uppercase letters
           "tap 348 657\n"          // the letter's bubble
           "advance 1.5\n"
           "tap 480 398\n"   // the word's bubble
           "advance 1.5\n"
           "tap 683 574\n"   // next: B
           "advance 3.2\n"
           "tap 66 574\n"   // previous: A again
           "advance 3.2\n"
           "tap 58 965\n"                                 // back button -> modes
           + kBackToCategories + intoLearn("354 680") +   // slot 5: zoo animals
           "tap 348 657\n"                                // the animal's bubble
           "advance 1.5\n"
           "tap 683 574\n"   // next: the second animal
           "advance 3.2\n"
           "tap 66 574\n"   // previous
           "advance 3.2\n"
           "tap 58 965\n"                                 // back button -> modes
           + kBackToCategories + intoLearn("194 780") +   // slot 1: the numbers, so Count
           "tap 514 329\n"                                // the one object: "one"
           "advance 1.5\n"
           "tap 348 657\n"   // the number's bubble
           "advance 2.7\n"
           "tap 683 574\n"   // next: 2
           "advance 2.7\n"
           "tap 66 574\n"   // previous: 1
           "advance 2.7\n"
           "tap 58 965\n"   // back button -> modes
           "advance 2\n"
           "quit\n";
}

TEST(LearnWalk, DriverWalksIntoLearnTwiceAndCountAndOutByTheBackButton) {
    ASSERT_RESOURCES("mainscreen_Play.png", "level_selection_item_2.png", "Bubbles.png", "next-button.png");
    const gametest::DriverRun run = gametest::runDriverScript(walkScript());
    ASSERT_EQ(run.status, 0);
    const std::string& log = run.log;

    std::vector<std::string> scenes;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(" scene ");
        if (at != std::string::npos && line.find("round-fade") != std::string::npos)
            scenes.push_back(line.substr(at + 7));
    }
    const std::vector<std::string> modes = {"view1 round-fade 1", "view1 round-fade 1", "view1_count round-fade 1"};
    std::vector<std::string> entered;
    for (const std::string& s : scenes)
        if (s.rfind("view1", 0) == 0) entered.push_back(s);
    EXPECT_EQ(entered, modes) << log;
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Animal_Sub_Level_Selection_Screen round-fade 1"), 6)
        << "three ways in, three back buttons out\n"
        << log;

    for (const char* voice :
         {"sndview1_level1_1.mp3", "sndview1_alpha_1.mp3", "sndview1_alphaObj_1.mp3", "sndview1_level1_2.mp3",
          "sndview1_level8_1.mp3", "sndview1_anim2_1.mp3", "sndview1_level8_2.mp3", "sndview1_level3_1.mp3",
          "sndview1_level3_2.mp3", "think pop up.mp3", "tap button.mp3", "bubble pop.mp3", "Other button.mp3"}) {
        EXPECT_NE(log.find("effect play \"" + std::string(voice) + "\""), std::string::npos) << voice << "\n" << log;
    }
    EXPECT_EQ(log.find(" error "), std::string::npos);
    EXPECT_EQ(log.find("\" id=0 "), std::string::npos) << "a voice that is missing";
}

}   // namespace
