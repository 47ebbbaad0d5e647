// Shared steps of the settings tests: a game run whose splash is replaced at once by the settings
// screen, taps on a node, and the log read from a given line on without its time stamps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "settings/setting_screen.h"
#include "shell/navigation.h"
#include "tests/support/game_run.h"

namespace settingstest {

// The log's lines from index `from` on, each without its time stamp; only those containing
// `needle` when one is given.
inline std::vector<std::string> bodiesFrom(const gametest::GameRun& run, std::size_t from,
                                           std::string_view needle = {}) {
    std::vector<std::string> out;
    const auto& lines = run.harness.lines();
    for (std::size_t i = from; i < lines.size(); ++i) {
        const std::string body = test_support::withoutTime(lines[i]);
        if (test_support::contains(body, needle)) out.push_back(body);
    }
    return out;
}

// A tap on the centre of the node's box, served in the next frame.
inline void tapOn(gametest::GameRun& run, const eng::Node& node) {
    run.harness.tap(gametest::windowCenterOf(node));
    run.harness.frames(1);
}

// The launch, then the settings screen in place of the splash. `beforeOpening` runs after the
// launch and before the screen is built, to set what its build reads (settings, LanguageID).
//
//   SettingsRun settings;
//   auto& [run, builtAt, screen, builtFrom] = settings;
//   ASSERT_NE(screen, nullptr);
struct SettingsRun {
    explicit SettingsRun(const std::function<void()>& beforeOpening = nullptr,
                         eng::headless::HarnessOptions options = {})
        : run(std::move(options)) {
        if (beforeOpening) beforeOpening();
        builtFrom = run.harness.lines().size();
        eng::director().replaceScene(shell::openScreen(shell::Screen::Settings));
        run.harness.frames(1);
        builtAt = run.harness.now();
        screen = run.screen<Setting_Screen>();
    }
    gametest::GameRun run;
    double builtAt = 0;
    Setting_Screen* screen = nullptr;
    std::size_t builtFrom = 0;   // the first log line of the screen's build
};

}   // namespace settingstest
