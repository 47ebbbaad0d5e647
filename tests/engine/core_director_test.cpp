// The director: scene requests and swaps, transitions, pause, and the engine context's life.
#include <limits>

#include "tests/support/stub_engine.h"

#include "engine/random.h"

namespace core_test {
namespace {

using namespace test_support;
using CoreTest = StubEngineTest;

// A scene that counts its entries and exits.
struct WatchedScene : eng::Scene {
    int enters = 0, exits = 0;
    // The base class goes first, as it does the engine's own work of entering; the counter only
    // watches. onExit keeps the same order.
    void onEnter() override {
        eng::Scene::onEnter();
        ++enters;
    }
    void onExit() override {
        eng::Scene::onExit();
        ++exits;
    }
};

// The layer carries the name that shows up in the trace, as in "scene First fade 0.1". The derived
// type is returned so that tests can read the counters.
std::shared_ptr<WatchedScene> watched(const std::string& name) {
    auto s = eng::create<WatchedScene>();
    s->addChild(eng::create<NamedLayer>(name));
    return s;
}

TEST_F(CoreTest, RequestsAreTracedAndSwappedAtTheEndOfTheFrame) {
    // The line gives the scene's name, the kind of transition and its duration in seconds.
    EXPECT_TRUE(t.hasLine("scene Main none 0"));
    auto first = watched("First");
    auto second = watched("Second");
    // Asked for from a timer: applied at the end of that frame's update, and asking again
    // before the swap replaces the request.
    scene->scheduleOnce(
        [&](float) {
            // Both requests are traced as they are made, but only the last is carried out. The
            // fade goes with the dropped request, so the second scene comes in without a
            // transition.
            t.director().replaceScene(first, eng::Transition::fade(0.1f));
            t.director().replaceScene(second);
            EXPECT_EQ(t.director().getRunningScene(), scene.get());
        },
        "leave", 0);
    t.frames(1);
    EXPECT_EQ(t.director().getRunningScene(), second.get());
    EXPECT_FALSE(t.director().isInTransition());
    EXPECT_TRUE(t.hasLine("scene First fade 0.1"));
    EXPECT_TRUE(t.hasLine("scene Second none 0"));
    EXPECT_EQ(first->enters, 0);
    EXPECT_EQ(second->enters, 1);

    // Asking for the running scene again withdraws a pending request: it goes on running.
    int ticks = 0;
    // An interval of 0 fires once a frame, so two ticks in two frames show that the withdrawn
    // request did not hold the scene up at all.
    second->schedule([&](float) { ++ticks; }, "tick", 0);
    t.director().replaceScene(first);
    t.director().replaceScene(second);
    t.frames(2);
    EXPECT_EQ(t.director().getRunningScene(), second.get());
    EXPECT_EQ(first->enters, 0);
    EXPECT_EQ(ticks, 2);

    t.director().replaceScene(first, eng::Transition::roundFade(1.0f));
    EXPECT_TRUE(t.hasLine("scene First round-fade 1"));
    // This frame only begins the transition; the 60 after it make up its one second.
    t.frames(1);
    EXPECT_EQ(second->exits, 0);   // frozen, not gone, while the transition runs
    t.frames(60);
    EXPECT_EQ(second->exits, 1);
    EXPECT_EQ(first->enters, 1);
}

TEST_F(CoreTest, TransitionsDrawBothScenesRunTheNewOneAndFreezeTheOldOne) {
    struct Case {
        eng::Transition transition;
        // What is drawn over the scenes: a quad whose alpha changes for the fade, an iris whose
        // radius changes for the round fade.
        eng::DrawCommand::Kind cover;
    };
    for (const Case& c : {Case{eng::Transition::fade(1.0f), eng::DrawCommand::Kind::Quad},
                          Case{eng::Transition::roundFade(1.0f), eng::DrawCommand::Kind::Iris}}) {
        SCOPED_TRACE(eng::transitionName(c.transition.kind));
        t.addImage("old.png", 10, 10);
        t.addImage("new.png", 10, 10);
        auto old = namedScene("Old");
        t.runNow(old);
        auto oldSprite = eng::Sprite::create("old.png");
        old->addChild(oldSprite);
        int oldStarts = 0, oldStops = 0;
        oldSprite->runAction(std::make_shared<CountingAction>(10, &oldStarts, &oldStops));
        // 60 units in 10 s is 6 a second, or 0.1 a frame, so a position tells how many frames a
        // scene has run.
        oldSprite->runAction(eng::act::moveBy(10, {60, 0}));
        t.frames(1);

        auto next = namedScene("New");
        auto newSprite = eng::Sprite::create("new.png");
        next->addChild(newSprite);
        newSprite->runAction(eng::act::moveBy(10, {60, 0}));
        int newTicks = 0;
        newSprite->schedule([&](float) { ++newTicks; }, "tick", 0);
        t.director().replaceScene(next, c.transition);
        t.frames(1);   // the transition begins at the end of this frame
        ASSERT_TRUE(t.director().isInTransition());
        EXPECT_EQ(t.director().getRunningScene(), next.get());

        std::vector<float> covers;
        std::vector<std::string> shown;
        // Stops one frame short of the full second, so both scenes are still held and each frame
        // has a cover to look at.
        for (int i = 0; i < 59; ++i) {
            t.frames(1);
            const auto& cmds = t.director().drawList().commands();
            // The order matters: the scene's sprite first, then the cover on top of it.
            ASSERT_EQ(cmds.size(), 2u);
            shown.push_back(cmds[0].texture->key.find("old.png") != std::string::npos ? "old" : "new");
            ASSERT_EQ(cmds[1].kind, c.cover);
            covers.push_back(c.cover == eng::DrawCommand::Kind::Iris ? cmds[1].radius : cmds[1].color.a);
        }
        EXPECT_EQ(shown.front(), "old");
        // Fully closed means the smallest radius for the iris but the highest alpha for the quad,
        // hence the two searches.
        EXPECT_EQ(shown.back(), "new");
        // The cover closes over the old scene and opens on the new one.
        const auto darkest = std::distance(covers.begin(), c.cover == eng::DrawCommand::Kind::Iris
                                                               ? std::min_element(covers.begin(), covers.end())
                                                               : std::max_element(covers.begin(), covers.end()));
        // Index 29 is the 30th frame, half of the one-second transition. One frame either way is
        // allowed.
        EXPECT_NEAR(static_cast<double>(darkest), 29, 1);
        EXPECT_FLOAT_EQ(oldSprite->getPosition().x, 0.1f);   // frozen since the request
        EXPECT_EQ(newTicks, 59);                             // running since the transition began
        // 59 frames at 0.1 each: the frame in which the transition began did not move the new
        // scene.
        EXPECT_FLOAT_EQ(newSprite->getPosition().x, 5.9f);
        EXPECT_EQ(oldStops, 0);

        t.frames(1);   // one second: the old scene leaves now, its stop steps run
        EXPECT_FALSE(t.director().isInTransition());
        EXPECT_EQ(oldStops, 1);
        EXPECT_EQ(t.director().drawList().size(), 1u);
        // Once the test drops its own pointers, an expired watch proves that the director and the
        // finished transition no longer hold the old scene.
        std::weak_ptr<eng::Scene> oldWatch = old;
        old.reset();
        oldSprite.reset();
        EXPECT_TRUE(oldWatch.expired());
    }
}

TEST_F(CoreTest, PauseStopsTheClockAndTheDrawing) {
    t.addImage("a.png", 10, 10);
    auto sprite = eng::Sprite::create("a.png");
    scene->addChild(sprite);
    sprite->runAction(eng::act::moveBy(1, {60, 0}));
    int ticks = 0;
    sprite->schedule([&](float) { ++ticks; }, "tick", 0);
    t.frames(10);
    t.director().pause();
    // Pausing twice counts as once: it is traced a single time, and the one resume below is enough
    // to go on.
    t.director().pause();
    const double time = t.director().gameTime();
    // Half a second of frames goes by, yet ticks, position and game time must stay where they
    // were.
    t.frames(30);
    EXPECT_EQ(ticks, 10);
    EXPECT_FLOAT_EQ(sprite->getPosition().x, 10);
    EXPECT_EQ(t.director().gameTime(), time);
    t.director().resume();
    t.frames(1);
    EXPECT_EQ(ticks, 11);
    EXPECT_EQ(t.count("engine paused"), 1u);
    EXPECT_EQ(t.count("engine resumed"), 1u);
    EXPECT_EQ(t.director().drawList().size(), 1u);

    // A frame time a misbehaving clock gives (not a number, endless) moves nothing.
    const float x = sprite->getPosition().x;
    t.frames(1, std::numeric_limits<double>::quiet_NaN());
    t.frames(1, std::numeric_limits<double>::infinity());
    EXPECT_EQ(sprite->getPosition().x, x);
    // Only the one good frame after resuming has been added; the two bad frame times left the
    // clock alone.
    EXPECT_EQ(t.director().gameTime(), time + 1.0 / 60);
}

// Builds its own engine rather than using the fixture, since it has to end the engine and look at
// what remains.
TEST(CoreEngine, TheContextInstallsItsServicesAndEndsScenesFirst) {
    int stops = 0, starts = 0;
    std::weak_ptr<eng::Node> watch;
    {
        StubEngine t;
        EXPECT_EQ(eng::Engine::current(), t.engine.get());
        EXPECT_EQ(eng::trace::sink(), &t);
        EXPECT_FALSE(t.engine->files().resourceDir().empty());
        // The stub engine's random source is seeded with 1, so a fresh source with that seed must
        // give the same first number.
        eng::RandomSource same(1);
        EXPECT_EQ(t.engine->random().next(), same.next());

        auto scene = namedScene("Last");
        t.runNow(scene);
        auto node = eng::create<eng::Node>();
        scene->addChild(node);
        node->runAction(std::make_shared<CountingAction>(5, &starts, &stops));
        // The node owns the action and the action's callback owns the node. This cycle would keep
        // both alive for good unless ending the engine drops the action.
        node->runAction(eng::act::repeatForever(eng::act::callN([node](eng::Node*) {})));   // holds its node
        t.frames(2);
        watch = node;
        node.reset();
        scene.reset();
        // Ended by hand while the stub is still there, so the stop step and the cleared services
        // can be checked before the block closes.
        t.engine.reset();
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(eng::Engine::current(), nullptr);
        EXPECT_EQ(eng::trace::sink(), nullptr);
    }
    EXPECT_EQ(starts, 1);
    // Nothing holds the node any more, so the cycle was broken when the engine ended.
    EXPECT_TRUE(watch.expired());
}

}   // namespace
}   // namespace core_test
