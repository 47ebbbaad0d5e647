// SkeletonNode on a real engine with a stub render backend: files come from the fixture folder,
// frames are stepped by the director, and what it draws is read from the frame's draw list.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "skeleton/pose.h"
#include "skeleton/skeleton_data.h"
#include "skeleton/skeleton_node.h"
#include "skeleton_support.h"
#include "tests/support/stub_engine.h"
#include "tests/support/temp_folder.h"

namespace {

class SkeletonNodeTest : public ::testing::Test, public test_support::StubEngine {
protected:
    SkeletonNodeTest() : StubEngine(TEST_FIXTURES) {
        render.sizes = {{"arm.png", {256, 128}}};
        engine->director().runWithScene(scene);
    }

    bool logged(std::string_view needle, std::string_view tag = "skeleton") const {
        return StubEngine::logged(tag, needle);
    }

    eng::ScenePtr scene = eng::create<eng::Scene>();

    skel::SkeletonNodePtr add(const std::string& json, eng::Vec2 position = {300, 200}) {
        auto node = skel::SkeletonNode::create(json, "arm.atlas");
        EXPECT_NE(node, nullptr);
        node->setPosition(position);
        scene->addChild(node);
        return node;
    }
    const eng::DrawList& drawn() { return engine->director().drawList(); }
    float upperRotation(const skel::SkeletonNode& node) { return node.pose().bones()[1].rotation; }
};

TEST_F(SkeletonNodeTest, EventKeysAreLoggedAsTheyPass) {
    auto node = add("events.json");
    ASSERT_TRUE(node->setAnimation(1, "walk", true));
    frames(20);   // a third of a second: the key at 0
    EXPECT_TRUE(logged(R"(events.json: event 'step' track=1 int=3 float=0)"));
    EXPECT_FALSE(logged("event 'ring'"));
    frames(20);   // past 0.5 s: the definition gives the text, the key the number
    EXPECT_TRUE(logged(R"(events.json: event 'ring' track=1 int=0 float=0.25 string=\"bell\")"));
}

TEST_F(SkeletonNodeTest, DumpsItsFileAndTheAnimationOfTrackOne) {
    auto node = add("arm.json");
    EXPECT_EQ(node->kind(), "skeleton");
    EXPECT_EQ(node->dumpExtra(), R"( file="arm.json" anim="")");
    ASSERT_TRUE(node->setAnimation(0, "scale", true));
    // Still empty although track 0 is playing: the dump reports track 1 alone.
    EXPECT_EQ(node->dumpExtra(), R"( file="arm.json" anim="")");
    ASSERT_TRUE(node->setAnimation(1, "rotate", true));
    frames(1);
    const std::string dump = eng::headless::dumpTree(*scene);
    EXPECT_NE(dump.find(R"(file="arm.json" anim="rotate")"), std::string::npos) << dump;
    EXPECT_NE(dump.find("skeleton z=0"), std::string::npos) << dump;
}

TEST_F(SkeletonNodeTest, ItsPositionIsTheSkeletonOriginAndItsBoxTheSetupBounds) {
    // arm4.json gives its setup box (x -10, y -20, 200 × 150); arm.json leaves it to the quads
    // (0, -10, 150 × 20).
    auto given = add("arm4.json");
    EXPECT_EQ(given->getContentSize(), (eng::Size{200, 150}));
    // The anchor is where the skeleton's origin lies within the box: 10 / 200 = 0.05 across and 20
    // / 150 up. That keeps the origin on the node's position.
    EXPECT_NEAR(given->getAnchorPoint().x, 0.05f, 1e-6f);
    EXPECT_NEAR(given->getAnchorPoint().y, 20 / 150.0f, 1e-6f);
    const eng::Rect box = given->getBoundingBox();
    // 300 - 10 = 290 and 200 - 20 = 180; adding the 200 × 150 size gives 490 and 330.
    EXPECT_NEAR(box.minX(), 290, 1e-3f);
    EXPECT_NEAR(box.minY(), 180, 1e-3f);
    EXPECT_NEAR(box.maxX(), 490, 1e-3f);
    EXPECT_NEAR(box.maxY(), 330, 1e-3f);

    auto computed = add("arm.json", {100, 600});
    EXPECT_EQ(computed->getContentSize(), (eng::Size{150, 20}));
    EXPECT_NEAR(computed->getAnchorPoint().y, 0.5f, 1e-6f);
    frames(1);
    // Upper part first (slot order), its bottom-left corner at (0, -10) from the origin.
    ASSERT_EQ(drawn().size(), 4u);
    // Two nodes with two slots each give four quads, so 0 and 2 are the upper parts of the first
    // and second node.
    for (std::size_t i : {0u, 2u}) {
        const eng::Vec2 origin = i == 0 ? eng::Vec2{300, 200} : eng::Vec2{100, 600};
        EXPECT_NEAR(drawn().commands()[i].corners[0].pos.x, origin.x, 1e-3f);
        EXPECT_NEAR(drawn().commands()[i].corners[0].pos.y, origin.y - 10, 1e-3f);
    }
}

TEST_F(SkeletonNodeTest, DrawsInSlotOrderMirrorsOnANegativeScaleAndTurnsClockwise) {
    auto node = add("arm.json");
    frames(1);
    ASSERT_EQ(drawn().size(), 2u);
    const eng::DrawCommand upper = drawn().commands()[0];
    const eng::DrawCommand lower = drawn().commands()[1];
    EXPECT_LE(upper.corners[2].u, 100 / 256.0f + 1e-6f);   // upperImg's region comes first
    EXPECT_NEAR(lower.corners[0].pos.x, 400, 1e-3f);       // then the lower part, from x = 100
    EXPECT_NE(upper.texture, nullptr);

    node->setScaleX(-1);
    frames(1);
    const eng::DrawCommand& mirrored = drawn().commands()[0];
    EXPECT_NEAR(mirrored.corners[0].pos.x, 300, 1e-3f);   // the image's left edge stays at the origin
    EXPECT_NEAR(mirrored.corners[1].pos.x, 200, 1e-3f);   // and its right edge goes left
    EXPECT_NEAR(drawn().commands()[1].corners[1].pos.x, 150, 1e-3f);
    EXPECT_FALSE(mirrored.axisAligned);
    EXPECT_NEAR(node->getBoundingBox().minX(), 150, 1e-3f);
    EXPECT_NEAR(node->getBoundingBox().maxX(), 300, 1e-3f);

    node->setScaleX(1);
    node->setRotation(90);   // clockwise on screen: the arm, pointing right, now points down
    frames(1);
    const eng::DrawCommand& turned = drawn().commands()[0];
    EXPECT_NEAR(turned.corners[1].pos.x, 290, 1e-3f);   // skeleton (100, -10)
    EXPECT_NEAR(turned.corners[1].pos.y, 100, 1e-3f);
}

TEST_F(SkeletonNodeTest, AnimatesWhileRunningAndKeepsThePoseWhenCleared) {
    auto node = add("arm.json");
    ASSERT_TRUE(node->setAnimation(1, "rotate", true));
    frames(30);
    // The bone turns 90 degrees a second, 1.5 per frame at 60 frames a second, so 1.6 allows for
    // one frame.
    EXPECT_NEAR(upperRotation(*node), 45, 1.6f);   // half a second, give or take the first frame
    node->clearTracks();
    const float held = upperRotation(*node);
    frames(30);
    // Exact equality is right here: with no track left, nothing writes to the pose.
    EXPECT_EQ(upperRotation(*node), held);
    EXPECT_EQ(node->currentAnimation(1), "");
    node->setToSetupPose();
    frames(1);
    EXPECT_EQ(upperRotation(*node), 0);

    // The queue runs on the frame clock too: "stepped" (1 s) once, then "rotate".
    ASSERT_TRUE(node->setAnimation(1, "stepped", false));
    ASSERT_TRUE(node->addAnimation(1, "rotate", true));
    // 55 frames are about 0.92 s and 65 about 1.08 s, which leaves five frames of room on either
    // side of the 1-second change.
    frames(55);
    EXPECT_EQ(node->currentAnimation(1), "stepped");
    frames(10);
    EXPECT_EQ(node->currentAnimation(1), "rotate");
}

TEST_F(SkeletonNodeTest, TintIsSlotTimesAttachmentTimesTheNodesColourAndOpacity) {
    auto node = add("arm.json");
    node->setColor({255, 0, 255});
    node->setOpacity(128);
    frames(1);
    // Lower slot: white at alpha 128/255.
    EXPECT_EQ(drawn().commands()[1].color, (eng::Color4B{255, 0, 255, 64}));
    ASSERT_TRUE(node->setSlotColor("lowerSlot", 0.1f, 0.1f, 0.1f, 0.25f));
    frames(1);
    // setSlotColor replaces the slot's own colour, alpha included: 0.25 × 128 = 32, where
    // multiplying with the old half alpha would give 16. Red is 0.1 × 255 = 25.5, rounded to 26,
    // and the node's green of 0 wipes out green.
    EXPECT_EQ(drawn().commands()[1].color, (eng::Color4B{26, 0, 26, 32}));
    EXPECT_FALSE(node->setSlotColor("nope", 1, 1, 1, 1));
    EXPECT_TRUE(logged("unknown slot 'nope'"));
}

TEST_F(SkeletonNodeTest, SlotsSkinsAndAnimationsAreLookedUpByName) {
    auto node = add("arm.json");
    EXPECT_EQ(node->slotNames(), (std::vector<std::string>{"upperSlot", "lowerSlot"}));
    EXPECT_TRUE(node->hasSlot("lowerSlot"));
    EXPECT_TRUE(node->hasAnimation("blink"));
    EXPECT_TRUE(node->hasSkin("red"));
    ASSERT_TRUE(node->setSkin("red"));
    frames(1);
    // Corner 3 is the image's top-left, so its v is the region's top row.
    EXPECT_NEAR(drawn().commands()[1].corners[3].v, 30 / 128.0f, 1e-6f);   // lowerRed's region, top at y = 30
    ASSERT_TRUE(node->setAnimation(1, "rotate", true));
    EXPECT_FALSE(node->setSkin("green"));
    EXPECT_FALSE(node->setAnimation(1, "wave", true));
    // The refused name must leave the running animation alone.
    EXPECT_EQ(node->currentAnimation(1), "rotate");
    EXPECT_TRUE(logged("unknown skin 'green'"));
    EXPECT_TRUE(logged("arm.json: unknown animation 'wave'"));
}

TEST_F(SkeletonNodeTest, MissingFilesGiveAnEmptySkeletonThatStillWorks) {
    struct Case {
        const char* json;
        const char* atlas;
        const char* tag;
        const char* logged;
    };
    // Applies to all three cases, but only the last gets far enough for the missing image to be
    // the reason nothing is drawn.
    render.sizes.erase("arm.png");
    const Case cases[] = {
        {"nowhere.json", "arm.atlas", "skeleton", "nowhere.json: file not found"},
        {"arm.json", "nowhere.atlas", "skeleton", "nowhere.atlas: file not found"},
        {"arm.json", "arm.atlas", "engine", "arm.png"},   // the page image does not load
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json + std::string(" ") + c.atlas);
        // Removes the previous case's node, so the quad count below belongs to this one alone.
        scene->removeAllChildren();
        lines.clear();
        auto node = skel::SkeletonNode::create(c.json, c.atlas);
        ASSERT_NE(node, nullptr);
        scene->addChild(node);
        EXPECT_TRUE(logged(c.logged, c.tag));
        // Animations come from the JSON, so they can be set even when the atlas or its image is
        // missing.
        EXPECT_EQ(node->setAnimation(1, "rotate", true), std::string(c.json) == "arm.json");
        node->clearTracks();
        node->setToSetupPose();
        frames(2);
        // Nothing is drawn, each time for another reason: no skeleton, no regions, no page
        // texture.
        EXPECT_EQ(drawn().size(), 0u);
    }
    // Without its page image the skeleton keeps its shape.
    EXPECT_EQ(std::static_pointer_cast<skel::SkeletonNode>(scene->getChildren().back())->getContentSize(),
              (eng::Size{150, 20}));
}

// Nodes made of the same files share one reading of them, which is what makes a screen with a
// character and its shadow, or one built again, cheap; a file changed on disk since, or one read
// with problems, is read again (and its problems reported again).
TEST(SkeletonReading, NodesOfTheSameFilesShareOneReadingUnlessAFileChangedOrHadProblems) {
    test_support::TempFolder folder;
    for (const char* name : {"arm.json", "arm.atlas"})
        std::filesystem::copy_file(std::string(TEST_FIXTURES) + "/" + name, folder.file(name));
    test_support::StubEngine stub(folder.path());
    stub.render.sizes = {{"arm.png", {256, 128}}};
    const auto data = [](const skel::SkeletonNodePtr& node) { return &node->pose().data(); };

    const auto first = skel::SkeletonNode::create("arm.json", "arm.atlas");
    const auto again = skel::SkeletonNode::create("arm.json", "arm.atlas");
    EXPECT_EQ(data(first), data(again));
    EXPECT_NE(data(first), data(skel::SkeletonNode::create("arm.json", "arm.atlas", 2.0f))) << "another scale";

    std::ifstream in(folder.file("arm.json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = R"("name": "upper", "parent": "root", "length": 100)";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), R"("name": "upper", "parent": "root", "length": 120)");
    std::ofstream(folder.file("arm.json"), std::ios::trunc) << text;
    const auto changed = skel::SkeletonNode::create("arm.json", "arm.atlas");
    EXPECT_NE(data(changed), data(first));
    EXPECT_FLOAT_EQ(changed->pose().data().bones[1].length, 120);
    EXPECT_FLOAT_EQ(first->pose().data().bones[1].length, 100) << "the nodes made before keep theirs";

    stub.lines.clear();
    const auto broken = skel::SkeletonNode::create("arm.json", "nowhere.atlas");
    const auto brokenAgain = skel::SkeletonNode::create("arm.json", "nowhere.atlas");
    EXPECT_NE(data(broken), data(brokenAgain));
    EXPECT_EQ(std::count_if(stub.lines.begin(), stub.lines.end(),
                            [](const std::string& line) {
                                return line.find("nowhere.atlas: file not found") != std::string::npos;
                            }),
              2);
}

}   // namespace
