// The title screen's life: the bubbles' hops and the animals' random animation runs.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/main_screen.h"
#include "shell/globals.h"
#include "tests/shell/game_run.h"

namespace {

// One frame, plus the rounding of the log's three decimals.
constexpr double kTimeSlack = 1.0 / 60 + 0.002;

using gametest::GameRun;
using gametest::timeOf;

Main_Screen* openMainScreen(GameRun& run) {
    for (int i = 0; i < 120 && run.screen<Main_Screen>() == nullptr; ++i) run.harness.frames(1);
    return run.screen<Main_Screen>();
}

// The 32-bit draw that puts a coordinate at `fraction` of its range.
std::uint32_t drawFor(double fraction) { return static_cast<std::uint32_t>(std::llround(fraction * 4294967296.0)); }

TEST(MainScreenBubbles, EachHopLastsInProportionToItsLengthAndTurnsOnce) {
    struct Case {
        const char* name;
        std::uint32_t x, y;       // the two draws of the hop
        eng::Vec2 target;         // window units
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
        screen->unschedule("Animation_Random_Play");   // keeps the random draws for the bubble
        for (int i = 0; i < Main_Screen::kBubbleCount; ++i) screen->bubble(i)->stopAllActions();
        eng::Sprite& bubble = *screen->bubble(0);
        bubble.setPosition(0, 0);
        bubble.setRotation(0);

        static int index = 0;
        run.harness.injectRandom({c.x, c.y, 0, 0});   // this hop, then one back to the corner
        screen->MoveToRandomPos(nullptr, &index);
        const int frames = static_cast<int>(std::lround(c.seconds * 60));
        run.harness.frames(frames - 1);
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
        for (int f = 1; f <= frames + 2 && reachedAfter < 0; ++f) {
            run.harness.frames(1);
            if (std::hypot(bubble.getPosition().x, bubble.getPosition().y) < 0.01f && std::fabs(bubble.getRotation() - 720) < 1e-3f)
                reachedAfter = f;
        }
        EXPECT_GE(reachedAfter, frames);
        EXPECT_LE(reachedAfter, frames + 1);
    }
}

TEST(MainScreenBubbles, AllFourteenFanOutFromOnePointAtOnce) {
    GameRun run;
    Main_Screen* screen = openMainScreen(run);
    ASSERT_NE(screen, nullptr);
    const eng::Vec2 start = screen->bubble(0)->getPosition();
    EXPECT_NEAR(start.x, 500 * 0.97135f, 1e-2);
    EXPECT_NEAR(start.y, 500, 1e-3);
    run.harness.frames(2);
    for (int i = 0; i < Main_Screen::kBubbleCount; ++i) {
        EXPECT_EQ(screen->bubble(i)->getNumberOfRunningActions(), 2) << "bubble " << i;
        EXPECT_NE(screen->bubble(i)->getPosition(), start) << "bubble " << i;
    }
}

TEST(MainScreenAnimals, TurtleSoundsOnlyInRunsZeroAndTwoAndTheCallWhenTheFirstDrawSaysSo) {
    struct Case {
        std::uint32_t u, r;
        bool call, turtle;
    };
    const Case cases[] = {
        {0, 0, false, true}, {7, 1, true, false}, {12, 2, true, true}, {5, 3, false, false}, {4, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("u=" + std::to_string(c.u) + " r=" + std::to_string(c.r));
        GameRun run;
        Main_Screen* screen = openMainScreen(run);
        ASSERT_NE(screen, nullptr);
        run.harness.advance(1.2);   // the animals are there
        screen->unschedule("Animation_Random_Play");
        run.harness.clearLines();

        run.harness.injectRandom({c.u, c.r});
        const double start = run.harness.now();
        const std::string before = screen->turtle() != nullptr ? screen->turtle()->currentAnimation(1) : "";
        screen->Animation_Random_Play();
        if (screen->turtle() != nullptr && screen->turtle()->hasAnimation("Tap1")) {
            // Set at once in runs 0 and 2; in the others only queued, or left alone.
            const std::string now = screen->turtle()->currentAnimation(1);
            EXPECT_EQ(now, c.r == 0 ? "Idle_EB" : c.r == 2 ? "Tap1" : before);
        }
        run.harness.advance(3.0);

        EXPECT_EQ(run.harness.countLines(R"(effect play "main_screen_animal_sound_3.mp3")"), c.call ? 1u : 0u);
        const auto in = run.linesWith(R"(effect play "Turtle tap in.mp3")");
        const auto out = run.linesWith(R"(effect play "Turtle out.mp3")");
        ASSERT_EQ(in.size(), c.turtle ? 1u : 0u);
        ASSERT_EQ(out.size(), c.turtle ? 1u : 0u);
        if (c.turtle) {
            EXPECT_NEAR(timeOf(in[0]) - start, 0.0, kTimeSlack);
            EXPECT_NEAR(timeOf(out[0]) - timeOf(in[0]), 1.2, kTimeSlack);
        }
    }
}

}  // namespace
