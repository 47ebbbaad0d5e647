// Shared steps of the selection-screen tests: a game run opened straight on one screen (no walk
// from the title), and reading when a log line came relative to that screen's build.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "shell/navigation.h"
#include "tests/game/screens/main_screen_run.h"

namespace screentest {

// A game run that replaces the splash by `which` at once, without a transition. `beforeTheScreen`
// runs after the launch and before the screen is built, to set a switch its build reads.
//
//   ScreenRun<Level_Screen> level(shell::Screen::Level);
//   auto& [run, builtAt, screen] = level;
template <class T>
struct ScreenRun {
    explicit ScreenRun(shell::Screen which, const std::function<void()>& beforeTheScreen = nullptr) {
        if (beforeTheScreen) beforeTheScreen();
        builtAt = run.harness.now();
        eng::director().replaceScene(shell::openScreen(which));
        for (int i = 0; i < 3 && run.screen<T>() == nullptr; ++i) run.harness.frames(1);
        screen = run.screen<T>();
    }
    gametest::GameRun run;
    double builtAt = 0;
    T* screen = nullptr;
};

// The lines containing `needle` written at or after `since`.
inline std::vector<std::string> linesSince(const gametest::GameRun& run, std::string_view needle, double since) {
    std::vector<std::string> out;
    for (const std::string& line : run.linesWith(needle))
        if (gametest::timeOf(line) >= since - 1e-9) out.push_back(line);
    return out;
}

// Seconds from `since` to the first line containing `needle` written after it; -1 when none.
inline double secondsUntil(const gametest::GameRun& run, std::string_view needle, double since) {
    const std::vector<std::string> lines = linesSince(run, needle, since);
    return lines.empty() ? -1 : gametest::timeOf(lines.front()) - since;
}

}   // namespace screentest
