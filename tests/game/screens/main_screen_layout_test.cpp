// The title screen as it is laid out: every picture's place, scale and depth at the build, the
// animals and butterflies that join it a second later, and the butterflies' rounds.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/label.h"
#include "shell/black_strip.h"
#include "shell/more_app_button.h"
#include "skeleton/skeleton_node.h"
#include "tests/game/screens/layout_check.h"
#include "tests/game/screens/main_screen_run.h"

namespace {

using gametest::childShowing;
using gametest::GameRun;
using screentest::expectPlaced;
using screentest::kDsx;
using screentest::kMean;
using screentest::openMainScreen;
using screentest::Placement;


// Looks at the screen as it stands right after the build, before the title has come down, and only
// at the end lets half a second pass.
TEST(MainScreenLayout, EveryPictureStartsInItsPlaceScaleAndDepth) {
    GameRun run;
    Main_Screen* screen = openMainScreen(run);
    ASSERT_NE(screen, nullptr);

    // Widths shrink by the window's factor while heights keep theirs, as designScaleY is 1. The
    // buttons are stretched on top of that, 1.15 times in width and 0.95 times in height.
    const eng::Vec2 design{kDsx, 1};
    const eng::Vec2 button{kDsx * 1.15f, 0.95f};
    // The 30 in the buttons' x is added after scaling, in window units: for the first button 50 *
    // kDsx + 30 is about 78.57. The title starts at y = 1500, far above its resting place.
    const Placement pictures[] = {
        {"mainscreen_bgipad.png", {373, 512}, design, 0},
        {"mainscreen_grassipad.png", {384 * kDsx, 85}, design, 2},
        {"mainscreen_micon.png", {50 * kDsx + 30, 779}, button, 3},
        {"mainscreen_Play.png", {390 * kDsx + 30, 390}, button, 3},
        {"Score.png", {450 * kDsx + 30, 900}, button, 3},
        {"Main_Setting.png", {545 * kDsx + 30, 900}, button, 3},
        {"mainscreen_soundon.png", {48 * kDsx + 30, 873}, button, 3},
        {"Title.png", {344 * kDsx, 1500}, {kDsx * 0.8f, 0.8f}, 10},
    };
    // A picture that is not found fails inside expectPlaced and ends only that call, so the rest
    // of the table is still checked.
    for (const Placement& p : pictures) expectPlaced(childShowing(*screen, p.file), p);
    for (int i = 1; i <= Main_Screen::kBubbleCount; ++i) {
        const std::string file = "mainscreen_Bubbles" + std::to_string(i) + ".png";
        // All bubbles start from one and the same point. The Placement keeps only a pointer to the
        // name, which is fine here because `file` outlives the call.
        expectPlaced(childShowing(*screen, file), {file.c_str(), {500 * kDsx, 500}, design, 20});
        EXPECT_EQ(screen->bubble(i - 1), childShowing(*screen, file)) << "bubble index = picture number - 1";
    }

    const eng::Label* privacy = screen->privacyLabel();
    ASSERT_NE(privacy, nullptr);
    // The text serves only as a label in the failure message; expectPlaced does not compare it
    // with the node.
    expectPlaced(privacy, {"Privacy Policy", {736, 150}, design, 2});
    // With the anchor at the top right corner, the position is that corner: the text ends 10 units
    // short of the right edge of the 746 wide window and hangs down from y = 150.
    EXPECT_EQ(privacy->getAnchorPoint(), (eng::Vec2{1, 1}));
    // The link hangs into the grass: it is drawn over it, so no letter loses its tail.
    const std::vector<eng::Node*> drawn = screen->sortedChildren();
    // The place in the drawing order, where a higher number is drawn later and so on top. Depth
    // alone cannot settle it, since the label and the grass are both at 2.
    const auto where = [&](const eng::Node* node) {
        return std::find(drawn.begin(), drawn.end(), node) - drawn.begin();
    };
    EXPECT_GT(where(privacy), where(childShowing(*screen, "mainscreen_grassipad.png")));
    EXPECT_EQ(privacy->style(), (eng::TextStyle{"Arial Rounded MT Bold", 40, true, eng::kWhite}));

    // The layers the screen carries, each at its depth (children are kept in drawing order).
    EXPECT_EQ(screentest::layersOf(*screen),
              (std::vector<std::pair<std::string, int>>{
                  {"MoreAppBTNCommon", 100}, {"BlackStrip", 1000}, {"ParticleSetup", 10000}}));

    // Half a second on, the title has come down to its resting place.
    run.harness.advance(0.5);
    // The title moves sideways as well as down, from design x 344 to 400.
    EXPECT_NEAR(screen->title()->getPosition().x, 400 * kDsx, 1e-3);
    EXPECT_NEAR(screen->title()->getPosition().y, 735, 1e-3);
}

TEST(MainScreenLayout, TheAnimalsJoinAfterOneSecondInTheirPlacesAndDrawOrder) {
    ASSERT_RESOURCES("lion.json", "MS_Monkey.json", "Ms_Squirrel.json", "Giraff.json", "elephant.json",
                     "pinkBlueButterfly1png.json", "Zebra.json", "Turtle_400.json", "MS_Shadow.png");
    GameRun run;
    Main_Screen* screen = openMainScreen(run);
    ASSERT_NE(screen, nullptr);
    // The wait is part of the contract: no lion may stand there at the build, only after the
    // creation a second later.
    EXPECT_EQ(childShowing(*screen, "lion.json"), nullptr);
    run.harness.advance(1.0);   // Json_Created has just run

    struct Animal {
        Placement at;
        const char* animation;   // playing on track 1 right after the creation
    };
    // Turns design numbers into what the node holds: x and the width take the window's factor, y
    // and the height stay. The lion's x of 150 becomes about 145.7 and its width scale of 0.5
    // about 0.486.
    auto skeleton = [](const char* file, float k, float x, float y, int z) {
        return Placement{file, {x * kDsx, y}, {kDsx * k, k}, z};
    };
    const Animal animals[] = {
        {skeleton("lion.json", 0.5f, 150, 151, 3), "Idle_EB"},
        {skeleton("MS_Monkey.json", 0.55f, 139, 488, 0), "Idle_EB"},
        {skeleton("Ms_Squirrel.json", 0.165f, 510, 169, 0), "Idle_EB"},
        {skeleton("Giraff.json", 0.95f, 640, 280, 0), "Idle_EB"},
        {skeleton("elephant.json", 1.2f, 361, 229, 0), "Idle_EB"},
        {skeleton("Zebra.json", 0.4f, 639, 141, 0), "Idle_EB"},
        {skeleton("Turtle_400.json", 0.4f, 344, 97, 0), "Idle_EB"},
    };
    for (const Animal& a : animals) {
        const eng::Node* node = childShowing(*screen, a.at.file);
        expectPlaced(node, a.at);
        const auto* animal = dynamic_cast<const skel::SkeletonNode*>(node);
        // Also stops the test for an animal that was not found, as the cast of a null pointer is
        // null, before its animation is read.
        ASSERT_NE(animal, nullptr) << a.at.file;
        EXPECT_EQ(animal->currentAnimation(1), a.animation) << a.at.file;
    }
    // Both tables follow the order in which the shadows were added, because the index picks the
    // i-th child showing that picture.
    const float shadowScales[] = {0.35f, 0.3f, 0.35f};
    const eng::Vec2 shadowPlaces[] = {{654, 187}, {348, 150}, {140, 170}};
    for (int i = 0; i < 3; ++i) {
        // Shadows use the mean of the two design factors on both axes and so keep their shape:
        // 0.35 becomes about 0.345.
        const float s = kMean * shadowScales[i];
        expectPlaced(childShowing(*screen, "MS_Shadow.png", i),
                     {"MS_Shadow.png", {shadowPlaces[i].x * kDsx, shadowPlaces[i].y}, {s, s}, 0});
    }

    // Equal depths draw in arrival order: the shadows over the first four animals, under the
    // zebra and the turtle, all of them behind the grass; the lion in front of it.
    std::vector<std::string> order;
    for (const eng::Node* child : screen->sortedChildren()) {
        const std::string extra = child->dumpExtra();
        const std::size_t at = extra.find("file=\"");
        if (at == std::string::npos) continue;
        // Takes what stands between the quotes. In file="lion.json" the name starts 6 characters
        // after `at`, the closing quote is at 15, and 15 - 0 - 6 leaves the 9 characters of the
        // name. Children whose dump has no file have been skipped above.
        const std::string file = extra.substr(at + 6, extra.find('"', at + 6) - at - 6);
        // The bubbles are left out: they share depth 20, above everything listed here, and were
        // checked at the build.
        if (file.find("Bubbles") == std::string::npos) order.push_back(file);
    }
    // The background comes first among the pictures at depth 0 because it was there from the
    // build. For the same reason the butterflies follow the grass at depth 2, and the lion follows
    // the five buttons at depth 3.
    EXPECT_EQ(order, (std::vector<std::string>{"mainscreen_bgipad.png",
                                               "MS_Monkey.json",
                                               "Ms_Squirrel.json",
                                               "Giraff.json",
                                               "elephant.json",
                                               "MS_Shadow.png",
                                               "MS_Shadow.png",
                                               "MS_Shadow.png",
                                               "Zebra.json",
                                               "Turtle_400.json",
                                               "mainscreen_grassipad.png",
                                               "pinkBlueButterfly1png.json",
                                               "pinkBlueButterfly1png.json",
                                               "mainscreen_micon.png",
                                               "mainscreen_Play.png",
                                               "Score.png",
                                               "Main_Setting.png",
                                               "mainscreen_soundon.png",
                                               "lion.json",
                                               "Title.png"}));
}

TEST(MainScreenLayout, TheButterfliesFlyTheirRoundsForEver) {
    ASSERT_RESOURCES("pinkBlueButterfly1png.json");
    GameRun run;
    Main_Screen* screen = openMainScreen(run);
    ASSERT_NE(screen, nullptr);
    run.harness.advance(1.0);   // Json_Created has just run
    // The two butterflies show the same file, so only their order of arrival tells them apart.
    // Both pointers are kept for all the looks below, so the same two nodes have to fly on through
    // the 110 s.
    const eng::Node* first = childShowing(*screen, "pinkBlueButterfly1png.json", 0);
    const eng::Node* second = childShowing(*screen, "pinkBlueButterfly1png.json", 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (const eng::Node* b : {first, second}) {
        const auto* butterfly = dynamic_cast<const skel::SkeletonNode*>(b);
        ASSERT_NE(butterfly, nullptr);
        EXPECT_EQ(butterfly->currentAnimation(1), "animation");
        EXPECT_EQ(butterfly->getLocalZOrder(), 2);
        EXPECT_NEAR(butterfly->getScaleX(), kDsx * 0.4f, 1e-5);
    }

    // (seconds after they appear, butterfly 1's and butterfly 2's design positions then)
    struct Waypoint {
        double at;
        eng::Vec2 first, second;
    };
    // The looks fall inside legs as well as at their ends. The first butterfly goes straight from
    // (45, 600) to (200, 20) in 20 s, so after 5 s it is a quarter of the way, at (83.75, 455).
    // The second rests for 5 s, then takes 20 s to (600, 30), and at 20 s has done three quarters.
    // At 53 s the first is back where it began, and the last two looks find it under way again.
    const Waypoint waypoints[] = {
        {0, {45, 600}, {730, 655}},       {5, {83.75f, 455}, {730, 655}},   {20, {200, 20}, {632.5f, 186.25f}},
        {25, {250, 15}, {600, 30}},       {28, {250, 15}, {532.5f, 28.5f}}, {53, {45, 600}, {350, 20}},
        {105, {45.75f, 571}, {720, 645}}, {110, {76, 484}, {720, 645}},
    };
    double now = 0;
    for (const Waypoint& w : waypoints) {
        SCOPED_TRACE(w.at);
        // The table counts from the butterflies' appearance while advance takes a step, so only
        // the difference is run: 15 s between the looks at 5 and 20. The times must therefore stay
        // in rising order.
        run.harness.advance(w.at - now);
        now = w.at;
        // The slack is far below one frame's travel, which is about 0.48 in y on the first
        // butterfly's opening leg (580 units in 20 s at 60 frames a second), so a leg that starts
        // a single frame late fails here.
        EXPECT_NEAR(first->getPosition().x, w.first.x * kDsx, 0.01);
        EXPECT_NEAR(first->getPosition().y, w.first.y, 0.01);
        EXPECT_NEAR(second->getPosition().x, w.second.x * kDsx, 0.01);
        EXPECT_NEAR(second->getPosition().y, w.second.y, 0.01);
    }
}

}   // namespace
