// The top strip: one analytics screen per scene shown, and input left to the scene.
#include <gtest/gtest.h>

#include "screens/main_screen.h"
#include "shell/black_strip.h"
#include "shell/navigation.h"
#include "tests/support/game_run.h"

namespace {

using gametest::GameRun;

TEST(TopStrip, SendsOneAnalyticsScreenPerSceneShown) {
    GameRun run;
    EXPECT_EQ(run.host.count("sendScreen"), 0u) << "the splash has no strip";
    run.harness.advance(1.5);
    EXPECT_EQ(run.host.count("sendScreen"), 1u);
    eng::director().replaceScene(shell::openScreen(shell::Screen::Level), eng::Transition::roundFade(1.0f));
    run.harness.advance(1.5);
    ASSERT_EQ(run.host.count("sendScreen"), 2u);
    for (const test_support::HostCall& call : run.host.calls()) {
        if (call.method == "sendScreen") {
            EXPECT_EQ(call.text, std::optional<std::string>("Tumbleroot : BlackStrip"));
        }
    }
}

TEST(TopStrip, ObservesTouchesAndKeysWithoutTakingThem) {
    GameRun run;
    run.harness.advance(1.5);
    auto* screen = run.screen<Main_Screen>();
    ASSERT_NE(screen, nullptr);
    BlackStrip* strip = nullptr;
    for (const eng::NodePtr& child : screen->getChildren())
        if (auto* s = dynamic_cast<BlackStrip*>(child.get())) strip = s;
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getLocalZOrder(), kBlackStripZOrder);

    // The back key reaches the screen's own listener (from 2.0 s) past the strip's.
    run.harness.advance(1.6);
    run.harness.back();
    run.harness.frames(1);
    EXPECT_EQ(run.host.count("getInstance"), 1u);

    // The strip records the touch in its own space; the scene's scale is part of the conversion.
    run.harness.tap({100, 512});
    run.harness.frames(1);
    EXPECT_NEAR(strip->lastTouch().x, 100, 1e-3);
    EXPECT_NEAR(strip->lastTouch().y, 512, 1e-3);
}

}   // namespace
