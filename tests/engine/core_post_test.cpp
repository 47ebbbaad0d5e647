// Work posted from other threads: run on the engine thread at the start of the next frame, in the
// order it was posted, also while paused. Runs under ThreadSanitizer in its own preset (tsan).
#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/stub_engine.h"

namespace core_test {
namespace {

using namespace test_support;
using CoreTest = StubEngineTest;

TEST_F(CoreTest, PostedWorkRunsOnTheEngineThreadAtTheNextFrameInOrder) {
    constexpr int kPosts = 2000;
    const std::thread::id engineThread = std::this_thread::get_id();
    std::vector<int> ran;   // touched on the engine thread only
    bool allOnEngineThread = true;
    std::atomic<int> posted{0};

    std::thread poster([&] {
        for (int i = 0; i < kPosts; ++i) {
            t.engine->post([&, i] {
                allOnEngineThread = allOnEngineThread && std::this_thread::get_id() == engineThread;
                ran.push_back(i);
            });
            posted.store(i + 1, std::memory_order_release);
            if (i % 100 == 0) std::this_thread::yield();
        }
    });
    // Frames run meanwhile, some of them paused: posted work still runs then.
    for (int frame = 0; posted.load(std::memory_order_acquire) < kPosts || frame < 3; ++frame) {
        if (frame == 5) t.director().pause();
        if (frame == 9) t.director().resume();
        t.frames(1);
    }
    poster.join();
    t.frames(1);   // whatever was posted during the last frame

    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kPosts));
    EXPECT_TRUE(allOnEngineThread);
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i) << "out of order";

    // Posted between frames: runs at the start of the next frame, before its input and actions.
    std::vector<std::string> order;
    auto node = eng::create<eng::Node>();
    scene->addChild(node);
    auto listener = std::make_shared<eng::TouchListener>();
    listener->onBegan = [&](const eng::Touch&) {
        order.push_back("touch");
        return false;
    };
    node->addTouchListener(listener);
    t.director().queueTouch(eng::TouchPhase::Began, {1, 1});
    t.engine->post([&] {
        order.push_back("posted");
        t.engine->post([&] { order.push_back("posted by posted work"); });
    });
    t.frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "touch"}));
    t.frames(1);
    EXPECT_EQ(order.back(), "posted by posted work") << "posted while posted work ran: the frame after";
}

}   // namespace
}   // namespace core_test
