// Shared steps of the title-screen tests: open the main screen after the splash, keep the
// drifting bubbles out of the way, tap a node, and wait for a moment counted from the build.
#pragma once

#include <functional>

#include "screens/main_screen.h"
#include "tests/support/game_run.h"

namespace screentest {

// Runs the splash until the main screen is up; `builtAt` is the time its scene line was written.
// Returns with the screen built and running, before any of its actions or timers has stepped.
inline Main_Screen* openMainScreen(gametest::GameRun& run, double* builtAt = nullptr) {
    for (int i = 0; i < 120 && run.screen<Main_Screen>() == nullptr; ++i) run.harness.frames(1);
    if (builtAt != nullptr) {
        const auto lines = run.linesWith("scene Main_Screen");
        *builtAt = lines.empty() ? 0 : gametest::timeOf(lines.back());
    }
    return run.screen<Main_Screen>();
}

// Keeps the drifting bubbles away from the buttons, so a tap hits only what the test aims at.
inline void parkBubbles(Main_Screen& screen) {
    for (int i = 0; i < Main_Screen::kBubbleCount; ++i) {
        screen.bubble(i)->stopAllActions();
        screen.bubble(i)->setPosition(100000, 100000);
    }
}

// A tap on the centre of the node's box, served in the next frame.
inline void tapOn(gametest::GameRun& run, const eng::Node& node) {
    run.harness.tap(gametest::windowCenterOf(node));
    run.harness.frames(1);
}

// Advances until `seconds` after the main screen's build.
inline void advanceTo(gametest::GameRun& run, double builtAt, double seconds) {
    const double left = builtAt + seconds - run.harness.now();
    if (left > 0) run.harness.advance(left);
}

// A game run opened on its title screen, the bubbles parked. `beforeTheTitle` runs after the
// launch and before the title screen is built, to set a switch its build reads.
//
//   TitleRun title;
//   auto& [run, builtAt, screen] = title;
//   ASSERT_NE(screen, nullptr);
struct TitleRun {
    explicit TitleRun(const std::function<void()>& beforeTheTitle = nullptr) {
        if (beforeTheTitle) beforeTheTitle();
        screen = openMainScreen(run, &builtAt);
        if (screen != nullptr) parkBubbles(*screen);
    }
    gametest::GameRun run;
    double builtAt = 0;
    Main_Screen* screen = nullptr;
};

}   // namespace screentest
