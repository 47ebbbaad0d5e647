// What a screenshot of the first title screen must show: not blank, and the play button's picture
// where the layout puts it (squeezed with the scene). Shared by the window's own test and the
// installed binary's.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "desktop_test_support.h"

namespace desktop_test {

// Where the layout puts the play button's centre on the first title screen, in window units:
// design (390, 390) scaled by (746/768, 1), 30 units to the right, then the scene's 0.91 squeeze
// about its centre.
inline constexpr float kPlayX = 390 * (746.0f / 768) + 30;
inline constexpr float kPlayY = 512 + (390 - 512) * 0.91f;

// `shot` is a 746 x 1024 screenshot taken 4 s into the run; `resourceDir` holds the play button's picture.
inline void expectTitleScreen(const Picture& shot, const std::string& resourceDir) {
    // Not blank: many colours, little black.
    std::set<std::uint32_t> colours;
    int black = 0;
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4) {
            colours.insert(shot.argb(x, y) & 0xf0f0f0);
            if (shot.at(x, y).near({0, 0, 0}, 8)) ++black;
        }
    }
    EXPECT_GT(colours.size(), 50u);
    EXPECT_LT(black, (shot.width() / 4) * (shot.height() / 4) / 4);

    // The play button's picture shows where the layout puts it: a grid over the picture,
    // compared with the screenshot at the button's size at 4 s (its idle pulse has it at
    // designScaleMean × 1.15 then) squeezed with the scene. Bubbles drift across it, so most
    // points, not all, must agree — and clearly more than at the unsqueezed place or a little
    // to any side.
    Picture button(resourceDir + "/mainscreen_Play.png");
    ASSERT_TRUE(button.loaded());
    const float pulse = (746.0f / 768 + 1) / 2 * 1.15f;
    auto agreement = [&](float centreX, float centreY, float scaleY) {
        return desktop_test::agreement(shot, button, centreX, centreY, pulse, scaleY);
    };
    const float px = kPlayX, py = 1024 - kPlayY;
    const double there = agreement(px, py, pulse * 0.91f);
    EXPECT_GE(there, 0.72);
    EXPECT_GT(there, agreement(px, 1024 - 390, pulse) + 0.1) << "the scene's squeeze moves and flattens it";
    for (auto [ox, oy] : {std::pair{20.0f, 0.0f}, {-20.0f, 0.0f}, {0.0f, 20.0f}, {0.0f, -20.0f}}) {
        EXPECT_GT(there, agreement(px + ox, py + oy, pulse * 0.91f) + 0.2) << "offset " << ox << "," << oy;
    }
}

}   // namespace desktop_test
