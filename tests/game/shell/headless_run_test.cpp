// End to end: the headless driver runs the real game from launch, as `tumbleroot --headless`
// does — in process through host::runHeadless, and as the real binary when it has been built.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/entry.h"
#include "shell/globals.h"
#include "tests/support/driver_run.h"
#include "tests/support/game_run.h"

namespace {

// Taps the play button (design (390, 390), 30 units right, under the first main screen's 0.91
// squeeze about the window's centre) once the title screen has run for 3 s: it answers from
// 2.5 s after its build, and the splash takes the first second.
const char* const kPlayScript =
    "# press play on the title screen\n"
    "advance 4\n"
    "tap 409 401\n"
    "advance 1\n"
    "quit\n";

std::string writeScript(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string runInProcess(const std::vector<std::string>& args, int& status) {
    const gametest::DriverRun run = gametest::runDriver(args);
    status = run.status;
    return run.log;
}

// The log lines must contain these, in this order.
void expectPlayRun(const std::vector<std::string>& lines) {
    const char* const expected[] = {
        R"(store set int "SpineIndex" 1)", R"(store set bool "Ad_Gravity_Bottom" false)",
        "scene SplashScreen none 0",       "hideMore ()V",
        "scene Main_Screen none 0",        R"(effect play "bubble pop.mp3")",
        R"(effect play "particle 1.mp3")", "scene Level_Screen round-fade 1",
    };
    long at = 0;
    for (const char* needle : expected) {
        at = test_support::indexWith(lines, needle, at);
        ASSERT_GE(at, 0) << "missing, or out of order: " << needle;
        ++at;
    }
}

TEST(HeadlessRun, PressingPlayAfterThreeSecondsLeadsToTheCategories) {
    ASSERT_RESOURCES("mainscreen_Play.png");
    const std::string script = writeScript("tumbleroot_play.txt", kPlayScript);
    int status = -1;
    const std::string first = runInProcess({"--script", script}, status);
    EXPECT_EQ(status, 0);
    expectPlayRun(splitLines(first));

    // Same seed, same script: the same log, byte for byte.
    const std::string second = runInProcess({"--script", script, "--seed", "1"}, status);
    EXPECT_EQ(first, second);
}

TEST(HeadlessRun, HostCallbacksFromTheScriptReachTheGame) {
    const std::string script = writeScript("tumbleroot_host.txt",
                                           "host ScaleMyView 91\nhost isSoundFIleExist \"" TEST_FIXTURES
                                           "/more_apps.png\"\nhost getMoreAppExtras 5,7\nhost ScaleMyView\nquit\n");
    int status = -1;
    const std::vector<std::string> lines = splitLines(runInProcess({"--script", script}, status));
    EXPECT_EQ(status, 0);
    auto has = [&](const std::string& needle) { return test_support::anyWith(lines, needle); };
    EXPECT_TRUE(has(R"(log main "91 View Scale")"));
    EXPECT_TRUE(has("result true"));
    EXPECT_TRUE(has(R"(log main "MoreAppExtras : 7")"));
    EXPECT_TRUE(has(R"(log main "ScaleMyView: argument 1 (text) is missing")"));
    EXPECT_FALSE(has("error"));
}

TEST(HeadlessRun, ABadCommandLineExitsWithTwo) {
    int status = -1;
    runInProcess({"--no-such-option"}, status);
    EXPECT_EQ(status, 2);
    runInProcess({"--script", "/no/such/script.txt"}, status);
    EXPECT_EQ(status, 2);
}

TEST(HeadlessRun, TheRealBinary) {
    const std::string binary = std::string(TEST_BINARY_DIR) + "/tumbleroot";
    ASSERT_TRUE(std::filesystem::exists(binary)) << "tumbleroot has not been built in " << TEST_BINARY_DIR;
    ASSERT_RESOURCES("mainscreen_Play.png");
    const std::string script = writeScript("tumbleroot_binary.txt", kPlayScript);
    FILE* pipe = popen((binary + " --headless --script " + script).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    expectPlayRun(splitLines(output));
}

}   // namespace
