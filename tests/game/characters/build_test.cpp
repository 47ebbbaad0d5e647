// The layer as built: where each Character and its shadow stand, their size, skin and first idle
// loop, the shadow's colour on every slot, the suns, the drawing order, the touch listener, and
// the dump line the headless driver prints for a sun.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/character_views.h"
#include "engine/events.h"
#include "engine/trace.h"
#include "shell/metrics.h"
#include "skeleton/pose.h"
#include "tests/game/characters/character_run.h"

namespace {

using chartest::CharacterRun;

// What one Character's build should look like. Positions and scales are in design units and get
// multiplied by the design scale; offsetX is added afterwards, unscaled. The animal and its shadow
// share the file, the scales and the idle name.
struct Row {
    const char* json;
    float animalX, shadowX, offsetX, y, scaleX, scaleY;
    const char* idle;
};
// The rows follow the Character numbers, which start at 1, so Character 9 is kRows[8]. A negative
// scaleX mirrors the figure; only the lion is not mirrored. The horse is the one row whose width
// and height differ in size.
const Row kRows[] = {
    {"Giraff.json", 130, 127, 20, 40, -0.65f, 0.65f, "Idle_EB"},
    {"tiger.json", 150, 147, 0, 40, -1.3f, 1.3f, "Idle_EB"},
    {"Zebra.json", 180, 177, 0, 40, -0.6f, 0.6f, "Idle_EB"},
    {"pig.json", 190, 187, 0, 40, -0.8f, 0.8f, "Idle_EB"},
    {"horse.json", 150, 147, 20, 40, -0.8f, 0.6f, "Idle_EB"},
    {"elephant.json", 150, 147, 0, 50, -1.0f, 1.0f, "Idle"},
    {"dear.json", 130, 127, 30, 40, -0.8f, 0.8f, "Idle"},
    {"dog.json", 160, 158, 20, 40, -0.55f, 0.55f, "Idle"},
    {"lion.json", 190, 188, 0, 40, 0.75f, 0.75f, "Idle"},
};

// Positions are products of floats, so they are compared with a small tolerance.
void expectAt(const eng::Node& node, float x, float y) {
    EXPECT_NEAR(node.getPosition().x, x, 1e-3);
    EXPECT_NEAR(node.getPosition().y, y, 1e-3);
}

TEST(CharacterLayerBuild, EachCharacterAndItsShadowStandWhereTheirRowSays) {
    for (int index = 1; index <= 9; ++index) {
        SCOPED_TRACE(index);
        const Row& row = kRows[index - 1];
        // Each round builds its own engine and layer, so nothing carries over from the previous
        // Character.
        CharacterRun run(index, 0);
        ASSERT_NE(run.layer, nullptr);
        const float sx = designScaleX(), sy = designScaleY();
        skel::SkeletonNode* animal = run.layer->animal();
        skel::SkeletonNode* shadow = run.layer->shadow();
        ASSERT_NE(animal, nullptr);
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(animal->jsonFile(), row.json);
        EXPECT_EQ(shadow->jsonFile(), row.json);
        // The x offset and the 90 are screen units, added after the scaling.
        expectAt(*animal, sx * row.animalX + row.offsetX, sy * row.y + 90);
        // With both design scales at 2, the giraffe row puts the shadow at x = 2 * 127 + 20 = 274
        // and y = 2 * 40 + 90 = 170.
        expectAt(*shadow, sx * row.shadowX + row.offsetX, sy * row.y + 90);
        for (const skel::SkeletonNode* figure : {animal, shadow}) {
            EXPECT_NEAR(figure->getScaleX(), sx * row.scaleX, 1e-5);
            EXPECT_NEAR(figure->getScaleY(), sy * row.scaleY, 1e-5);
            EXPECT_EQ(figure->currentAnimation(1), row.idle);
            // The skin is called "Idle" even in the rows whose animation is "Idle_EB". Each figure
            // is compared with the skin found in its own skeleton data.
            EXPECT_EQ(figure->pose().skin(), figure->pose().data().findSkin("Idle"));
        }
        // The first idle loops: still on it after several cycles.
        run.advanceTo(9);
        EXPECT_EQ(animal->currentAnimation(1), row.idle);
        EXPECT_EQ(shadow->currentAnimation(1), row.idle);
    }
}

TEST(CharacterLayerBuild, TheShadowIsDarkAndSeeThroughOnEverySlotAndStaysSo) {
    const skel::Color4f kShadow{0.1f, 0.1f, 0.1f, 0.25f};
    for (int index = 1; index <= 9; ++index) {
        SCOPED_TRACE(index);
        CharacterRun run(index, 0);
        ASSERT_NE(run.layer, nullptr);
        const skel::SkeletonNode& shadow = *run.layer->shadow();
        const skel::SkeletonNode& animal = *run.layer->animal();
        // Without slots the loop in the check would pass without testing anything.
        ASSERT_FALSE(shadow.slotNames().empty());
        // The slots are fetched anew on every call, because the check runs once on the fresh build
        // and again after the animations have moved on.
        auto check = [&] {
            const auto& shadowSlots = shadow.pose().slots();
            const auto& animalSlots = animal.pose().slots();
            ASSERT_EQ(shadowSlots.size(), shadow.slotNames().size());
            for (std::size_t i = 0; i < shadowSlots.size(); ++i) {
                SCOPED_TRACE(shadow.slotNames()[i]);
                EXPECT_EQ(shadowSlots[i].color, kShadow);
                // The animal must keep the colours of its skeleton data, which shows that the
                // shadow's tint does not spill over to it.
                EXPECT_EQ(animalSlots[i].color, animal.pose().data().slots[i].color);
            }
        };
        check();
        // Through a reaction and its idle loops the colour is kept.
        run.harness.injectRandom({0});
        run.layer->Random_Animation_Play();
        run.harness.advance(3);
        check();
    }
}

TEST(CharacterLayerBuild, SunsStartTheirEntranceAtHomeAndDrawInTheirOrder) {
    CharacterRun run(2, 0);
    ASSERT_NE(run.layer, nullptr);
    // The build silences the sound effects that are still playing.
    EXPECT_NE(run.linesWith("effect stopall").size(), 0u);

    // Added in the order shadow, animal, sun, second sun; drawn by z-order 9 then 10.
    const auto& children = run.layer->getChildren();
    // The suns' places are fixed by index below, so a wrong count has to end the test here.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0].get(), run.layer->shadow());
    EXPECT_EQ(children[1].get(), run.layer->animal());
    EXPECT_EQ(children[2].get(), run.layer->sun());
    EXPECT_EQ(children[3].get(), run.layer->secondSun());
    EXPECT_EQ(run.layer->shadow()->getLocalZOrder(), 9);
    EXPECT_EQ(run.layer->animal()->getLocalZOrder(), 10);
    EXPECT_EQ(run.layer->sun()->getLocalZOrder(), 10);
    EXPECT_EQ(run.layer->secondSun()->getLocalZOrder(), 9);

    // Both suns share this one home point, given in design coordinates.
    const eng::Vec2 home = shell::designPoint(168, 780);
    const auto suns = run.suns();
    for (const skel::SkeletonNode* sun : suns) {
        EXPECT_EQ(sun->jsonFile(), "sun.json");
        expectAt(*sun, home.x, home.y);
        EXPECT_NEAR(sun->getScaleX(), 0.45f * designScaleX(), 1e-5);
        EXPECT_NEAR(sun->getScaleY(), 0.45f * designScaleY(), 1e-5);
    }
    // Watching also drives the engine: 8 seconds are 480 frames, well past the last change at 3.4,
    // so a loop that did not stay on "idle" would add entries.
    const auto timelines = chartest::watch(run, suns, 8);
    for (const auto& timeline : timelines) {
        // The names are asserted first because the times below are read from the second and third
        // entries.
        ASSERT_EQ(chartest::namesOf(timeline), (std::vector<std::string>{"start_game_character", "idle_EB", "idle"}));
        // Samples are taken once a frame, so a change can be seen a little late; two frames allow
        // about 0.033 seconds.
        EXPECT_NEAR(timeline[1].at, 1.4, 2 * chartest::kFrame);
        EXPECT_NEAR(timeline[2].at, 3.4, 2 * chartest::kFrame);
    }
}

TEST(CharacterLayerBuild, TheDriversDumpShowsEachSkeletonsFileAndAnimation) {
    CharacterRun run(9, 0);
    ASSERT_NE(run.layer, nullptr);
    run.harness.frames(1);
    std::istringstream dump(run.harness.dump());
    std::vector<std::string> skeletons;
    bool layerLine = false;
    for (std::string line; std::getline(dump, line);) {
        // The layer's own line is recognised by its class name and must also describe it as a
        // layer.
        if (line.find("class=Animation_Common_Class") != std::string::npos)
            layerLine = line.find("layer ") != std::string::npos;
        if (line.find("skeleton ") != std::string::npos) skeletons.push_back(line);
    }
    EXPECT_TRUE(layerLine);
    ASSERT_EQ(skeletons.size(), 4u);
    // Drawing order: the z-order 9 pair (shadow, second sun), then the z-order 10 pair.
    const char* expected[] = {
        "skeleton z=9 ",  "file=\"lion.json\" anim=\"Idle\"",
        "skeleton z=9 ",  "file=\"sun.json\" anim=\"start_game_character\"",
        "skeleton z=10 ", "file=\"lion.json\" anim=\"Idle\"",
        "skeleton z=10 ", "file=\"sun.json\" anim=\"start_game_character\"",
    };
    // The expectations lie in pairs: for i = 1, entries 2 and 3 hold the z-order and the file of
    // the second sun. One frame after the build the suns are still in their entrance.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(skeletons[i].find(expected[2 * i]), std::string::npos) << skeletons[i];
        EXPECT_NE(skeletons[i].find(expected[2 * i + 1]), std::string::npos) << skeletons[i];
    }
    const eng::Vec2 home = shell::designPoint(168, 780);
    // The position is put together with fixed3 so that it matches the dump's text exactly, without
    // a tolerance.
    std::ostringstream pos;
    pos << "pos=(" << eng::trace::fixed3(home.x) << "," << eng::trace::fixed3(home.y) << ")";
    // The last skeleton drawn is the first sun, in the z-order 10 pair.
    EXPECT_NE(skeletons[3].find(pos.str()), std::string::npos) << skeletons[3];
}

TEST(CharacterLayerBuild, RemembersTouchesWithoutTakingThemFromTheScene) {
    CharacterRun run(3, 0);
    ASSERT_NE(run.layer, nullptr);
    // A listener drawn below the character layer, as a scene's own listeners are.
    auto below = eng::create<eng::Layer>();
    int belowBegan = 0, belowEnded = 0;
    auto listener = std::make_shared<eng::TouchListener>();
    // This counts the touch and returns true in one expression, since the count is above 0 after
    // the increment. Returning true accepts the touch, so its end is expected here as well.
    listener->onBegan = [&](const eng::Touch&) { return ++belowBegan > 0; };
    listener->onEnded = [&](const eng::Touch&) { ++belowEnded; };
    below->addTouchListener(listener);
    // Order -1 puts this layer beneath the character layer. If that layer swallowed the touch,
    // both counters would stay at 0.
    run.bare.layer().addChild(below, -1);
    run.harness.frames(1);

    run.harness.down({300, 400});
    run.harness.frames(1);
    // The point is remembered as soon as the finger goes down, not only when it lifts.
    EXPECT_NEAR(run.layer->lastTouch().x, 300, 1e-3);
    EXPECT_NEAR(run.layer->lastTouch().y, 400, 1e-3);
    // The move and the release are handed over before the same frame, and the release point must
    // be the one that remains.
    run.harness.move({310, 420});
    run.harness.up({320, 430});
    run.harness.frames(1);
    EXPECT_NEAR(run.layer->lastTouch().x, 320, 1e-3);
    EXPECT_NEAR(run.layer->lastTouch().y, 430, 1e-3);
    EXPECT_EQ(belowBegan, 1);
    EXPECT_EQ(belowEnded, 1);
    // No animation answers a touch.
    EXPECT_EQ(run.layer->animal()->currentAnimation(1), "Idle_EB");
}

TEST(CharacterLayerBuild, TheBuildSwitchesInputOn) {
    CharacterRun run(1, 0);
    // Input is switched off after the run's own layer is built, so only the second build can
    // switch it on again. That layer is never added to a scene: creating it is enough.
    eng::director().setDispatchEnabled(false);
    auto another = Animation_Common_Class::create();
    ASSERT_NE(another, nullptr);
    EXPECT_TRUE(eng::director().isDispatchEnabled());
}

TEST(CharacterLayerBuild, ASceneReferenceReadsEmptyOnceItsSceneIsGone) {
    CharacterRun run(4, 2);
    ASSERT_NE(run.layer, nullptr);
    // The reference does not own the layer, so it must be locked to be read. While the scene runs,
    // the lock succeeds.
    animView2 = run.layer;
    run.harness.advance(1);
    ASSERT_NE(animView2.lock(), nullptr);

    eng::director().replaceScene(eng::create<eng::Scene>());
    // Replacing the scene is not enough: the test's own owning pointers would keep the layer
    // alive, so they are dropped too. After this, run.layer is null and helpers such as suns()
    // must not be called.
    run.layer.reset();
    gametest::EmptyApp::layer.reset();
    // The frames let the director finish the scene change before the reference is read.
    run.harness.frames(2);
    EXPECT_EQ(animView2.lock(), nullptr);
}

}   // namespace
