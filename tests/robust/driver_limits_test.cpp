// The headless driver's limits: one advance is capped, a folder is no script, and a run without
// a store file writes none (so a killed or aborted run leaves nothing behind).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/headless/driver.h"
#include "tests/robust/robust_support.h"
#include "tests/support/game_run.h"

namespace {
using namespace eng::headless;

TEST(DriverLimits, AnAdvanceAboveTheLimitSaysSoAndRunsTheLimit) {
    DriverOptions options;
    std::istringstream script("advance 10000000\nnot-a-command\nadvance 1.5\nnot-a-command\n");
    std::ostringstream out;
    EXPECT_EQ(runDriver(options, nullptr, nullptr, script, out), 0);
    EXPECT_EQ(out.str(),
              "0.000 error 1 \"advance: 10000000 s is more than the limit of 3600 s; advancing 3600 s\"\n"
              "3600.000 error 2 \"unknown command \\\"not-a-command\\\"\"\n"
              "3601.500 error 4 \"unknown command \\\"not-a-command\\\"\"\n");
}

TEST(DriverLimits, AScriptThatIsAFolderIsUnreadable) {
    robust::Scratch dir;
    std::ostringstream out, err;
    EXPECT_EQ(driverMain({"--script", dir.path()}, nullptr, nullptr, out, err), 2);
    EXPECT_EQ(err.str(), "tumbleroot --headless: cannot read the script " + dir.path() + "\n");
    EXPECT_EQ(out.str(), "");
}

// The temporary folder stays empty through a whole launch that flushes the store.
TEST(DriverLimits, ARunWithoutAStoreFileKeepsItsStoreInMemory) {
    robust::Scratch dir;
    const char* previous = std::getenv("TMPDIR");
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    {
        gametest::GameRun run;
        run.harness.advance(3);
        EXPECT_TRUE(run.harness.hasLine("store flush"));
        EXPECT_TRUE(eng::Engine::current()->store().path().empty());
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
    if (previous != nullptr) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
}

}  // namespace
