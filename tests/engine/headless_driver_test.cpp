// The scripted driver: its command line, its tokens, its error lines, and a log that repeats
// byte for byte.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/headless/driver.h"
#include "tests/engine/headless_test_app.h"
#include "tests/support/log_lines.h"

namespace {
using namespace eng::headless;

// Feeds a whole script to runDriver from memory and returns everything it wrote. The exit status
// is checked with EXPECT, so a nonzero one fails the calling test but the output still comes back
// for the remaining checks.
std::string runScript(const std::string& script, std::uint32_t seed = 1) {
    DriverOptions o;
    o.harness.seed = seed;
    o.harness.resourceDir = headlesstest::fixtureDir();
    std::istringstream in(script);
    std::ostringstream out;
    EXPECT_EQ(runDriver(o, headlesstest::makeApp, headlesstest::dispatch, in, out), 0);
    return out.str();
}

// getline drops each newline, and a newline at the very end adds no empty element, so back() on
// the result is the last line really written.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::vector<std::string> linesWith(const std::string& text, const std::string& needle) {
    return test_support::linesWith(linesOf(text), needle);
}

TEST(HeadlessDriver, BadLinesLogAnErrorAndTheRunGoesOn) {
    const std::string out = runScript(
        "# a comment, then a blank line\n"
        "\n"
        "advance 0.5\n"
        "jump 1 2\n"
        "advance soon\n"
        "tap 100\n"
        "tap 1 2 3\n"
        "host\n"
        "host nosuch 1\n"
        "random -1\n"
        "random\n"
        "tap \"100 200\n"
        "tap 1e300 5\n"
        "advance 0.6\n"
        "store\n"
        "quit\n"
        "advance 5\n");
    // Every stamp is 0.500 because only a valid advance moves the clock; "advance soon" leaves it
    // where it was. The spaces around the needle pick the event word itself, not a longer word
    // containing it.
    EXPECT_EQ(linesWith(out, " error "), (std::vector<std::string>{
                                             "0.500 error 4 \"unknown command \\\"jump\\\"\"",
                                             "0.500 error 5 \"advance: bad number \\\"soon\\\"\"",
                                             "0.500 error 6 \"tap: missing argument\"",
                                             "0.500 error 7 \"tap: too many arguments\"",
                                             "0.500 error 8 \"host: missing argument\"",
                                             "0.500 error 9 \"host: no native callback \\\"nosuch\\\"\"",
                                             "0.500 error 10 \"random: bad number \\\"-1\\\"\"",
                                             "0.500 error 11 \"random: missing argument\"",
                                             "0.500 error 12 \"unterminated quote\"",
                                             "0.500 error 13 \"tap: bad number \\\"1e300\\\"\"",
                                         }));
    // The lines after the errors still ran: the 1 s timer fired and the store was listed; the
    // run stopped at quit.
    EXPECT_EQ(linesWith(out, "store set int \"draw\"").size(), 1u);
    // Listing lines carry no time stamp and read differently from the launch's "store set int"
    // line, so this needle finds the listing alone.
    EXPECT_EQ(linesWith(out, "store \"launches\" int 1"), (std::vector<std::string>{"store \"launches\" int 1"}));
    // The listing ends the output, so neither quit nor the advance written after it added a line.
    EXPECT_EQ(linesOf(out).back(), "store \"launches\" int 1");
}

TEST(HeadlessDriver, SameSeedAndScriptGiveTheSameLogByteForByte) {
    // The tap hits the sprite; the press dragged from (10,10) to (20,20) ends outside it. The
    // first two advances make 75 frames, enough for the 1 s timer to store its random value before
    // the background command pauses the game.
    const std::string script =
        "advance 0.25\n"
        "tap 100 230\n"
        "down 10 10\n"
        "move 20 20\n"
        "up 20 20\n"
        "advance 1\n"
        "back\n"
        "background\n"
        "advance 0.5\n"
        "foreground\n"
        "dump\n"
        "store\n";
    const std::string a = runScript(script, 7), b = runScript(script, 7), c = runScript(script, 8);
    EXPECT_EQ(a, b);
    // The only thing the test app takes from the seed is "draw", a random value modulo 1000. The
    // two seeds must therefore give different remainders; a change of generator that made them
    // equal would fail here.
    EXPECT_NE(a, c) << "the seed reaches the game's random source";
    // A miss also logs an "effect play" line, with id 0, so both gestures count.
    EXPECT_EQ(linesWith(a, "effect play").size(), 2u);
    EXPECT_EQ(linesWith(a, "dump begin").size(), 1u);
}

TEST(HeadlessDriver, HostCallbacksRandomValuesAndResults) {
    // Of the two queued values only 4123 is used: the 1 s timer stores 4123 % 1000 = 123. The
    // advance of 1.1 s is 66 frames, past the 61st frame on which that timer fires.
    const std::string out = runScript(
        "host isThere \"pop.mp3\"\n"
        "host isThere missing.mp3\n"
        "host echo a,b,c []\n"
        "random 4123 7\n"
        "advance 1.1\n"
        "store\n");
    // There are two results for three host commands: the dispatcher accepts "echo" but leaves the
    // optional result unset, which gives neither a result line nor an error.
    EXPECT_EQ(linesWith(out, "result"), (std::vector<std::string>{"0.000 result true", "0.000 result false"}));
    EXPECT_EQ(linesWith(out, " error ").size(), 0u);
    EXPECT_EQ(linesWith(out, "store \"draw\""), (std::vector<std::string>{"store \"draw\" int 123"}));
}

TEST(HeadlessDriver, OutputIsFlushedAfterEveryLine) {
    // A reader on a pipe sees each command's output as soon as the command has run.
    struct Recorder : std::stringbuf {
        std::vector<std::string> atFlush;
        // Flushing the stream ends up here. Each snapshot holds all output so far, not just the
        // part since the last flush.
        int sync() override {
            atFlush.push_back(str());
            return 0;
        }
    } buffer;
    std::ostream out(&buffer);
    DriverOptions o;
    o.harness.resourceDir = headlesstest::fixtureDir();
    std::istringstream in("dump\nstore\n");
    runDriver(o, headlesstest::makeApp, headlesstest::dispatch, in, out);
    bool dumpSeenAlone = false;
    // One snapshot must end exactly with the dump's last line. Had the output been flushed only at
    // the end, every snapshot would end with the store listing. The size check comes first because
    // size() - 9 would wrap round on a shorter string and make compare throw.
    for (const auto& s : buffer.atFlush)
        dumpSeenAlone |= s.size() >= 9 && s.compare(s.size() - 9, 9, "dump end\n") == 0;
    EXPECT_TRUE(dumpSeenAlone);
}

TEST(HeadlessDriver, AnOutputThatCannotBeWrittenEndsTheRun) {
    // The reader of a pipe went away: every write fails from the start.
    struct Closed : std::streambuf {
        // The buffer has no put area, so each character written comes through here, and the
        // failure sets the stream's error state.
        int overflow(int) override { return traits_type::eof(); }
    } closed;
    std::ostream out(&closed);
    DriverOptions o;
    o.harness.resourceDir = headlesstest::fixtureDir();
    std::istringstream in("advance 1\ndump\n");
    EXPECT_EQ(runDriver(o, headlesstest::makeApp, headlesstest::dispatch, in, out), 1);
    // "advance 1" and its newline are 10 characters, so the next read would start at "dump".
    // Reading that line as well would have moved the position to 15.
    EXPECT_EQ(in.tellg(), std::streampos(10)) << "stopped after the first line";
}

TEST(DriverTokens, SpacesSeparateAndQuotesGroup) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    };
    // Quotes may open in the middle of a token, which joins both parts: pre"fix" is one token.
    // Inside quotes a backslash keeps the next quote or backslash as plain text.
    const Case cases[] = {
        {"tap 10 20", {"tap", "10", "20"}},
        {"  advance\t1  ", {"advance", "1"}},
        {"host isSoundFIleExist \"bubble pop.mp3\"", {"host", "isSoundFIleExist", "bubble pop.mp3"}},
        {"host x \"a \\\"q\\\" \\\\ b\"", {"host", "x", "a \"q\" \\ b"}},
        {"host x \"\"", {"host", "x", ""}},
        {"host x pre\"fix\"", {"host", "x", "prefix"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> tokens;
        EXPECT_TRUE(tokenize(c.line, tokens)) << c.line;
        EXPECT_EQ(tokens, c.tokens) << c.line;
    }
    std::vector<std::string> tokens;
    EXPECT_FALSE(tokenize("host \"open", tokens));
    // The backslash escapes the final quote, so the group is still open when the line ends.
    EXPECT_FALSE(tokenize("host \"ends in a backslash\\\"", tokens));
}

TEST(DriverCommandLine, OptionsAndBadCommandLines) {
    DriverOptions o;
    std::string error;
    ASSERT_TRUE(
        parseDriverArgs({"--seed", "42", "--store", "/tmp/s.json", "--resources", "/r", "--script", "-"}, o, error));
    EXPECT_EQ(o.harness.seed, 42u);
    EXPECT_EQ(o.harness.storePath, "/tmp/s.json");
    EXPECT_EQ(o.harness.resourceDir, "/r");
    EXPECT_EQ(o.scriptPath, "-");

    DriverOptions defaults;
    ASSERT_TRUE(parseDriverArgs({}, defaults, error));
    EXPECT_EQ(defaults.harness.seed, 1u);
    EXPECT_TRUE(defaults.harness.storePath.empty());

    // 4294967296 is 2^32, one more than a 32-bit seed can hold; it must be refused, not wrapped to
    // 0.
    const std::vector<std::vector<std::string>> bad = {
        {"--seed"}, {"--seed", "x"}, {"--seed", "-1"}, {"--seed", "4294967296"}, {"--colour", "red"}, {"script.txt"},
    };
    for (const auto& args : bad) {
        DriverOptions d;
        // Cleared for each case, so a message left by an earlier one cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(parseDriverArgs(args, d, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
    std::ostringstream out, err;
    // Status 2 stands for a run that could not start, through a bad option or a script that cannot
    // be opened; a lost output gives 1.
    EXPECT_EQ(driverMain({"--bogus"}, headlesstest::makeApp, headlesstest::dispatch, out, err), 2);
    EXPECT_NE(err.str().find("usage"), std::string::npos);
    EXPECT_EQ(driverMain({"--script", "/no/such/script"}, headlesstest::makeApp, headlesstest::dispatch, out, err), 2);
}

}   // namespace
