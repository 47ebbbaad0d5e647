// The screenshot run's script: it keeps the driver's timing to the frame (the same script gives
// the same game as `--headless` does), and lines it cannot use are named without stopping it.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/headless/driver.h"
#include "engine/headless/harness.h"
#include "game/game_screens.h"
#include "host/desktop/screenshot_script.h"
#include "shell/entry.h"
#include "shell/globals.h"
#include "shell/logging_host.h"
#include "tests/support/log_lines.h"

namespace {

using host::desktop::ScreenshotScript;

// Title → categories → characters → modes → Pop, with a host callback and injected random values.
const char* const kScript =
    "# to the Pop stand-in\n"
    "advance 4\n"
    "tap 409 401\n"
    "advance 3\n"
    "host isMoreAppShowFromService true\n"
    "tap 194 780\n"
    "advance 3.5\n"
    "random 5 6 7\n"
    "down 369 475\n"
    "up 369 475\n"
    "advance 2\n"
    "tap 563 355\n"
    "advance 3.3\n"
    "back\n"
    "advance 0.5\n";

std::vector<std::string> driverLog(const std::string& script) {
    // Both log helpers start from fresh globals, so what an earlier run left behind cannot make
    // the two logs differ.
    shell::resetGlobals();
    shell::LoggingHost host;
    shell::setHost(&host);
    // The added quit needs a line of its own, so a script passed in must end with a newline.
    std::istringstream in(script + "quit\n");
    std::ostringstream out;
    eng::headless::DriverOptions options;
    eng::headless::runDriver(
        options, [] { return game::createApplication(); }, shell::callNativeCallback, in, out);
    // The host is a local object; the global pointer to it has to be cleared before it goes out of
    // scope.
    shell::setHost(nullptr);
    std::vector<std::string> lines;
    std::istringstream log(out.str());
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> scriptedLog(const std::string& script, std::vector<std::string>& problems) {
    shell::resetGlobals();
    shell::LoggingHost host;
    shell::setHost(&host);
    std::istringstream in(script);
    ScreenshotScript played = ScreenshotScript::parse(in, problems);
    // Without steps, stepCount() - 1 would wrap around, so that case runs no frames. Otherwise the
    // run goes 30 frames, half a second, past the last step: in kScript the last back key comes at
    // 4 + 3 + 3.5 + 2 + 3.3 = 15.8 s, about frame 948.
    const std::uint64_t frames = played.stepCount() == 0 ? 0 : played.frameOf(played.stepCount() - 1) + 30;
    std::vector<std::string> lines;
    {
        // The inner block destroys the harness, and the game with it, while the host is still set;
        // the lines are copied out before that.
        eng::headless::Harness harness({}, [] { return game::createApplication(); });
        for (std::uint64_t frame = 0; frame < frames; ++frame) {
            // Input due on a frame is delivered before that frame runs; the other order would make
            // its effects one frame late against the driver's log.
            played.playUpTo(frame, harness.engine());
            harness.frames(1);
        }
        lines = harness.lines();
    }
    shell::setHost(nullptr);
    return lines;
}

TEST(ScreenshotScript, PlaysEveryCommandOnTheFrameTheDriverDeliversIt) {
    std::vector<std::string> problems;
    const std::vector<std::string> scripted = scriptedLog(kScript, problems);
    EXPECT_TRUE(problems.empty());
    const std::vector<std::string> driven = driverLog(kScript);
    // A run that logged next to nothing would match any prefix, so a fair number of lines is
    // required first.
    ASSERT_GT(scripted.size(), 40u);
    // The prefix below is cut at scripted.size(); a shorter driver log would put that iterator
    // past the end.
    ASSERT_GE(driven.size(), scripted.size());
    // The driver runs on to the end of its last advance; up to there both logs are one.
    const std::vector<std::string> drivenPrefix(driven.begin(), driven.begin() + static_cast<long>(scripted.size()));
    EXPECT_EQ(scripted, drivenPrefix);
    EXPECT_TRUE(test_support::anyWith(scripted, "scene Bubble_Pop"));
}

TEST(ScreenshotScript, NamesTheLinesItCannotUseAndPlaysTheRest) {
    std::vector<std::string> problems;
    std::istringstream in(
        "advance 1\n"
        "tap 10\n"
        "dump\n"
        "fly 1 2\n"
        "advance -1\n"
        "back \"unterminated\n"
        "advance 0.5\n"
        "   \n"
        "back\n"
        "quit\n"
        "tap 1 1\n");
    const ScreenshotScript script = ScreenshotScript::parse(in, problems);
    // Line numbers count from 1. The blank line is no problem to report, and neither is the tap
    // after quit.
    const std::vector<std::string> expected = {
        "script line 2: tap wants X Y",           "script line 3: dump is not played in a screenshot run",
        "script line 4: unknown command \"fly\"", "script line 5: advance wants a number of seconds",
        "script line 6: unterminated quote",
    };
    EXPECT_EQ(problems, expected);
    ASSERT_EQ(script.stepCount(), 1u) << "the back key; nothing after quit";
    // Only the usable advances count: 1 + 0.5 = 1.5 s, which at 60 frames a second is frame 90.
    // The refused advance of -1 moves nothing.
    EXPECT_EQ(script.frameOf(0), 90u);
}

}   // namespace
