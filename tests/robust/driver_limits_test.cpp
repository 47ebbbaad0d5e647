// The headless driver's limits: one advance is capped, one line is bounded, only a file or a pipe
// with a writer is a script, and a run without a store file writes none (so a killed or aborted
// run leaves nothing behind).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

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

// A stream of `size` bytes of 'a' and no line break, then `tail`: a huge one-line file (or
// /dev/zero on standard input) without holding it in memory.
class EndlessLine : public std::streambuf {
public:
    EndlessLine(std::size_t size, std::string tail) : left_(size), tail_(std::move(tail)), chunk_(1 << 16, 'a') {}

private:
    int_type underflow() override {
        if (left_ == 0) {
            if (tailGiven_) return traits_type::eof();
            tailGiven_ = true;
            setg(tail_.data(), tail_.data(), tail_.data() + tail_.size());
            return traits_type::to_int_type(tail_[0]);
        }
        const std::size_t n = std::min(left_, chunk_.size());
        left_ -= n;
        setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
        return 'a';
    }
    std::size_t left_;
    std::string tail_, chunk_;
    bool tailGiven_ = false;
};

TEST(DriverLimits, ALineAboveTheLimitIsNamedAndNotRunAndTheRunGoesOn) {
    const std::string longer = "tap " + std::string(kMaxScriptLineBytes, '1') + " 1";
    const std::string longest = "advance 1" + std::string(kMaxScriptLineBytes - 9, ' ');   // exactly the limit
    std::istringstream script("advance 1\n" + longer + "\n" + longest + "\nnot-a-command\n");
    std::ostringstream out;
    EXPECT_EQ(runDriver({}, nullptr, nullptr, script, out), 0);
    EXPECT_EQ(out.str(),
              "1.000 error 2 \"the line is longer than the limit of 65536 bytes; not run\"\n"
              "2.000 error 4 \"unknown command \\\"not-a-command\\\"\"\n");

    // 256 MiB without a line break is read through, not kept.
    EndlessLine endless(std::size_t{256} << 20, "\nadvance 2\nnot-a-command\n");
    std::istream huge(&endless);
    std::ostringstream hugeOut;
    EXPECT_EQ(runDriver({}, nullptr, nullptr, huge, hugeOut), 0);
    EXPECT_EQ(hugeOut.str(),
              "0.000 error 1 \"the line is longer than the limit of 65536 bytes; not run\"\n"
              "2.000 error 3 \"unknown command \\\"not-a-command\\\"\"\n");
}

// What is not a regular file or a pipe with a writer is refused before the run starts: a folder,
// a device that never ends (/dev/zero), a FIFO nobody opens for writing. A FIFO that another
// program writes is a script like a file.
TEST(DriverLimits, OnlyAFileOrAPipeWithAWriterIsAScript) {
    robust::Scratch dir;
    const std::string fifo = dir.file("commands");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, said;
    };
    const Case refused[] = {
        {dir.path(), " (not a file or a pipe)"},
        {"/dev/zero", " (not a file or a pipe)"},
        {fifo, " (a pipe nobody writes to)"},
        {dir.file("missing.txt"), ""},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path);
        std::ostringstream out, err;
        EXPECT_EQ(driverMain({"--script", c.path}, nullptr, nullptr, out, err), 2);
        EXPECT_EQ(err.str(), "tumbleroot --headless: cannot read the script " + c.path + c.said + "\n");
        EXPECT_EQ(out.str(), "");
    }

    // A writer that opens the FIFO after the driver does, and writes a little later still.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int fd = -1;   // not blocking: should the driver not be reading, the test must not hang
        for (int tries = 0; fd < 0 && tries < 250; ++tries) {
            fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_GE(fd, 0) << "the driver never opened the FIFO";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string commands = "advance 1\nnot-a-command\nquit\n";
        EXPECT_EQ(::write(fd, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
        ::close(fd);
    });
    std::ostringstream out, err;
    EXPECT_EQ(driverMain({"--script", fifo}, nullptr, nullptr, out, err), 0);
    writer.join();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), "1.000 error 2 \"unknown command \\\"not-a-command\\\"\"\n");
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

}   // namespace
