// The three selection screens as they are laid out when built: every picture's place, scale and
// depth, the skeletons' first animations, the labels' texts and styles, and the layers they carry.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/label.h"
#include "screens/animal_selection_screen.h"
#include "screens/animal_sub_level_selection_screen.h"
#include "screens/level_screen.h"
#include "skeleton/skeleton_node.h"
#include "tests/game/screens/layout_check.h"
#include "tests/game/screens/selection_run.h"

namespace {

using gametest::childShowing;
using screentest::expectPlaced;
using screentest::kDsx;
using screentest::kMean;
using screentest::layersOf;
using screentest::Placement;

// Already in window units: design x 384 · 746/768 = 373. Unlike the other places in the tables, it
// must not be multiplied by kDsx again.
constexpr eng::Vec2 kCentre{373, 512};
// Only x is squeezed to the window; design y is used as it is, so its factor stays 1.
constexpr eng::Vec2 kDesign{kDsx, 1};

// The child of `parent` showing the row's file is where the row puts it.
void expectChildPlaced(const eng::Node& parent, const Placement& p) {
    // `nth` tells children showing the same file apart and counts from 0. A row that leaves it out
    // means the first such child, so the second cloud needs a 1.
    expectPlaced(childShowing(parent, p.file, p.nth), p);
}

// Accepts the result of a failed lookup: a null node stays null through the cast and fails the
// assertion here. The assertion ends this helper alone, so the calling test goes on to its next
// check.
void expectSkeleton(const eng::Node* node, const char* animation) {
    const auto* skeleton = dynamic_cast<const skel::SkeletonNode*>(node);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->currentAnimation(1), animation);
}

// The positions are those of the build itself, so nothing may advance the clock between opening
// the screen and reading them; the skeletons are still at scale 0 here.
TEST(SelectionLayout, TheCategoryScreenAtItsBuild) {
    ASSERT_RESOURCES("level_selection_item_1.png", "backgroundImg_back_1_1.png", "Turtle_400.json", "snail.json",
                     "sun.json", "Bubble_Rotation_Particle.plist");
    // The template type and the enum value have to name the same screen. The run gives up after
    // three frames and leaves `screen` null, hence the assertion before it is dereferenced. The
    // pointer is borrowed, so `level` must stay alive as long as `screen` is used.
    screentest::ScreenRun<Level_Screen> level(shell::Screen::Level);
    ASSERT_NE(level.screen, nullptr);
    const Level_Screen& screen = *level.screen;

    // Shared by the ten category pictures: 1.2 · 746/768 is about 1.166 in width, and 0.9 in
    // height.
    const eng::Vec2 category{kDsx * 1.2f, 0.9f};
    // Each row is file, place, scale, depth and, where a file repeats, its index. Design x is
    // multiplied by kDsx: slot 1 at 200 lands at about 194, which is where the navigation walk
    // taps it.
    const Placement pictures[] = {
        {"backgroundImg_back_1_1.png", kCentre, kDesign, 1},
        {"backgroundImg_back_1_v2.png", kCentre, kDesign, 2},
        {"Background_Cloud.png", kCentre, kDesign, 0},
        {"Background_Cloud.png", kCentre, kDesign, 0, 1},
        {"backgroundImg_front_1_1.png", kCentre, kDesign, 3},
        {"backgroundImg_front_1_2.png", kCentre, kDesign, 10},
        {"Bubble_Rotation_Particle.plist", {384 * kDsx, 250}, {kMean, kMean}, 10},
        {"level_back.png", {60 * kDsx, 900}, {kDsx * 1.15f, 1}, 11},
        {"level_selection_item_1.png", {200 * kDsx, 780}, category, 10},
        {"level_selection_item_2.png", {365 * kDsx, 880}, category, 10},
        {"level_selection_item_3.png", {560 * kDsx, 875}, category, 10},
        {"level_selection_item_4.png", {140 * kDsx, 600}, category, 10},
        {"level_selection_item_5.png", {365 * kDsx, 680}, category, 10},
        {"level_selection_item_6.png", {610 * kDsx, 670}, category, 10},
        {"level_selection_item_7.png", {320 * kDsx, 300}, category, 10},
        {"level_selection_item_8.png", {650 * kDsx, 508}, category, 10},
        {"level_selection_item_9.png", {130 * kDsx, 400}, category, 10},
        {"level_selection_item_10.png", {510 * kDsx, 370}, category, 10},
        // The animals and the sun grow from nothing where they start.
        {"Turtle_400.json", {180 * kDsx, 160}, {0, 0}, 5},
        {"snail.json", {0, 160}, {0, 0}, 5},
        {"sun.json", {204 * kDsx, 426}, {0, 0}, 5},
    };
    for (const Placement& p : pictures) expectChildPlaced(screen, p);
    // The first animation is already chosen at the build although the skeletons have no visible
    // size yet, so it can be read without running any frames.
    expectSkeleton(childShowing(screen, "Turtle_400.json"), "Tap2");
    expectSkeleton(childShowing(screen, "snail.json"), "Idle");
    expectSkeleton(childShowing(screen, "sun.json"), "start_game_character");
    // Whole-vector equality: an extra layer, a missing one or a different order fails as much as a
    // wrong depth does. The strip's 1000 is above every depth in the table.
    EXPECT_EQ(layersOf(screen),
              (std::vector<std::pair<std::string, int>>{{"MoreAppBTNCommon", 100}, {"BlackStrip", 1000}}));
}

TEST(SelectionLayout, TheCharacterSelectionAtItsBuild) {
    ASSERT_RESOURCES("animal_selection_ite_1.png", "animal_sele_babble.png", "animal_selection_bg_sky.png");
    screentest::ScreenRun<Animal_Selection_Screen> characters(shell::Screen::AnimalSelection);
    ASSERT_NE(characters.screen, nullptr);
    const Animal_Selection_Screen& screen = *characters.screen;

    const Placement pictures[] = {
        {"animal_selection_bg_sky.png", kCentre, kDesign, 0},
        {"animal_selection_bg_forrest.png", kCentre, kDesign, 0},
        {"animal_selection_bg.png", kCentre, kDesign, 0},
        {"level_back.png", {60 * kDsx, 965}, {kDsx * 1.15f, 1}, 0},
        {"Bubble_Rotation_Particle.plist", {384 * kDsx, 250}, {kMean, kMean}, 10},
    };
    for (const Placement& p : pictures) expectChildPlaced(screen, p);

    // Homes in design units, row by row from the top and left to right, with the middle column 50
    // higher than its neighbours. The array is sized by kAnimalCount, so a change of that count
    // needs a matching change here.
    const eng::Vec2 homes[Animal_Selection_Screen::kAnimalCount] = {
        {157, 647}, {380, 697}, {605, 647}, {157, 425}, {380, 475}, {605, 425}, {157, 208}, {380, 258}, {605, 208}};
    // Slots count from 1 because the file names do, while `homes` counts from 0. Slot 5 reads
    // homes[4], {380, 475}, and 380 · 746/768 gives about 369, the x at which the navigation walk
    // taps animal 5.
    for (int slot = 1; slot <= Animal_Selection_Screen::kAnimalCount; ++slot) {
        // Kept in a named string because the row below takes its c_str(), which is valid only
        // while this string lives.
        const std::string file = "animal_selection_ite_" + std::to_string(slot) + ".png";
        const eng::Vec2 home = homes[slot - 1];
        expectChildPlaced(screen, {file.c_str(), {home.x * kDsx, home.y}, {kDsx * 1.1f, 0.8f}, 10});
        // Its bubble frame sits behind it, at the middle of its picture.
        const eng::Node* animal = childShowing(screen, file);
        ASSERT_NE(animal, nullptr);
        // The frame is a child of the animal, so its place is given in the animal's own unscaled
        // units: half the content size is the middle, whatever scale the animal has.
        const eng::Size size = animal->getContentSize();
        expectChildPlaced(
            *animal, {"animal_sele_babble.png", {size.width / 2, size.height / 2}, {kMean * 0.84f, kMean * 0.84f}, -1});
    }

    const eng::Label* title = screen.title();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "SELECT YOUR CHARACTER!");
    EXPECT_EQ(title->style(), (eng::TextStyle{"Marker Felt", 55, false, {117, 100, 255}}));
    EXPECT_NEAR(title->getPosition().x, 384 * kDsx, 1e-3);
    EXPECT_NEAR(title->getPosition().y, 900, 1e-3);
    // Both axes take the mean scale, so the letters keep their proportions while the pictures
    // around them are squeezed in x.
    EXPECT_NEAR(title->getScaleX(), kMean, 1e-5);
    EXPECT_NEAR(title->getScaleY(), kMean, 1e-5);
    EXPECT_EQ(title->getLocalZOrder(), 0);
    EXPECT_EQ(layersOf(screen), (std::vector<std::pair<std::string, int>>{{"BlackStrip", 1000}}));
}

TEST(SelectionLayout, TheModeSelectionAtItsBuild) {
    ASSERT_RESOURCES("animal_sele_babble.png", "owl.json", "horse.json", "Bee.json", "animal_selection_bg.png");
    screentest::ScreenRun<Animal_Sub_Level_Selection_Screen> modes(shell::Screen::ModeSelection);
    ASSERT_NE(modes.screen, nullptr);
    const Animal_Sub_Level_Selection_Screen& screen = *modes.screen;

    // The bubbles are stretched unevenly, and what hangs inside them is stretched along with them.
    const eng::Vec2 bubble{kDsx * 1.2f, 0.9f};
    const Placement pictures[] = {
        {"animal_selection_bg_sky.png", kCentre, kDesign, 0},
        {"animal_selection_bg_forrest.png", kCentre, kDesign, 0},
        {"animal_selection_bg.png", kCentre, {1, 1}, 0},   // the foreground alone is not design-scaled
        {"level_back.png", {60 * kDsx, 965}, {kDsx * 1.15f, 1}, 0},
        {"animal_sele_babble.png", {220 * kDsx, 730}, bubble, 0},
        {"animal_sele_babble.png", {580 * kDsx, 730}, bubble, 0, 1},
        {"animal_sele_babble.png", {580 * kDsx, 355}, bubble, 0, 2},
        {"Bubble_Rotation_Particle.plist", {384 * kDsx, 250}, {kMean, kMean}, 2},
    };
    for (const Placement& p : pictures) expectChildPlaced(screen, p);

    // Inside each bubble, in the bubble's own units: its title and its animal.
    using Modes = Animal_Sub_Level_Selection_Screen;
    // What is checked for one mode. Both places are relative to the bubble that holds the title
    // and the animal, so neither carries kDsx.
    struct Inside {
        Modes::Mode mode;
        const char* title;
        eng::Vec2 titleAt;
        Placement animal;
    };
    // The owl's 0.4 by 0.4 shows on screen as about 0.466 by 0.36 once the bubble's 1.2 · kDsx and
    // 0.9 are applied.
    const Inside insides[] = {
        {Modes::Learn, "LET'S LEARN!", {136, 272}, {"owl.json", {120, 40}, {0.4f, 0.4f}, 10}},
        {Modes::Play, "LET'S PLAY!", {137, 271}, {"horse.json", {130, 40}, {0.3f, 0.25f}, 10}},
        {Modes::Pop, "BUBBLE POP!", {136, 270}, {"Bee.json", {130, 50}, {0.45f, 0.45f}, 10}},
    };
    for (const Inside& in : insides) {
        SCOPED_TRACE(in.title);
        // All three bubbles show the same picture, so the bubble is fetched by its mode; a lookup
        // by file could not tell which mode it belongs to.
        const eng::Sprite* home = screen.bubble(in.mode);
        ASSERT_NE(home, nullptr);
        expectChildPlaced(*home, in.animal);
        expectSkeleton(childShowing(*home, in.animal.file), "Idle");
        const eng::Label* title = screen.title(in.mode);
        ASSERT_NE(title, nullptr);
        // The title comes from its own accessor, so its parent is checked too: the place below
        // means something only inside the right bubble.
        EXPECT_EQ(title->getParent(), home);
        EXPECT_EQ(title->getString(), in.title);
        EXPECT_EQ(title->style(), (eng::TextStyle{"Marker Felt", 35, false, eng::kWhite}));
        // Exact comparison works here because the place is a pair of whole numbers with no scale
        // factor in it.
        EXPECT_EQ(title->getPosition(), in.titleAt);
        EXPECT_EQ(title->getScaleX(), 1.0f);
        EXPECT_EQ(title->getScaleY(), 1.0f);
    }
    EXPECT_EQ(layersOf(screen),
              (std::vector<std::pair<std::string, int>>{{"Animation_Common_Class", 0}, {"BlackStrip", 1000}}));
}

}   // namespace
