// Input: touch order, claiming and swallowing, menus, keys, the dispatch switch and transitions.
#include "tests/support/stub_engine.h"

namespace core_test {
namespace {

using namespace test_support;
using CoreTest = StubEngineTest;

using eng::TouchPhase;
using eng::Vec2;

// A node covering the whole window with a listener that logs what it receives.
struct Recorder {
    std::vector<std::string>* log;
    std::string name;
    std::shared_ptr<eng::TouchListener> listener = std::make_shared<eng::TouchListener>();
    Recorder(std::vector<std::string>* l, std::string n, bool claims, bool swallows) : log(l), name(std::move(n)) {
        listener->swallow = swallows;
        listener->onBegan = [this, claims](const eng::Touch&) {
            log->push_back(name + " began");
            return claims;
        };
        listener->onMoved = [this](const eng::Touch&) { log->push_back(name + " moved"); };
        listener->onEnded = [this](const eng::Touch&) { log->push_back(name + " ended"); };
    }
};

eng::NodePtr windowNode() {
    auto n = eng::create<eng::Layer>();
    return n;
}

TEST_F(CoreTest, TouchesGoTopmostFirstToClaimersWithSwallowingStoppingThem) {
    struct Case {
        const char* name;
        bool claims[3], swallows[3];   // bottom, middle, top
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"nobody claims", {false, false, false}, {false, false, false}, {"top began", "middle began", "bottom began"}},
        {"middle swallows",
         {false, true, false},
         {false, true, false},
         {"top began", "middle began", "middle moved", "middle ended"}},
        {"claims without swallowing",
         {true, false, true},
         {false, false, false},
         {"top began", "middle began", "bottom began", "top moved", "bottom moved", "top ended", "bottom ended"}},
        {"a swallower that does not claim",
         {true, false, false},
         {false, true, true},
         {"top began", "middle began", "bottom began", "bottom moved", "bottom ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto current = namedScene("Touch");
        t.runNow(current);
        std::vector<std::string> log;
        std::vector<std::unique_ptr<Recorder>> recorders;
        const char* names[] = {"bottom", "middle", "top"};
        // The middle one is the bottom's child (drawn after its parent), the top one has z 5 but
        // is added first: z-order decides, not arrival.
        auto bottom = windowNode(), middle = windowNode(), top = windowNode();
        current->addChild(top, 5);
        current->addChild(bottom, 1);
        bottom->addChild(middle);
        eng::NodePtr nodes[] = {bottom, middle, top};
        for (int i = 0; i < 3; ++i) {
            recorders.push_back(std::make_unique<Recorder>(&log, names[i], c.claims[i], c.swallows[i]));
            nodes[i]->addTouchListener(recorders.back()->listener);
        }
        t.director().queueTouch(TouchPhase::Began, {10, 10});
        t.director().queueTouch(TouchPhase::Moved, {20, 10});
        t.director().queueTouch(TouchPhase::Ended, {30, 10});
        t.frames(1);
        EXPECT_EQ(log, c.want);
    }

    // Listeners of one node are served in the order they were added.
    std::vector<std::string> log;
    Recorder first(&log, "first", false, false), second(&log, "second", false, false);
    auto node = windowNode();
    scene->addChild(node);
    node->addTouchListener(first.listener);
    node->addTouchListener(second.listener);
    t.runNow(scene);
    t.tap({1, 1});
    t.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first began", "second began"}));
}

// The touches of one frame share one gathering of the listeners (a host may deliver thousands in
// a frame): a node an earlier touch of the frame adds is served from the next frame, a node it
// removes at once.
TEST_F(CoreTest, TheTouchesOfOneFrameShareOneGatheringOfTheListeners) {
    std::vector<std::string> log;
    Recorder victim(&log, "victim", false, false), adder(&log, "adder", false, false), late(&log, "late", false, false);
    auto bottom = windowNode(), top = windowNode(), added = windowNode();
    scene->addChild(bottom);
    bottom->addTouchListener(victim.listener);
    scene->addChild(top);
    top->addTouchListener(adder.listener);
    adder.listener->onBegan = [&](const eng::Touch&) {
        log.push_back("adder began");
        if (!added->getParent()) {
            scene->addChild(added);
            added->addTouchListener(late.listener);
        }
        bottom->removeFromParent();
        return false;
    };
    t.tap({5, 5});
    t.tap({5, 5});
    t.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"adder began", "adder began"}));
    log.clear();
    t.tap({5, 5});
    t.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late began", "adder began"}));
}

TEST_F(CoreTest, OnlyLiveNodesOfTheRunningSceneReceive) {
    std::vector<std::string> log;
    Recorder inScene(&log, "scene", true, false), detached(&log, "detached", true, false),
        pending(&log, "pending", true, false), disabled(&log, "disabled", true, false),
        hidden(&log, "hidden", true, false);
    auto a = windowNode(), b = windowNode(), c = windowNode(), d = windowNode();
    scene->addChild(a);
    a->addTouchListener(inScene.listener);
    b->addTouchListener(detached.listener);   // never added to any scene
    auto next = namedScene("Next");
    next->addChild(c);
    c->addTouchListener(pending.listener);   // its scene is not running yet
    scene->addChild(d);
    d->addTouchListener(disabled.listener);
    disabled.listener->enabled = false;
    auto e = windowNode();
    e->setVisible(false);   // invisible nodes still receive
    scene->addChild(e);
    e->addTouchListener(hidden.listener);
    t.tap({5, 5});
    t.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"hidden began", "scene began", "hidden ended", "scene ended"}));

    // A node that left the scene lost its listeners; bringing it back does not restore them.
    log.clear();
    a->removeFromParent();
    scene->addChild(a);
    e->removeFromParent();
    t.tap({5, 5});
    t.frames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(CoreTest, MenusClaimOnlyTouchesOnEnabledItemsAndFireWhenTheyEndOnThem) {
    t.addImage("play.png", 100, 100);
    t.addImage("play_on.png", 100, 100);
    t.addImage("off.png", 100, 100);
    std::vector<std::string> fired, log;
    Recorder background(&log, "background", true, true);
    auto under = windowNode();
    scene->addChild(under);
    under->addTouchListener(background.listener);

    auto play = eng::MenuItem::create("play.png", "play_on.png", [&](eng::MenuItem*) { fired.push_back("play"); });
    auto off = eng::MenuItem::create("off.png", "", [&](eng::MenuItem*) { fired.push_back("off"); });
    play->setPosition(200, 200);
    off->setPosition(400, 200);
    off->setEnabled(false);
    auto menu = eng::Menu::create({play, off});
    scene->addChild(menu, 1);

    t.tap({230, 180});   // on play: claimed and swallowed
    t.frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"play"}));
    EXPECT_TRUE(log.empty());

    t.tap({400, 200});   // on the disabled item: falls through
    t.tap({600, 600});   // on no item: falls through
    t.frames(1);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"background began", "background ended", "background began",
                                             "background ended"}));

    // Pressed: the selected image shows; released elsewhere: nothing fires.
    t.director().queueTouch(TouchPhase::Began, {200, 200});
    t.frames(1);
    EXPECT_TRUE(play->isSelected());
    const auto& cmds = t.director().drawList().commands();
    ASSERT_FALSE(cmds.empty());
    EXPECT_NE(cmds.back().texture, nullptr);
    EXPECT_NE(std::string(cmds.back().texture->key).find("off.png"), std::string::npos);
    bool selectedShown = false;
    for (const auto& c : cmds)
        if (c.texture && c.texture->key.find("play_on.png") != std::string::npos) selectedShown = true;
    EXPECT_TRUE(selectedShown);
    t.director().queueTouch(TouchPhase::Moved, {600, 600});
    t.director().queueTouch(TouchPhase::Ended, {600, 600});
    t.frames(1);
    EXPECT_FALSE(play->isSelected());
    EXPECT_EQ(fired.size(), 1u);

    // A disabled menu claims nothing.
    menu->setEnabled(false);
    log.clear();
    t.tap({200, 200});
    t.frames(1);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CoreTest, AMenuFiresOnlyTheItemTheTouchBeganOnAndOnlyWhileItIsShown) {
    t.addImage("a.png", 100, 100);
    t.addImage("b.png", 100, 100);
    std::vector<std::string> fired;
    auto a = eng::MenuItem::create("a.png", "", [&](eng::MenuItem*) { fired.push_back("a"); });
    auto b = eng::MenuItem::create("b.png", "", [&](eng::MenuItem*) { fired.push_back("b"); });
    a->setPosition(200, 200);
    b->setPosition(400, 200);
    auto holder = eng::create<eng::Layer>();
    scene->addChild(holder);
    holder->addChild(eng::Menu::create({a, b}));

    // Sliding from a onto b: b never lights up nor fires, and a fires only back on itself.
    t.director().queueTouch(TouchPhase::Began, {200, 200});
    t.director().queueTouch(TouchPhase::Moved, {400, 200});
    t.frames(1);
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    t.director().queueTouch(TouchPhase::Ended, {400, 200});
    t.frames(1);
    EXPECT_TRUE(fired.empty());
    t.director().queueTouch(TouchPhase::Began, {200, 200});
    t.director().queueTouch(TouchPhase::Moved, {400, 200});
    t.director().queueTouch(TouchPhase::Moved, {210, 190});
    t.frames(1);
    EXPECT_TRUE(a->isSelected());
    t.director().queueTouch(TouchPhase::Ended, {210, 190});
    t.frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));

    // A press whose end the dispatch switch dropped is let go by the next press.
    t.director().queueTouch(TouchPhase::Began, {200, 200});
    t.frames(1);
    t.director().setDispatchEnabled(false);
    t.director().queueTouch(TouchPhase::Ended, {200, 200});
    t.frames(1);
    t.director().setDispatchEnabled(true);
    EXPECT_TRUE(a->isSelected());
    t.tap({400, 200});
    t.frames(1);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));

    // A menu inside a hidden layer, or one parked at scale 0, claims nothing.
    struct Case {
        const char* how;
        std::function<void()> hide, show;
    };
    const Case cases[] = {
        {"hidden parent", [&] { holder->setVisible(false); }, [&] { holder->setVisible(true); }},
        {"parent at scale 0", [&] { holder->setScale(0); }, [&] { holder->setScale(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        fired.clear();
        c.hide();
        t.tap({200, 200});
        t.tap({0, 0});
        t.frames(1);
        EXPECT_TRUE(fired.empty());
        c.show();
    }
}

TEST_F(CoreTest, KeysGoToEveryLiveKeyListenerTopmostFirst) {
    std::vector<std::string> log;
    auto low = windowNode(), high = windowNode();
    scene->addChild(low);
    scene->addChild(high, 3);
    for (auto& [node, name] : {std::pair{low, "low"}, std::pair{high, "high"}}) {
        auto l = std::make_shared<eng::KeyListener>();
        l->onReleased = [&log, name = std::string(name)](eng::KeyCode) { log.push_back(name); };
        node->addKeyListener(l);
    }
    t.director().queueKey(eng::KeyCode::Back);
    t.director().queueKey(eng::KeyCode::Back, false);   // a press: no release handler runs
    t.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"high", "low"}));
}

TEST_F(CoreTest, EventsAreDroppedWhileTheSwitchIsOffAndDuringATransition) {
    std::vector<std::string> log;
    Recorder rec(&log, "old", true, true);
    auto node = windowNode();
    scene->addChild(node);
    node->addTouchListener(rec.listener);
    int keys = 0;
    auto keyListener = std::make_shared<eng::KeyListener>();
    keyListener->onReleased = [&](eng::KeyCode) { ++keys; };
    node->addKeyListener(keyListener);

    t.director().setDispatchEnabled(false);
    t.director().setDispatchEnabled(false);
    t.tap({1, 1});
    t.director().queueKey(eng::KeyCode::Back);
    t.frames(1);
    t.director().setDispatchEnabled(true);
    t.frames(1);   // dropped, not queued: nothing arrives now either
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(t.count("dispatch off"), 1u);
    EXPECT_EQ(t.count("dispatch on"), 1u);

    // The switch turned off by a touch-began handler stops the end of that same tap.
    rec.listener->onBegan = [&](const eng::Touch&) {
        log.push_back("old began");
        t.director().setDispatchEnabled(false);
        return true;
    };
    t.tap({1, 1});
    t.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"old began"}));
    t.director().setDispatchEnabled(true);

    // From the request on, the outgoing scene gets no input; during the transition no scene does.
    log.clear();
    rec.listener->onBegan = [&](const eng::Touch&) {
        log.push_back("old began");
        auto next = namedScene("Next");
        auto target = windowNode();
        next->addChild(target);
        auto fresh = std::make_shared<Recorder>(&log, "new", true, true);
        target->addTouchListener(fresh->listener);
        target->scheduleOnce([fresh](float) {}, "keep", 100);   // keeps the recorder alive
        t.director().replaceScene(next, eng::Transition::fade(0.5f));
        return true;
    };
    t.tap({1, 1});
    t.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"old began"}));
    EXPECT_TRUE(t.director().isInTransition());
    t.tap({1, 1});
    t.director().queueKey(eng::KeyCode::Back);
    t.frames(29);
    EXPECT_TRUE(t.director().isInTransition());
    t.frames(1);   // 0.5 s after the swap began
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(t.count("dispatch"), 4u);   // the switch itself was left alone
    EXPECT_FALSE(t.director().isInTransition());
    t.tap({1, 1});
    t.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"old began", "new began", "new ended"}));
    EXPECT_EQ(keys, 0);
}

}   // namespace
}   // namespace core_test
