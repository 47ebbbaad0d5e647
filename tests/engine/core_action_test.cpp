// Actions: counts, the start rule (ends and starts), leftover time, end values, curves, stop steps, clone/reverse.
#include "tests/support/stub_engine.h"

namespace core_test {
namespace {

using namespace test_support;
using CoreTest = StubEngineTest;

namespace act = eng::act;
using eng::Vec2;

TEST_F(CoreTest, RunningActionCountFollowsSequencesDelaysAndFinishedActions) {
    auto node = eng::create<eng::Node>();
    scene->addChild(node);
    node->runAction(act::sequence({act::delay(0.5), act::moveBy(0.5, {10, 0})}));
    node->runAction(act::delay(0.25));
    node->runAction(act::moveTo(0.1, {5, 5}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3);   // counted from the moment they are run

    t.frames(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3);
    t.frames(1);   // 0.1 s: the move is done and detached in this frame
    EXPECT_EQ(node->getNumberOfRunningActions(), 2);
    t.frames(9);   // 0.25 s
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    t.frames(44);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    t.frames(1);   // 1.0 s: the sequence ends exactly on time
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(node->getPosition(), (Vec2{15, 5}));

    node->runAction(act::repeatForever(act::delay(0.1)));
    t.frames(100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

// The timing rule: a half-second action or timer started in frame k ends or fires in frame k + 30,
// whichever pass of frame k started it.
TEST_F(CoreTest, AnActionOrTimerStartedInAFrameEndsExactlyItsDurationLater) {
    struct Started {
        std::uint64_t at = 0, actionEnded = 0, timerFired = 0;
    };
    const auto frameNow = [this] { return t.director().frameCount(); };
    // Starts a 0.5 s delay and a 0.5 s timer on `node` and notes the frames.
    const auto startOn = [&](eng::Node& node, Started& s) {
        s.at = frameNow();
        node.runAction(act::sequence({act::delay(0.5), act::call([&] { s.actionEnded = frameNow(); })}));
        node.scheduleOnce([&](float) { s.timerFired = frameNow(); }, "half", 0.5f);
    };

    Started fromTouch, fromTimer, fromAction, fromBuild;
    auto touched = eng::create<eng::Node>();
    scene->addChild(touched);
    auto listener = std::make_shared<eng::TouchListener>();
    listener->onBegan = [&](const eng::Touch&) {
        startOn(*touched, fromTouch);
        return false;
    };
    touched->addTouchListener(listener);
    t.director().queueTouch(eng::TouchPhase::Began, {1, 1});

    auto timed = eng::create<eng::Node>();
    scene->addChild(timed);
    timed->scheduleOnce([&](float) { startOn(*timed, fromTimer); }, "start", 0);
    auto acting = eng::create<eng::Node>();
    scene->addChild(acting);
    acting->runAction(act::call([&] { startOn(*acting, fromAction); }));

    t.frames(40);
    // Last, as it replaces the scene the others run in.
    // A scene built in a timer callback and swapped in at the end of that frame.
    eng::NodePtr built;
    scene->scheduleOnce(
        [&](float) {
            auto next = namedScene("Next");
            built = eng::create<eng::Node>();
            next->addChild(built);
            startOn(*built, fromBuild);
            t.director().replaceScene(next);
        },
        "build", 0);

    t.frames(40);
    const std::pair<const char*, Started*> paths[] = {
        {"touch", &fromTouch}, {"timer", &fromTimer}, {"action", &fromAction}, {"build", &fromBuild}};
    for (const auto& [name, s] : paths) {
        SCOPED_TRACE(name);
        ASSERT_NE(s->at, 0u);
        EXPECT_EQ(s->actionEnded, s->at + 30);
        EXPECT_EQ(s->timerFired, s->at + 30);
    }
}

// The other half of the rule: an action run in frame k starts in frame k. An instant scale to 0
// run from a tap hides its node in the tap's own frame, and a timed action that comes first in
// its sequence (the shape of a sound) starts in frame k and stops in frame k + 30, so it lasts
// its whole half second — from a touch, a timer or an action's callback alike.
TEST_F(CoreTest, AnActionRunInAFrameStartsInThatFrame) {
    struct Started {
        std::uint64_t at = 0, startedAt = 0, stoppedAt = 0;
        int starts = 0, stops = 0;
        float scaleAtTheEndOfItsFrame = -1;
    };
    const auto frameNow = [this] { return t.director().frameCount(); };
    const auto startOn = [&](eng::Node& node, Started& s) {
        s.at = frameNow();
        node.runAction(act::scaleTo(0, 0));
        node.runAction(act::sequence({std::make_shared<CountingAction>(0.5, &s.starts, &s.stops), act::delay(0.25)}));
    };
    // Notes, after each frame, when each path's action started and stopped.
    const auto watch = [&](eng::Node& node, Started& s, int frames) {
        for (int i = 0; i < frames; ++i) {
            t.frames(1);
            if (s.starts == 1 && s.startedAt == 0) s.startedAt = frameNow();
            if (s.stops == 1 && s.stoppedAt == 0) s.stoppedAt = frameNow();
            if (s.at != 0 && frameNow() == s.at) s.scaleAtTheEndOfItsFrame = node.getScaleX();
        }
    };

    Started fromTouch, fromTimer, fromAction;
    auto touched = eng::create<eng::Node>();
    scene->addChild(touched);
    auto listener = std::make_shared<eng::TouchListener>();
    listener->onBegan = [&](const eng::Touch&) {
        startOn(*touched, fromTouch);
        return false;
    };
    touched->addTouchListener(listener);
    t.director().queueTouch(eng::TouchPhase::Began, {1, 1});
    watch(*touched, fromTouch, 40);

    auto timed = eng::create<eng::Node>();
    scene->addChild(timed);
    timed->scheduleOnce([&](float) { startOn(*timed, fromTimer); }, "start", 0.1f);
    watch(*timed, fromTimer, 40);

    auto acting = eng::create<eng::Node>();
    scene->addChild(acting);
    acting->runAction(act::sequence({act::delay(0.1), act::call([&] { startOn(*acting, fromAction); })}));
    watch(*acting, fromAction, 40);

    const std::pair<const char*, Started*> paths[] = {
        {"touch", &fromTouch}, {"timer", &fromTimer}, {"action", &fromAction}};
    for (const auto& [name, s] : paths) {
        SCOPED_TRACE(name);
        ASSERT_NE(s->at, 0u);
        EXPECT_EQ(s->scaleAtTheEndOfItsFrame, 0.0f) << "the instant scale is seen in its own frame";
        EXPECT_EQ(s->startedAt, s->at);
        EXPECT_EQ(s->stoppedAt, s->at + 30);
    }
}

TEST_F(CoreTest, ActionsOfASceneBuiltBeforeItRunsStartWhenItEnters) {
    auto next = namedScene("Next");
    auto node = eng::create<eng::Node>();
    next->addChild(node);
    node->setPosition(5, 0);
    node->runAction(act::moveTo(1.0, {60, 0}));
    node->setPosition(0, 0);   // start values are read when the action starts, not when it is run
    t.frames(30);
    EXPECT_EQ(node->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);

    t.runNow(next);   // swapped in at the end of this frame's update
    EXPECT_EQ(node->getPosition(), (Vec2{0, 0}));
    t.frames(1);
    EXPECT_FLOAT_EQ(node->getPosition().x, 1);
    t.frames(59);
    EXPECT_EQ(node->getPosition(), (Vec2{60, 0}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(CoreTest, SequencesAndRepeatsCarryLeftoverTimeWithoutDrift) {
    // 0.125 s is 7.5 frames: only carried leftover time gives exactly 8 cycles a second.
    auto node = eng::create<eng::Node>();
    scene->addChild(node);
    int forever = 0, finite = 0, fast = 0;
    node->runAction(act::repeatForever(act::sequence({act::delay(0.125), act::call([&] { ++forever; })})));
    auto counted =
        act::repeat(act::sequence({act::delay(0.0625), act::call([&] { ++finite; }), act::delay(0.0625)}), 1000);
    node->runAction(counted);
    node->runAction(act::speed(act::repeat(act::sequence({act::delay(0.25), act::call([&] { ++fast; })}), 400), 2.0f));
    auto mover = eng::create<eng::Node>();
    scene->addChild(mover);
    mover->runAction(act::repeatForever(act::sequence({act::moveBy(0.125, {10, 3}), act::moveBy(0.125, {-10, -3})})));

    t.frames(7499);
    EXPECT_EQ(forever, 999);
    EXPECT_EQ(finite, 1000);
    EXPECT_EQ(fast, 400);                              // twice as fast: 400 cycles of 0.25 s in 50 s
    EXPECT_EQ(node->getNumberOfRunningActions(), 2);   // the finite repeat has 1/60 s to go
    t.frames(1);                                       // 125 s
    EXPECT_EQ(forever, 1000);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    EXPECT_NEAR(mover->getPosition().x, 0, 1e-3);
    EXPECT_NEAR(mover->getPosition().y, 0, 1e-3);

    // Cycles far shorter than a frame cannot hold a frame up: each step runs a bounded number.
    int tiny = 0;
    mover->runAction(act::repeatForever(act::sequence({act::delay(1e-12), act::call([&] { ++tiny; })})));
    t.frames(2);
    EXPECT_GT(tiny, 0);
    EXPECT_LE(tiny, 20000);
}

TEST(CoreCurves, BackEasesAndTheJumpCurveAtKnownPoints) {
    struct Point {
        float (*curve)(float);
        float t, want;
    };
    const Point points[] = {
        {act::backIn, 0, 0},
        {act::backIn, 0.5f, -0.0876975f},
        {act::backIn, 1, 1},
        {act::backOut, 0, 0},
        {act::backOut, 0.5f, 1.0876975f},
        {act::backOut, 1, 1},
        {act::backInOut, 0, 0},
        {act::backInOut, 0.25f, -0.0996818f},
        {act::backInOut, 0.5f, 0.5f},
        {act::backInOut, 0.75f, 1.0996818f},
        {act::backInOut, 1, 1},
    };
    for (const auto& p : points) EXPECT_NEAR(p.curve(p.t), p.want, 1e-6) << "t=" << p.t;
    EXPECT_EQ(act::backIn(1), 1.0f);   // exact end values
    EXPECT_EQ(act::backOut(1), 1.0f);
}

TEST_F(CoreTest, EasesAndJumpsMoveAlongTheirCurvesAndEndExactly) {
    auto eased = eng::create<eng::Node>();
    auto jumper = eng::create<eng::Node>();
    scene->addChild(eased);
    scene->addChild(jumper);
    jumper->setPosition(10, 20);
    eased->runAction(act::easeBackOut(act::moveTo(1.0, {100, 0})));
    jumper->runAction(act::jumpBy(1.0, {100, 0}, 50, 2));

    t.frames(15);   // a quarter: the top of the first jump
    EXPECT_NEAR(jumper->getPosition().x, 35, 1e-3);
    EXPECT_NEAR(jumper->getPosition().y, 70, 1e-3);
    t.frames(15);   // half: between the jumps, and the ease past its target
    EXPECT_NEAR(jumper->getPosition().y, 20, 1e-3);
    EXPECT_NEAR(eased->getPosition().x, 108.76975f, 1e-3);
    t.frames(30);
    EXPECT_EQ(jumper->getPosition(), (Vec2{110, 20}));
    EXPECT_EQ(eased->getPosition(), (Vec2{100, 0}));

    // An eased composite that takes no time still runs its instant parts.
    int calls = 0;
    eased->runAction(act::easeBackOut(act::sequence({act::call([&] { ++calls; })})));
    eased->runAction(act::easeBackInOut(act::spawn({act::call([&] { ++calls; })})));
    t.frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(eased->getNumberOfRunningActions(), 0);
}

TEST_F(CoreTest, PropertyActionsReadStartValuesAndEndExactly) {
    auto n = eng::create<eng::Node>();
    scene->addChild(n);
    n->setRotation(350);
    n->setOpacity(100);
    n->setScale(0.3f);
    n->runAction(act::rotateTo(1.0, 10));   // the short way: through 360
    n->runAction(act::fadeIn(1.0));
    n->runAction(act::scaleTo(1.0, 0.7f, 0.9f));
    n->runAction(act::tintTo(1.0, {0, 128, 255}));
    t.frames(30);
    EXPECT_NEAR(n->getRotation(), 360, 1e-3);
    EXPECT_NEAR(n->getOpacity(), 178, 1);
    EXPECT_NEAR(n->getScaleX(), 0.5f, 1e-5);
    t.frames(30);
    EXPECT_EQ(n->getRotation(), 10);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_EQ(n->getScaleX(), 0.7f);
    EXPECT_EQ(n->getScaleY(), 0.9f);
    EXPECT_EQ(n->getColor(), (eng::Color3B{0, 128, 255}));

    n->runAction(act::sequence({act::hide(), act::place({7, 8}), act::rotateBy(0.5, -20), act::fadeOut(0.5)}));
    t.frames(1);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getPosition(), (Vec2{7, 8}));
    t.frames(59);
    EXPECT_EQ(n->getRotation(), -10);
    EXPECT_EQ(n->getOpacity(), 0);
}

TEST_F(CoreTest, ACustomActionsStopStepRunsExactlyOnce) {
    struct Case {
        const char* how;
        std::function<void(eng::Node&)> end;
    };
    const Case cases[] = {
        {"finishes", [&](eng::Node&) { t.frames(40); }},
        {"stopAllActions",
         [&](eng::Node& n) {
             n.stopAllActions();
             n.stopAllActions();
         }},
        {"stopAction", [&](eng::Node& n) { n.stopActionByTag(7); }},
        {"leaves the scene", [&](eng::Node& n) { n.removeFromParent(); }},
        {"its scene is replaced", [&](eng::Node&) { t.runNow(namedScene("Other")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto current = namedScene("Host");
        t.runNow(current);
        auto node = eng::create<eng::Node>();
        current->addChild(node);
        int starts = 0, stops = 0, nestedStarts = 0, nestedStops = 0;
        auto direct = std::make_shared<CountingAction>(0.5, &starts, &stops);
        direct->setTag(7);
        node->runAction(direct);
        node->runAction(act::sequence(
            {act::delay(0.25), std::make_shared<CountingAction>(0.25, &nestedStarts, &nestedStops), act::delay(1)}));
        t.frames(20);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(nestedStarts, 1);
        EXPECT_EQ(stops, 0);
        c.end(*node);
        t.frames(60);
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(nestedStops, 1);
        EXPECT_EQ(starts, 1);
    }

    // Stopped before its first step: it never started, so it never stops.
    int starts = 0, stops = 0;
    auto node = eng::create<eng::Node>();
    scene->addChild(node);
    node->runAction(std::make_shared<CountingAction>(1, &starts, &stops));
    node->stopAllActions();
    t.frames(5);
    EXPECT_EQ(starts + stops, 0);
}

TEST_F(CoreTest, CloneAndReverseGiveFreshIndependentActions) {
    auto a = eng::create<eng::Node>();
    auto b = eng::create<eng::Node>();
    scene->addChild(a);
    scene->addChild(b);
    std::vector<int> order;
    auto seq = act::sequence({act::moveBy(0.5, {30, 0}), act::call([&] { order.push_back(1); }),
                              act::jumpBy(0.5, {0, 10}, 5, 1), act::call([&] { order.push_back(2); })});
    a->runAction(seq);
    t.frames(15);
    b->runAction(seq->clone());   // the clone is unstarted and does not share the original's state
    t.frames(45);
    EXPECT_EQ(a->getPosition(), (Vec2{30, 10}));
    EXPECT_EQ(order, (std::vector<int>{1, 1, 2}));   // a at 0.5 s, b at 0.75 s, a at 1 s
    a->runAction(seq->reverse());                    // calls first, moves undone in reverse order
    t.frames(60);
    EXPECT_EQ(a->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(b->getPosition(), (Vec2{30, 10}));
    EXPECT_EQ(order, (std::vector<int>{1, 1, 2, 2, 2, 1}));
}

}   // namespace
}   // namespace core_test
