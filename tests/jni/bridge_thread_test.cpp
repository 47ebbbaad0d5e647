// The bridge's thread rule and its loop, without a Java VM: the whole game started as the JNI
// exports start it, callbacks delivered from the engine thread and from others.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "host/jni/bridge_state.h"
#include "shell/android_jni.h"
#include "shell/globals.h"
#include "tests/support/log_lines.h"
#include "tests/support/recording_host.h"

namespace {

using host::jni::deliver;
using host::jni::gameOnThisThread;
using host::jni::HostedGame;

// A game started on this thread (the engine thread), shut down at the end.
struct StartedGame : ::testing::Test {
    StartedGame() {
        shell::resetGlobals();
        EXPECT_TRUE(host::jni::startGame({}, &host));
        game = gameOnThisThread("test");
        if (game != nullptr) game->keepLog(100000);
    }
    ~StartedGame() override { host::jni::shutDownGame(); }

    static void onAnotherThread(const std::function<void()>& work) { std::thread(work).join(); }

    std::size_t logged(const std::string& needle) {
        for (std::string& line : game->takeLog()) kept.push_back(std::move(line));
        return test_support::countWith(kept, needle);
    }

    test_support::RecordingHost host;
    HostedGame* game = nullptr;
    std::vector<std::string> kept;
};

TEST_F(StartedGame, CallbacksFromAnotherThreadWaitForTheNextFrameAndKeepTheirOrder) {
    ASSERT_NE(game, nullptr);
    game->step();
    onAnotherThread([] {
        deliver([] { AndroidJNI::getMorePath("first"); });
        deliver([] { AndroidJNI::getMorePath("second"); });
    });
    EXPECT_EQ(MoreAppPath, "");
    EXPECT_EQ(logged("MoreAppBTNImgPath"), 0u);

    game->step();
    EXPECT_EQ(MoreAppPath, "second");
    EXPECT_EQ(logged("MoreAppBTNImgPath"), 2u);
    const auto first = std::find_if(kept.begin(), kept.end(), [](auto& l) { return l.find(": first") != l.npos; });
    const auto second = std::find_if(kept.begin(), kept.end(), [](auto& l) { return l.find(": second") != l.npos; });
    EXPECT_LT(first, second);
}

TEST_F(StartedGame, OnTheEngineThreadACallbackRunsAtOnce) {
    ASSERT_NE(game, nullptr);
    deliver([] { AndroidJNI::getMorePath("now"); });
    EXPECT_EQ(MoreAppPath, "now");
}

TEST_F(StartedGame, TheLoopBelongsToTheEngineThread) {
    ASSERT_NE(game, nullptr);
    bool secondStart = true, foreignShutdown = true;
    HostedGame* seen = game;
    onAnotherThread([&] {
        seen = gameOnThisThread("step");
        secondStart = host::jni::startGame({}, nullptr);
        foreignShutdown = host::jni::shutDownGame();
    });
    EXPECT_EQ(seen, nullptr);
    EXPECT_FALSE(secondStart);
    EXPECT_FALSE(foreignShutdown);
    EXPECT_EQ(shell::currentHost(), &host);   // the refused start left the host alone

    game->step();   // the refusals are logged by the engine thread
    EXPECT_EQ(logged("step: refused off the engine thread"), 1u);
    EXPECT_EQ(logged("start: the game runs already"), 1u);

    EXPECT_TRUE(host::jni::shutDownGame());
    EXPECT_EQ(gameOnThisThread("step"), nullptr);
    EXPECT_EQ(shell::currentHost(), nullptr);
    deliver([] { AndroidJNI::getMorePath("no game"); });   // without a game: at once, on any thread
    EXPECT_EQ(MoreAppPath, "no game");
}

TEST_F(StartedGame, TheLaunchCallsTheHostItWasStartedWith) {
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(host.calls().empty());
    EXPECT_EQ(host.calls().front().method, "setTrackerWithTrackingId");
}

// A host whose method calls back into the bridge, as a Java host method may.
struct CallingBackHost : shell::HostInterface {
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const std::optional<std::string>&) override {
        if (method != "taskbarRemoveCallback") return true;
        nestedStep = host::jni::stepGame();
        nestedShutdown = host::jni::shutDownGame();
        engineStillThere = eng::Engine::current() != nullptr;
        return true;
    }
    bool nestedStep = true, nestedShutdown = false, engineStillThere = false;
};

TEST(BridgeReentry, AShutdownFromAHostMethodWaitsUntilTheGameCodeHasReturned) {
    shell::resetGlobals();
    CallingBackHost host;
    ASSERT_TRUE(host::jni::startGame({}, &host));
    // Before the first frame no scene runs, so the view-scale callback calls the host.
    deliver([] { AndroidJNI::ScaleMyView("5"); });
    EXPECT_FALSE(host.nestedStep);        // frames do not nest
    EXPECT_TRUE(host.nestedShutdown);     // accepted, and done once the callback returned
    EXPECT_TRUE(host.engineStillThere);   // the game code on the stack still had its engine
    EXPECT_FALSE(host::jni::stepGame());
    EXPECT_EQ(shell::currentHost(), nullptr);
}

TEST(ViewToWindow, TheDesignWindowIsStretchedOverTheViewWithYUp) {
    const eng::Size window{746, 1024};
    struct Case {
        eng::Vec2 view;
        eng::Size viewSize;
        eng::Vec2 expected;
    };
    const Case cases[] = {
        {{0, 0}, {1080, 1920}, {0, 1024}},
        {{1080, 1920}, {1080, 1920}, {746, 0}},
        {{540, 960}, {1080, 1920}, {373, 512}},
        {{10, 10}, {0, 0}, {10, 1014}},                     // no usable view: window units, y flipped
        {{10, 10}, {-5, 1920}, {10, 1014}},
        {{10, 10}, {std::nanf(""), 1920}, {10, 1014}},
    };
    for (const Case& c : cases) {
        const eng::Vec2 got = host::jni::viewToWindow(c.view, c.viewSize, window);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3);
    }
}

}  // namespace
