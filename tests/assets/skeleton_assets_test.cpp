// Every skeleton the screens create loads cleanly from the generated NAME.json and NAME.atlas
// (no log line from the reader: every region is in the atlas, every field is understood), has
// every animation and skin the screens set on it, can be recoloured slot by slot (the Characters'
// shadows) and draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asset_names.h"
#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "skeleton/skeleton_node.h"
#include "tests/support/game_run.h"

namespace {

class SkeletonAssets : public ::testing::Test {
protected:
    gametest::BareRun run{eng::headless::defaultResourceDir()};
    eng::Layer& scene = run.layer();

    // The log lines written since the last clearLogs().
    std::vector<std::string> logsSince() const { return test_support::linesWith(run.harness.lines(), " log "); }
    void clearLogs() { run.harness.clearLines(); }
};

TEST_F(SkeletonAssets, EverySkeletonLoadsWithTheAnimationsAndSkinsItIsUsedWith) {
    for (const asset_test::SkeletonUse& use : asset_test::skeletonUses()) {
        SCOPED_TRACE(use.name);
        clearLogs();
        auto node = skel::SkeletonNode::create(use.name + ".json", use.name + ".atlas");
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(logsSince().empty()) << logsSince().front();
        EXPECT_GT(node->getContentSize().width, 10.0f);
        EXPECT_GT(node->getContentSize().height, 10.0f);
        for (const std::string& anim : use.animations) EXPECT_TRUE(node->hasAnimation(anim)) << anim;
        for (const std::string& skin : use.skins) EXPECT_TRUE(node->setSkin(skin)) << skin;
        const std::vector<std::string> slots = node->slotNames();
        EXPECT_GE(slots.size(), 2u) << "built from parts, not one picture";
        for (const std::string& slot : slots) EXPECT_TRUE(node->setSlotColor(slot, 0.1f, 0.1f, 0.1f, 0.25f)) << slot;
    }
}

TEST_F(SkeletonAssets, EveryAnimationPlaysAndTheFigureIsDrawn) {
    for (const asset_test::SkeletonUse& use : asset_test::skeletonUses()) {
        SCOPED_TRACE(use.name);
        auto node = skel::SkeletonNode::create(use.name + ".json", use.name + ".atlas");
        ASSERT_NE(node, nullptr);
        node->setPosition({373, 300});
        scene.addChild(node);
        clearLogs();
        for (const std::string& anim : use.animations) {
            ASSERT_TRUE(node->setAnimation(1, anim, true)) << anim;
            run.harness.frames(20);
            EXPECT_EQ(node->currentAnimation(1), anim);
            EXPECT_GT(eng::director().drawList().size(), 0u) << anim;
        }
        EXPECT_TRUE(logsSince().empty()) << logsSince().front();
        node->removeFromParent();
    }
}

}   // namespace
