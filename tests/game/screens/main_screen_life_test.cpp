// The title screen's life: the bubbles' hops and the animals' random animation runs.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/main_screen.h"
#include "shell/globals.h"
#include "tests/game/screens/main_screen_run.h"

namespace {

using gametest::GameRun;
using gametest::kTimeSlack;
using gametest::timeOf;
using screentest::openMainScreen;

// The 32-bit draw that puts a coordinate at `fraction` of its range.
std::uint32_t drawFor(double fraction) { return static_cast<std::uint32_t>(std::llround(fraction * 4294967296.0)); }

// A hop moves at a fixed 47.5 units a second (950 units in 20 s), so its time follows from its
// length, and it adds one full turn on the way. The test sends a bubble out of (0, 0), checks it
// one frame before arrival and at arrival, then waits for the hop that follows by itself.
TEST(MainScreenBubbles, EachHopLastsInProportionToItsLengthAndTurnsOnce) {
    struct Case {
        const char* name;
        // The draws scale to the range of each axis: y spans 1000 units, so a fraction of 0.475
        // gives 475, while 0xffffffff lands just under the top.
        std::uint32_t x, y;   // the two draws of the hop
        eng::Vec2 target;     // window units
        double seconds;
    };
    const Case cases[] = {
        {"475 units", 0, drawFor(0.475), {0, 475}, 10.0},
        {"47.5 units", 0, drawFor(0.0475), {0, 47.5f}, 1.0},
        // The far corner: up to 4 units right of the 746-wide window, never above y = 1000.
        {"far corner", 0xffffffffu, 0xffffffffu, {750, 1000}, std::hypot(750.0, 1000.0) * 20 / 950},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run;
        Main_Screen* screen = openMainScreen(run);
        ASSERT_NE(screen, nullptr);
        screen->unschedule(Main_Screen::kRandomAnimationTimer);   // keeps the random draws for the bubble
        // A bubble still hopping would draw its own next target and use up the numbers injected
        // below.
        for (int i = 0; i < Main_Screen::kBubbleCount; ++i) screen->bubble(i)->stopAllActions();
        eng::Sprite& bubble = *screen->bubble(0);
        // From the corner, the distance to the target is the hop's length, and a rotation of 0
        // makes the turns read 360 and 720.
        bubble.setPosition(0, 0);
        bubble.setRotation(0);

        // The chain of hops goes on after this call, so the index has static storage and its
        // address stays valid however long a hop may hold it.
        static int index = 0;
        run.harness.injectRandom({c.x, c.y, 0, 0});   // this hop, then one back to the corner
        screen->MoveToRandomPos(nullptr, &index);
        // At 60 frames a second the cases take 600, 60 and 1579 frames; the corner is 1250 units
        // away, which takes 26.316 s.
        const int frames = static_cast<int>(std::lround(c.seconds * 60));
        run.harness.frames(frames - 1);
        // A frame covers about 0.79 units, so a bubble one frame short of its target is clearly
        // more than 0.01 away.
        EXPECT_GT(std::hypot(bubble.getPosition().x - c.target.x, bubble.getPosition().y - c.target.y), 0.01);
        run.harness.frames(1);
        EXPECT_NEAR(bubble.getPosition().x, c.target.x, 0.01);
        EXPECT_NEAR(bubble.getPosition().y, c.target.y, 0.01);
        EXPECT_LE(bubble.getPosition().x, 750.0f);
        EXPECT_LE(bubble.getPosition().y, 1000.0f);
        EXPECT_NEAR(bubble.getRotation(), 360, 1e-3);

        // The next hop starts from there by itself (in this frame or the next), back to (0, 0),
        // with one more turn.
        int reachedAfter = -1;
        // The search runs two frames past the hop's length. A bubble that does not get back leaves
        // -1, which the lower bound below rejects.
        for (int f = 1; f <= frames + 2 && reachedAfter < 0; ++f) {
            run.harness.frames(1);
            if (std::hypot(bubble.getPosition().x, bubble.getPosition().y) < 0.01f &&
                std::fabs(bubble.getRotation() - 720) < 1e-3f)
                reachedAfter = f;
        }
        // A hop started in the arrival frame and one started in the next differ by one frame: 60
        // or 61 for the 47.5-unit hop.
        EXPECT_GE(reachedAfter, frames);
        EXPECT_LE(reachedAfter, frames + 1);
    }
}

TEST(MainScreenBubbles, AllFourteenFanOutFromOnePointAtOnce) {
    GameRun run;
    Main_Screen* screen = openMainScreen(run);
    ASSERT_NE(screen, nullptr);
    // No action has stepped yet, so this is still the point the bubbles leave from, at x =
    // 485.675.
    const eng::Vec2 start = screen->bubble(0)->getPosition();
    EXPECT_NEAR(start.x, 500 * 0.97135f, 1e-2);
    EXPECT_NEAR(start.y, 500, 1e-3);
    run.harness.frames(2);
    for (int i = 0; i < Main_Screen::kBubbleCount; ++i) {
        EXPECT_EQ(screen->bubble(i)->getNumberOfRunningActions(), 2) << "bubble " << i;
        EXPECT_NE(screen->bubble(i)->getPosition(), start) << "bubble " << i;
    }
}

// A run takes two draws, u and then r. In these cases r = 0 starts the turtle on Idle_EB and r = 2
// on Tap1, both with its two sounds, while 1, 3 and 4 leave its current animation playing and make
// no turtle sound.
TEST(MainScreenAnimals, EachRunSetsTheTableOfItsDrawAndPlaysTheTurtleAndTheCallAsDrawn) {
    ASSERT_RESOURCES("Turtle_400.json", "MS_Monkey.json", "Turtle tap in.mp3", "Turtle out.mp3");
    struct Case {
        std::uint32_t u, r;
        bool call, turtleSounds;
        const char* monkey;   // what the monkey plays at once
        const char* turtle;   // what the turtle plays at once; null: what it played before
    };
    const Case cases[] = {
        {0, 0, false, true, "Happy_EB", "Idle_EB"}, {7, 1, true, false, "Happy_EB", nullptr},
        {12, 2, true, true, "Hii", "Tap1"},         {5, 3, false, false, "Idle_EB", nullptr},
        {4, 4, false, false, "Idle_EB", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("u=" + std::to_string(c.u) + " r=" + std::to_string(c.r));
        GameRun run;
        Main_Screen* screen = openMainScreen(run);
        ASSERT_NE(screen, nullptr);
        run.harness.advance(1.2);   // the animals are there
        ASSERT_NE(screen->turtle(), nullptr);
        ASSERT_NE(screen->monkey(), nullptr);
        // A run started by the timer would take the injected draws and add its own sounds to the
        // counts.
        screen->unschedule(Main_Screen::kRandomAnimationTimer);
        run.harness.clearLines();

        run.harness.injectRandom({c.u, c.r});
        const double start = run.harness.now();
        const std::string turtleBefore = screen->turtle()->currentAnimation(1);
        screen->Animation_Random_Play();
        EXPECT_EQ(screen->monkey()->currentAnimation(1), c.monkey);
        EXPECT_EQ(screen->turtle()->currentAnimation(1), c.turtle != nullptr ? c.turtle : turtleBefore);
        // Long enough to take in the last event expected, the stop at 2.5 s.
        run.harness.advance(3.0);

        EXPECT_EQ(run.harness.countLines(R"(effect play "main_screen_animal_sound_3.mp3")"), c.call ? 1u : 0u);
        const auto in = run.linesWith(R"(effect play "Turtle tap in.mp3")");
        const auto out = run.linesWith(R"(effect play "Turtle out.mp3")");
        ASSERT_EQ(in.size(), c.turtleSounds ? 1u : 0u);
        ASSERT_EQ(out.size(), c.turtleSounds ? 1u : 0u);
        if (c.turtleSounds) {
            EXPECT_NEAR(timeOf(in[0]) - start, 0.0, kTimeSlack);
            EXPECT_NEAR(timeOf(out[0]) - timeOf(in[0]), 1.2, kTimeSlack);
            // The stop is matched by the id of this very playback. For a run at 10.0 s the sounds
            // start at 10.0 and 11.2, and the second is stopped at 12.5, 1.3 s after its start.
            const auto outStop = run.linesWith("effect stop " + gametest::effectIdOf(out[0]));
            ASSERT_EQ(outStop.size(), 1u);
            EXPECT_NEAR(timeOf(outStop[0]) - start, 2.5, kTimeSlack) << "2.5 s of turtle sounds in all";
        }
    }
}

// The runs share one turtle because each step depends on the animation the last one left: r = 0
// sets the loop going, r = 1 must not disturb it, and r = 3 waits for its cycle to end.
TEST(MainScreenAnimals, TheTurtleLoopsTapUntilARunReplacesOrQueuesBehindIt) {
    ASSERT_RESOURCES("Turtle_400.json");
    GameRun run;
    Main_Screen* screen = openMainScreen(run);
    ASSERT_NE(screen, nullptr);
    run.harness.advance(1.2);
    screen->unschedule(Main_Screen::kRandomAnimationTimer);
    skel::SkeletonNode* turtle = screen->turtle();
    ASSERT_NE(turtle, nullptr);
    auto runWith = [&](std::uint32_t r) {
        // The first draw stays 0, so only r differs between the runs.
        run.harness.injectRandom({0, r});
        screen->Animation_Random_Play();
    };

    runWith(0);
    run.harness.advance(4.0);
    EXPECT_EQ(turtle->currentAnimation(1), "Tap1") << "Idle_EB, then Tap1 for good";
    runWith(1);
    run.harness.advance(4.0);
    EXPECT_EQ(turtle->currentAnimation(1), "Tap1") << "a run with r = 1 leaves it looping";

    runWith(3);
    // Read before any frame passes, so a run that replaced the loop at once would show here.
    EXPECT_EQ(turtle->currentAnimation(1), "Tap1") << "r = 3 only queues behind the loop";
    run.harness.advance(8.0);
    EXPECT_NE(turtle->currentAnimation(1), "Tap1") << "the queue takes over when the cycle ends";
}

}   // namespace
