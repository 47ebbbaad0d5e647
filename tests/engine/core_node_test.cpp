// Nodes: placement and transforms, drawing order, colour cascade, tree edits during walks, and the
// image nodes (sprite, label) with the texture cache under them.
#include <cmath>

#include "tests/support/stub_engine.h"

namespace core_test {
namespace {

using namespace test_support;
using CoreTest = StubEngineTest;

using eng::Vec2;

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

TEST_F(CoreTest, TransformsPlaceRotateAndScaleAboutTheRightPoints) {
    t.addImage("box.png", 100, 50);
    auto layer = eng::create<eng::Layer>();
    scene->addChild(layer);
    auto sprite = eng::Sprite::create("box.png");
    sprite->setPosition(200, 300);
    layer->addChild(sprite);

    // Sprites anchor at their centre: the box is centred on the position.
    const eng::Rect box = sprite->getBoundingBox();
    expectNear(box.origin, {150, 275}, "sprite box origin");
    EXPECT_FLOAT_EQ(box.size.width, 100);
    EXPECT_FLOAT_EQ(box.size.height, 50);

    // Layers are placed by their bottom-left corner and pivot about their centre.
    layer->setPosition(10, 20);
    expectNear(layer->convertToWorldSpace({0, 0}), {10, 20}, "layer corner");
    layer->setRotation(90);   // clockwise, about the window centre (373, 512) + (10, 20)
    expectNear(layer->convertToWorldSpace({373, 512}), {383, 532}, "pivot stays");
    expectNear(layer->convertToWorldSpace({383, 512}), {383, 522}, "right turns to down");
    layer->setRotation(0);

    // A scene scaled to 0.91 vertically shrinks about its centre, and touches convert through it.
    scene->setScaleY(0.91f);
    expectNear(scene->convertToWorldSpace({373, 0}), {373, 512 - 512 * 0.91f}, "scene bottom");
    const Vec2 world = sprite->convertToWorldSpace({50, 25});   // the sprite's centre
    expectNear(world, {210, 512 + (320 - 512) * 0.91f}, "sprite centre in the window");
    expectNear(sprite->convertToNodeSpace(world), {50, 25}, "back into the sprite");
    expectNear(layer->convertToNodeSpace(world), {200, 300}, "into the layer");

    // The bounding box uses the node's own transform only (the scene's scale is not in it).
    sprite->setScale(2);
    sprite->setRotation(90);
    const eng::Rect turned = sprite->getBoundingBox();
    expectNear(turned.origin, {150, 200}, "turned box origin");
    EXPECT_NEAR(turned.size.width, 100, 1e-3);
    EXPECT_NEAR(turned.size.height, 200, 1e-3);
}

TEST_F(CoreTest, EmptyAndParkedNodesAreNeverHit) {
    auto empty = eng::Sprite::create("missing.png");
    empty->setPosition(100, 100);
    scene->addChild(empty);
    EXPECT_EQ(empty->getContentSize(), (eng::Size{0, 0}));
    EXPECT_FALSE(empty->getBoundingBox().contains({100, 100}));
    EXPECT_TRUE(t.hasLine("log engine \"image not found: missing.png\""));

    t.addImage("ball.png", 40, 40);
    auto parked = eng::Sprite::create("ball.png");
    parked->setPosition(100, 100);
    parked->setScale(0);
    EXPECT_FALSE(parked->getBoundingBox().contains({100, 100}));
    parked->setScale(1);
    EXPECT_TRUE(parked->getBoundingBox().contains({120, 80}));   // edges count as inside
}

std::vector<std::string> drawnFiles(const eng::DrawList& list) {
    std::vector<std::string> out;
    for (const auto& c : list.commands())
        if (c.texture) out.push_back(std::filesystem::path(c.texture->key).stem().string());
    return out;
}

TEST_F(CoreTest, ChildrenDrawByZThenArrivalWithNegativesBeforeTheParent) {
    for (const char* name : {"parent", "a", "b", "c", "d"}) t.addImage(std::string(name) + ".png", 10, 10);
    auto parent = eng::Sprite::create("parent.png");
    scene->addChild(parent);
    auto a = eng::Sprite::create("a.png");
    auto b = eng::Sprite::create("b.png");
    auto c = eng::Sprite::create("c.png");
    auto d = eng::Sprite::create("d.png");
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    t.frames(1);
    EXPECT_EQ(drawnFiles(t.director().drawList()), (std::vector<std::string>{"b", "parent", "d", "a", "c"}));

    a->setLocalZOrder(-2);
    c->setVisible(false);
    t.frames(1);
    EXPECT_EQ(drawnFiles(t.director().drawList()), (std::vector<std::string>{"a", "b", "parent", "d"}));
}

TEST_F(CoreTest, OpacityCascadesAndTintsMultiply) {
    t.addImage("p.png", 10, 10);
    auto parent = eng::Sprite::create("p.png");
    auto child = eng::Sprite::create("p.png");
    parent->addChild(child);
    scene->addChild(parent);
    parent->setOpacity(128);
    parent->setColor({200, 100, 50});
    child->setOpacity(128);
    child->setColor({128, 255, 255});
    t.frames(1);
    const auto& cmds = t.director().drawList().commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].color, (eng::Color4B{200, 100, 50, 128}));
    EXPECT_EQ(cmds[1].color, (eng::Color4B{100, 100, 50, 64}));
}

TEST_F(CoreTest, TreeEditsDuringWalksAreSafe) {
    // A timer removes a sibling whose own timer is due in the same pass: that one never fires,
    // and the removed node's running action is stopped once.
    auto first = eng::create<eng::Node>();
    auto second = eng::create<eng::Node>();
    scene->addChild(first);
    scene->addChild(second);
    int starts = 0, stops = 0, secondFired = 0;
    second->runAction(std::make_shared<CountingAction>(5.0, &starts, &stops));
    first->scheduleOnce([&](float) { second->removeFromParent(); }, "remove", 0.1f);
    second->scheduleOnce([&](float) { ++secondFired; }, "late", 0.1f);
    t.frames(10);
    EXPECT_EQ(secondFired, 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(second->getNumberOfRunningActions(), 0);

    // An action that releases its own node (remove-self) in the middle of a sequence.
    int after = 0;
    {
        auto doomed = eng::create<eng::Node>();
        scene->addChild(doomed);
        doomed->runAction(eng::act::sequence({eng::act::removeSelf(), eng::act::call([&] { ++after; })}));
    }
    t.frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->getChildren().size(), 2u);   // the layer and `first`
}

TEST_F(CoreTest, ANodeCannotBeAddedUnderItselfOrItsOwnChildren) {
    auto parent = eng::create<eng::Node>();
    auto child = eng::create<eng::Node>();
    parent->addChild(child);
    parent->addChild(parent);
    child->addChild(parent);   // would make a loop that every walk follows for ever
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_TRUE(child->getChildren().empty());
    EXPECT_EQ(t.count("log engine \"addChild: a node cannot be added under itself"), 2u);
    scene->addChild(parent);
    t.frames(1);
    EXPECT_TRUE(child->isRunning());
}

TEST_F(CoreTest, TextureCacheKeepsOneTexturePerFileAndNeverCachesFailures) {
    t.addImage("ok.png", 64, 32);
    auto one = eng::Sprite::create("ok.png");
    auto two = eng::Sprite::create("ok.png");
    EXPECT_EQ(one->texture(), two->texture());
    EXPECT_EQ(t.render.loads, 1);
    EXPECT_EQ(one->getContentSize(), (eng::Size{64, 32}));

    t.addBrokenImage("bad.png");
    EXPECT_EQ(eng::Sprite::create("bad.png")->texture(), nullptr);
    EXPECT_EQ(eng::Sprite::create("bad.png")->texture(), nullptr);
    EXPECT_EQ(t.render.loads, 3);   // tried again: failures are not cached

    // A file that appears later (the host's more-apps picture) loads then.
    EXPECT_EQ(eng::Sprite::create("late.png")->texture(), nullptr);
    t.addImage("late.png", 8, 8);
    EXPECT_NE(eng::Sprite::create("late.png")->texture(), nullptr);

    auto& cache = t.engine->textures();
    EXPECT_EQ(cache.size(), 2u);
    two.reset();
    cache.removeUnused();
    EXPECT_EQ(cache.size(), 1u);   // `one` still uses ok.png
    one.reset();
    cache.removeUnused();
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(CoreTest, LabelSizeComesFromTheRenderedText) {
    auto label = eng::Label::create("Apple", "Arial Rounded MT Bold", 40);
    EXPECT_EQ(label->getContentSize(), (eng::Size{50, 40}));
    EXPECT_EQ(label->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    label->setString("A");
    EXPECT_EQ(label->getContentSize(), (eng::Size{10, 40}));
    label->setString("");
    EXPECT_EQ(label->getContentSize(), (eng::Size{0, 0}));
    EXPECT_EQ(label->dumpExtra(), " text=\"\"");
}

// Light text is drawn over a dark copy of itself, offset down and right and drawn first; dark text
// alone. Neither changes the label's size.
TEST_F(CoreTest, LightLabelsDrawOverADarkShadowOfThemselves) {
    struct Case {
        eng::Color3B color;
        std::size_t quads;
    };
    for (const Case& c : {Case{eng::kWhite, 2}, Case{{255, 230, 80}, 2}, Case{{255, 165, 0}, 2}, Case{eng::kBlack, 1},
                          Case{{255, 0, 0}, 1}, Case{{30, 60, 200}, 1}}) {
        eng::TextStyle style;
        style.size = 50;
        style.color = c.color;
        auto label = eng::create<eng::Label>("Apple", style);
        ASSERT_NE(label, nullptr);
        eng::DrawList list;
        label->draw(list, eng::Affine{}, eng::Color4B{255, 255, 255, 200});
        ASSERT_EQ(list.size(), c.quads);
        const eng::DrawCommand& text = list.commands().back();
        EXPECT_EQ(text.color, (eng::Color4B{255, 255, 255, 200}));
        EXPECT_EQ(text.corners[0].pos, (Vec2{0, 0}));
        if (c.quads == 1) continue;
        const eng::DrawCommand& shadow = list.commands().front();
        EXPECT_EQ(shadow.texture, text.texture);
        EXPECT_EQ(shadow.color, (eng::Color4B{0, 0, 0, 120}));
        EXPECT_EQ(shadow.corners[0].pos, (Vec2{3, -3}));
        EXPECT_EQ(label->getContentSize(), (eng::Size{50, 50}));
    }
}

}   // namespace
}   // namespace core_test
