// The scheduler: timing, restarting a pending key, order, cancelling, and timers of scenes that
// are not (or no longer) running.
#include "tests/support/stub_engine.h"

namespace core_test {
namespace {

using namespace test_support;
using CoreTest = StubEngineTest;

// Records the frame numbers (counted from the test's start) at which a timer fires.
struct FireLog {
    explicit FireLog(StubEngine& engine) : t(engine) {}
    StubEngine& t;
    int frame = 0;
    std::vector<int> fired;
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            t.frames(1);
        }
    }
    eng::TimerFn record() {
        return [this](float) { fired.push_back(frame); };
    }
};

TEST_F(CoreTest, ARestartedPendingTimerFiresOnceAtTheNewTime) {
    struct Case {
        float first;
        int restartAfter;
        float second;
        int firesAt;
    };
    const Case cases[] = {
        {1.0f, 30, 2.0f, 150},   // later than the first timing would have been
        {2.0f, 30, 0.5f, 60},    // earlier
        {1.0f, 59, 1.0f, 119},   // one frame before it was due: counted afresh
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firesAt);
        auto node = eng::create<eng::Node>();
        scene->addChild(node);
        FireLog log{t};
        node->scheduleOnce(log.record(), "burst", c.first);
        log.run(c.restartAfter);
        node->scheduleOnce(log.record(), "burst", c.second);
        EXPECT_TRUE(node->isScheduled("burst"));
        log.run(300);
        EXPECT_EQ(log.fired, (std::vector<int>{c.firesAt}));
        EXPECT_FALSE(node->isScheduled("burst"));
        node->removeFromParent();
    }
}

TEST_F(CoreTest, TimersCountFromTheFirstPassAndNeverDrift) {
    auto node = eng::create<eng::Node>();
    scene->addChild(node);
    FireLog once{t}, repeated{t}, everyFrame{t};
    node->scheduleOnce(once.record(), "once", 1.0f);               // sixty frames make one second
    node->schedule(repeated.record(), "repeat", 0.25f, 2, 1.0f);   // 1.0, then 2 more every 0.25
    node->schedule(everyFrame.record(), "frame", 0);
    int eighths = 0;
    node->schedule([&](float) { ++eighths; }, "eighth", 0.125f);   // 7.5 frames: carried leftover
    FireLog* all[] = {&once, &repeated, &everyFrame};
    for (int i = 1; i <= 7500; ++i) {
        for (FireLog* l : all) l->frame = i;
        t.frames(1);
    }
    EXPECT_EQ(once.fired, (std::vector<int>{60}));
    EXPECT_EQ(repeated.fired, (std::vector<int>{60, 75, 90}));
    ASSERT_EQ(everyFrame.fired.size(), 7500u);
    EXPECT_EQ(everyFrame.fired.front(), 1);
    EXPECT_EQ(eighths, 1000);
}

TEST_F(CoreTest, DueTimersFireInSchedulingOrderAndCancelAtOnce) {
    auto a = eng::create<eng::Node>();
    auto b = eng::create<eng::Node>();
    auto c = eng::create<eng::Node>();
    for (auto& n : {a, b, c}) scene->addChild(n);
    std::vector<std::string> order;
    c->scheduleOnce([&](float) { order.push_back("c"); }, "x", 0.5f);
    a->scheduleOnce([&](float) { order.push_back("a"); }, "x", 0.5f);
    b->scheduleOnce(
        [&](float) {
            order.push_back("b");
            c->unscheduleAllCallbacks();   // c's second timer was due in this same pass
        },
        "x", 0.5f);
    c->scheduleOnce([&](float) { order.push_back("c2"); }, "y", 0.5f);
    int selfCalls = 0;
    a->schedule(
        [&](float) {
            if (++selfCalls == 3) a->unschedule("self");
        },
        "self", 0);
    t.frames(60);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(selfCalls, 3);
    EXPECT_FALSE(a->isScheduled("self"));

    // A one-shot that schedules its own key again from its callback gets a fresh timer.
    int chained = 0;
    std::function<void(float)> again = [&](float) {
        if (++chained < 3) b->scheduleOnce(again, "chain", 0.1f);
    };
    b->scheduleOnce(again, "chain", 0.1f);
    t.frames(60);
    EXPECT_EQ(chained, 3);
}

TEST_F(CoreTest, TimersOfASceneBuiltBeforeItRunsWaitUntilItEnters) {
    auto next = namedScene("Next");
    auto node = eng::create<eng::Node>();
    next->addChild(node);
    FireLog once{t}, every{t};
    node->scheduleOnce(once.record(), "once", 1.0f);
    node->schedule(every.record(), "every", 0.5f);
    int updates = 0;
    struct Updating : eng::Node {
        int* count = nullptr;
        void update(float) override { ++*count; }
    };
    auto updating = std::make_shared<Updating>();
    updating->count = &updates;
    next->addChild(updating);
    updating->scheduleUpdate();

    once.run(100);
    EXPECT_TRUE(once.fired.empty());
    EXPECT_TRUE(every.fired.empty());
    EXPECT_EQ(updates, 0);

    t.runNow(next);   // enters at the end of this frame
    once.frame = every.frame = 0;
    for (int i = 1; i <= 60; ++i) {
        once.frame = every.frame = i;
        t.frames(1);
    }
    EXPECT_EQ(once.fired, (std::vector<int>{60}));
    EXPECT_EQ(every.fired, (std::vector<int>{30, 60}));
    EXPECT_EQ(updates, 60);
    updating->unscheduleUpdate();
    t.frames(5);
    EXPECT_EQ(updates, 60);
}

TEST_F(CoreTest, AReplacedScenesTimersNeverFireAgain) {
    for (auto transition : {eng::Transition::none(), eng::Transition::roundFade(1.0f)}) {
        SCOPED_TRACE(eng::transitionName(transition.kind));
        auto old = namedScene("Old");
        t.runNow(old);
        std::weak_ptr<eng::Node> watch;
        int calls = 0;
        {
            auto node = eng::create<eng::Node>();
            old->addChild(node);
            node->schedule([&](float) { ++calls; }, "tick", 0);
            node->schedule([&](float) { ++calls; }, "slow", 0.5f);
            watch = node;
        }
        t.frames(10);
        EXPECT_EQ(calls, 10);
        // Asked for from a timer of the old scene itself, like the screens do.
        old->scheduleOnce([&, transition](float) { t.director().replaceScene(namedScene("New"), transition); }, "leave",
                          0);
        t.frames(1);
        const int atRequest = calls;
        old.reset();
        t.frames(120);
        EXPECT_EQ(calls, atRequest);
        EXPECT_TRUE(watch.expired());   // released with its scene
    }
}

}   // namespace
}   // namespace core_test
