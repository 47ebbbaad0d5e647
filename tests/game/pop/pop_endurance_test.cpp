// The Pop scene left running for an hour with a tap every second: a child can stay in it that
// long, so nothing in it may grow.
#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "engine/particles.h"
#include "shell/metrics.h"
#include "tests/game/pop/pop_run.h"

namespace {

using poptest::PopRun;

struct Census {
    int nodes = 0;
    int actions = 0;    // running actions, summed over every node
    int emitters = 0;   // particle systems in the tree
    void take(const eng::Node& node) {
        ++nodes;
        actions += node.getNumberOfRunningActions();
        if (dynamic_cast<const eng::ParticleSystem*>(&node) != nullptr) ++emitters;
        for (const eng::NodePtr& child : node.getChildren()) take(*child);
    }
    void keepMost(const Census& c) {
        nodes = std::max(nodes, c.nodes);
        actions = std::max(actions, c.actions);
        emitters = std::max(emitters, c.emitters);
    }
};

// Places along the three tracks where bubbles pass, tapped in turn.
constexpr eng::Vec2 kTapSpots[] = {{620, 350}, {360, 370}, {200, 560}, {580, 550}, {400, 630},
                                   {180, 700}, {630, 750}, {390, 800}, {230, 820}};

// Runs the scene for whole seconds up to `untilSeconds`, one tap a second, and returns the most
// of each count seen once a second over the last 15 s cycle.
Census runUntil(PopRun& pop, int& second, int untilSeconds) {
    Census most;
    for (; second < untilSeconds; ++second) {
        const eng::Vec2 spot = kTapSpots[static_cast<std::size_t>(second) % std::size(kTapSpots)];
        pop.run.harness.tap(shell::designPoint(spot.x, spot.y));
        pop.run.harness.frames(60);
        if (second >= untilSeconds - 15) {
            Census now;
            now.take(*pop.run.scene());
            most.keepMost(now);
        }
    }
    return most;
}

TEST(BubblePopEndurance, AnHourOfTapsHoldsNoMoreNodesActionsOrEmittersThanTheFirstTwoMinutes) {
    PopRun pop;
    ASSERT_NE(pop.screen, nullptr);
    int second = 0;
    const Census twoMinutes = runUntil(pop, second, 120);
    const Census anHour = runUntil(pop, second, 3600);
    ASSERT_EQ(pop.run.screen<Bubble_Pop>(), pop.screen) << "still the Pop scene";
    EXPECT_GT(pop.run.harness.countLines("effect play \"sndview1_alpha_"), 600u) << "the taps did pop bubbles";

    std::printf("after 2 min: %d nodes, %d running actions, %d emitters; after 60 min: %d, %d, %d\n", twoMinutes.nodes,
                twoMinutes.actions, twoMinutes.emitters, anHour.nodes, anHour.actions, anHour.emitters);
    EXPECT_LE(anHour.nodes, twoMinutes.nodes + 2);
    EXPECT_LE(anHour.actions, twoMinutes.actions);
    EXPECT_LE(anHour.emitters, twoMinutes.emitters);
}

}   // namespace
