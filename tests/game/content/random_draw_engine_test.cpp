// The draw's default source is the engine's: values injected into eng::Engine's RandomSource
// decide the Items, as the headless driver's `random` command relies on.
#include <gtest/gtest.h>

#include "content/catalogue.h"
#include "tests/support/game_run.h"

namespace {

TEST(RandomDraw, DefaultSourceIsTheEnginesInjectableRandom) {
    gametest::BareRun run;

    run.harness.engine().random().inject({14, 29, 3});
    content::RandomDraw draw(content::itemCount(content::kFruits));
    EXPECT_EQ(draw.draw(), 15);   // 14 mod 15 + 1
    draw.markUsed(15);
    EXPECT_EQ(draw.draw(), 4);   // 29 → 15 is used; 3 → 4
}

}   // namespace
