// The selection screens and the settings screen as the real renderer draws them, reached by a
// script in a screenshot run: a picture of each lands where its layout puts it, at its size.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "desktop_test_support.h"
#include "host/desktop/desktop_run.h"
#include "shell/globals.h"

namespace {

using desktop_test::Picture;
using desktop_test::resources;
using desktop_test::ScopedEnv;
using desktop_test::TempFolder;

constexpr float kScaleX = 746.0f / 768;   // designScaleX; designScaleY is 1

// The walk of the driver: play on the title at 4 s (the categories are built at 4.5 s), slot 1 at
// 7 s (the characters at 9 s), animal 5 at 10.5 s (the modes at 11 s).
const char* const kToCategories = "advance 4\ntap 409 401\n";
const char* const kToCharacters = "advance 4\ntap 409 401\nadvance 3\ntap 194 780\n";
const char* const kToModes = "advance 4\ntap 409 401\nadvance 3\ntap 194 780\nadvance 3.5\ntap 369 475\n";
// The settings button on the title at 4 s (the settings screen is built at 4.2 s).
const char* const kToSettings = "advance 4\ntap 559 865\n";

struct Shot {
    const char* name;
    const char* script;
    double at;   // a moment when the picture rests at its home place
    const char* picture;
    float designX, designY;   // the home place
    float scaleX, scaleY;     // its scale, in units of the design scale
    int gridSteps;            // finer for a thin picture
};

const Shot kShots[] = {
    // Slot 1 bounces every 3 s: back on its place 6 s after the build.
    {"category slot 1", kToCategories, 10.5, "level_selection_item_1.png", 200, 780, 1.2f, 0.9f, 10},
    // Animal 5 drifts in legs of 1.1 s; the second ends at home, 2.2 s after the build.
    {"animal 5", kToCharacters, 11.2, "animal_selection_ite_5.png", 380, 475, 1.1f, 0.8f, 10},
    // The Pop bubble is back home after its two 3 s legs; its picture is a thin ring.
    {"Pop bubble", kToModes, 17.0, "animal_sele_babble.png", 580, 355, 1.2f, 0.9f, 60},
    // The music switch (on) stands still, widened by 1.15.
    {"music switch", kToSettings, 7.0, "Setting_screen_Musicon.png", 620, 735, 1.15f, 1.0f, 10},
};

TEST(SelectionScreens, EachScreenshotShowsItsPictureWhereTheLayoutPutsIt) {
    std::ifstream probe(resources() + "/level_selection_item_1.png");
    ASSERT_TRUE(probe) << "the game's resources are not built (" << resources() << ")";
    TempFolder temp;
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        shell::resetGlobals();
        const std::string script = temp.file("script.txt");
        std::ofstream(script) << shot.script;
        host::desktop::DesktopOptions options;
        options.resourceDir = resources();
        options.seed = 7;
        options.screenshotPath = temp.file("shot.png");
        options.at = shot.at;
        options.scriptPath = script;
        ASSERT_EQ(host::desktop::runDesktopGame(options), 0);

        Picture picture(options.screenshotPath);
        Picture sprite(resources() + "/" + shot.picture);
        ASSERT_TRUE(picture.loaded());
        ASSERT_TRUE(sprite.loaded());
        const float x = shot.designX * kScaleX, y = 1024 - shot.designY;
        const float sx = shot.scaleX * kScaleX, sy = shot.scaleY;
        const double there = desktop_test::agreement(picture, sprite, x, y, sx, sy, shot.gridSteps);
        EXPECT_GE(there, 0.8);
        for (auto [ox, oy] : {std::pair{15.0f, 0.0f}, {-15.0f, 0.0f}, {0.0f, 15.0f}, {0.0f, -15.0f}}) {
            EXPECT_GT(there, desktop_test::agreement(picture, sprite, x + ox, y + oy, sx, sy, shot.gridSteps) + 0.15)
                << "offset " << ox << "," << oy;
        }
        EXPECT_GT(there, desktop_test::agreement(picture, sprite, x, y, sx * 1.15f, sy * 1.15f, shot.gridSteps) + 0.1)
            << "larger";
    }
}

}   // namespace
