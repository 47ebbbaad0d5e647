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
#include "tests/support/engine_on.h"

namespace {

class SkeletonAssets : public ::testing::Test, public test_support::EngineOn<eng::headless::HeadlessRender> {
protected:
    SkeletonAssets() : EngineOn(TUMBLEROOT_DEFAULT_RESOURCES) {}
    void traceLine(std::string_view line) override {
        if (line.rfind("log ", 0) == 0) logs.emplace_back(line);
    }

    std::vector<std::string> logs;
};

TEST_F(SkeletonAssets, EverySkeletonLoadsWithTheAnimationsAndSkinsItIsUsedWith) {
    for (const asset_test::SkeletonUse& use : asset_test::skeletonUses()) {
        SCOPED_TRACE(use.name);
        logs.clear();
        auto node = skel::SkeletonNode::create(use.name + ".json", use.name + ".atlas");
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(logs.empty()) << logs.front();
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
        scene->addChild(node);
        logs.clear();
        for (const std::string& anim : use.animations) {
            ASSERT_TRUE(node->setAnimation(1, anim, true)) << anim;
            frames(20);
            EXPECT_EQ(node->currentAnimation(1), anim);
            EXPECT_GT(engine->director().drawList().size(), 0u) << anim;
        }
        EXPECT_TRUE(logs.empty()) << logs.front();
        node->removeFromParent();
    }
}

}  // namespace
