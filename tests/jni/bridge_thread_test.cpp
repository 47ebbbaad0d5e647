// The bridge's thread rule and its loop, without a Java VM: the whole game started as the JNI
// exports start it, callbacks delivered from the engine thread and from others, the bounded
// queue, starts from inside a launch, an engine thread that ends without a shutdown, and an
// exit while other threads still call in.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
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
    host::jni::stepGame();
    onAnotherThread([] {
        deliver([] { AndroidJNI::getMorePath("first"); });
        deliver([] { AndroidJNI::getMorePath("second"); });
    });
    EXPECT_EQ(MoreAppPath, "");
    EXPECT_EQ(logged("MoreAppBTNImgPath"), 0u);

    host::jni::stepGame();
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

    host::jni::stepGame();   // the refusals are logged by the engine thread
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

// Callbacks from other threads wait in a bounded queue: past kMaxQueuedCallbacks, or past
// kMaxQueuedBytes of arguments, the oldest make room for the new, and the next step says how many
// were left out.
TEST_F(StartedGame, TheQueueOfCallbacksFromOtherThreadsIsBoundedAndKeepsTheNewest) {
    ASSERT_NE(game, nullptr);
    struct Case {
        const char* name;
        std::size_t calls, bytesEach, run;
    };
    const Case cases[] = {
        {"many small", 2500, 0, host::jni::kMaxQueuedCallbacks},
        {"a few large", 40, 1 << 20, host::jni::kMaxQueuedBytes >> 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> ran;
        onAnotherThread([&] {
            for (std::size_t i = 0; i < c.calls; ++i) deliver([&ran, i] { ran.push_back(i); }, c.bytesEach);
        });
        EXPECT_TRUE(ran.empty());
        EXPECT_TRUE(host::jni::stepGame());
        ASSERT_EQ(ran.size(), c.run);
        EXPECT_EQ(ran.front(), c.calls - c.run) << "the newest ran, in their order";
        EXPECT_EQ(ran.back(), c.calls - 1);
        EXPECT_EQ(logged(std::to_string(c.calls - c.run) + " callbacks from other threads were not run, the oldest"),
                  1u);
        EXPECT_TRUE(host::jni::stepGame());
        EXPECT_EQ(ran.size(), c.run) << "the left out are gone, not late";
        kept.clear();
    }
    // One call larger than the whole queue is the one left out.
    bool ranHuge = false;
    onAnotherThread([&] { deliver([&ranHuge] { ranHuge = true; }, host::jni::kMaxQueuedBytes + 1); });
    EXPECT_TRUE(host::jni::stepGame());
    EXPECT_FALSE(ranHuge);
    EXPECT_EQ(logged("1 callbacks from other threads were not run"), 1u);
}

// A host whose method, during the launch, starts a game again (twice over) or waits for another
// thread that delivers a callback.
struct LaunchingHost : shell::HostInterface {
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const std::optional<std::string>&) override {
        if (method != "hideMore" || done) return true;
        done = true;
        if (nestStarts) {
            nested.push_back(host::jni::startGame({}, this));
            nested.push_back(host::jni::startGame({}, this));
        }
        if (waitForAnotherThread) {
            // Detached: should the callback hang, the launch goes on after the patience runs out.
            auto delivered = std::make_shared<std::promise<void>>();
            std::future<void> arrived = delivered->get_future();
            std::thread([delivered] {
                deliver([] { AndroidJNI::getMorePath("from the launch"); });
                delivered->set_value();
            }).detach();
            waited = arrived.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        }
        return true;
    }
    bool nestStarts = false, waitForAnotherThread = false, done = false, waited = false;
    std::vector<bool> nested;
};

TEST(BridgeStart, AStartFromAHostMethodDuringTheLaunchIsRefused) {
    shell::resetGlobals();
    LaunchingHost host;
    host.nestStarts = true;
    ASSERT_TRUE(host::jni::startGame({}, &host));
    EXPECT_EQ(host.nested, (std::vector<bool>{false, false}));
    HostedGame* game = gameOnThisThread("test");
    ASSERT_NE(game, nullptr);
    game->keepLog(1000);
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(host::jni::stepGame());
    EXPECT_NE(game->dump().find("scene"), std::string::npos) << "one game, with its scene";
    std::size_t refusals = 0;
    for (const std::string& line : game->takeLog()) refusals += line.find("start: a start is under way") != line.npos;
    EXPECT_EQ(refusals, 2u);
    EXPECT_TRUE(host::jni::shutDownGame());
}

TEST(BridgeStart, AHostMethodWaitingForAnotherThreadsCallbackDuringTheLaunchDoesNotHang) {
    shell::resetGlobals();
    LaunchingHost host;
    host.waitForAnotherThread = true;
    ASSERT_TRUE(host::jni::startGame({}, &host));
    EXPECT_TRUE(host.waited) << "the other thread's callback waited for the launch to end";
    EXPECT_EQ(MoreAppPath, "") << "queued, not run during the launch";
    EXPECT_TRUE(host::jni::stepGame());
    EXPECT_EQ(MoreAppPath, "from the launch");
    EXPECT_TRUE(host::jni::shutDownGame());
}

TEST(BridgeStart, AStorePathHoldingANulIsRefused) {
    shell::resetGlobals();
    test_support::RecordingHost host;
    host::jni::GameStart start;
    start.storePath = std::string("settings\0.store", 15);
    EXPECT_FALSE(host::jni::startGame(start, &host));
    EXPECT_TRUE(host.calls().empty()) << "no launch";
    EXPECT_EQ(gameOnThisThread("test"), nullptr);
    start.storePath.clear();
    EXPECT_TRUE(host::jni::startGame(start, &host));
    EXPECT_TRUE(host::jni::shutDownGame());
}

// The thread that started the game ends without a shutdown: a loop call from another thread
// takes the game over (step, shutdown), and a start ends it and starts anew.
TEST(BridgeThreads, AGameWhoseThreadEndedWithoutAShutdownIsTakenOver) {
    for (const bool thenStart : {false, true}) {
        SCOPED_TRACE(thenStart ? "a start" : "a step, then a shutdown");
        shell::resetGlobals();
        test_support::RecordingHost host;
        bool started = false;
        std::thread([&] { started = host::jni::startGame({}, &host); }).join();
        ASSERT_TRUE(started);
        if (thenStart) {
            EXPECT_TRUE(host::jni::startGame({}, &host));
        } else {
            EXPECT_TRUE(host::jni::stepGame());
            HostedGame* game = gameOnThisThread("test");
            ASSERT_NE(game, nullptr);
        }
        EXPECT_TRUE(host::jni::shutDownGame());
        EXPECT_TRUE(host::jni::startGame({}, &host)) << "and the game can be started again";
        EXPECT_TRUE(host::jni::shutDownGame());
    }
}

// The process exits while the engine thread steps and another thread delivers callbacks: the
// exit neither waits for ever nor lets either thread reach what it destroys (a sanitizer report
// would end the child with another status).
TEST(BridgeThreads, AnExitWhileOtherThreadsCallInIsClean) {
    const pid_t child = ::fork();
    if (child == 0) {
        shell::resetGlobals();
        static test_support::RecordingHost host;
        std::atomic<bool> running{false};
        std::thread engine([&] {
            running = host::jni::startGame({}, &host);
            while (true) host::jni::stepGame();
        });
        std::thread poster([] {
            for (int i = 0;; ++i)   // texts long enough to live on the heap
                deliver(
                    [i] { AndroidJNI::getMorePath("/a path from the poster thread, number " + std::to_string(i)); });
        });
        while (!running) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        engine.detach();
        poster.detach();
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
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
        {{10, 10}, {0, 0}, {10, 1014}},   // no usable view: window units, y flipped
        {{10, 10}, {-5, 1920}, {10, 1014}},
        {{10, 10}, {std::nanf(""), 1920}, {10, 1014}},
    };
    for (const Case& c : cases) {
        const eng::Vec2 got = host::jni::viewToWindow(c.view, c.viewSize, window);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3);
    }
}

}   // namespace
