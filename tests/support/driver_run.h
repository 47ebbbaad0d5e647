// The headless driver run in process, as `tumbleroot --headless` runs it (host::runHeadless), on a
// script given as text, with the process-wide state reset first and standard output captured: the
// end-to-end walks of the game's folders read its event log from here.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/entry.h"
#include "shell/globals.h"
#include "tests/support/log_lines.h"

namespace gametest {

struct DriverRun {
    int status = -1;
    std::string log;   // the event log, as the driver printed it

    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // The lines containing `needle`, without their time stamps.
    std::vector<std::string> linesWith(const std::string& needle) const {
        std::vector<std::string> out;
        for (const std::string& line : test_support::linesWith(lines(), needle))
            out.push_back(test_support::withoutTime(line));
        return out;
    }
};

// host::runHeadless with these words, its standard output captured.
inline DriverRun runDriver(const std::vector<std::string>& args) {
    shell::resetGlobals();
    std::ostringstream captured;
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    DriverRun run;
    run.status = host::runHeadless(args);
    std::cout.rdbuf(old);
    run.log = captured.str();
    return run;
}

// The driver on `script` (written to a temporary file, removed afterwards), plus any other words.
inline DriverRun runDriverScript(const std::string& script, std::vector<std::string> args = {}) {
    static int runs = 0;
    const std::string path =
        testing::TempDir() + "tumbleroot_driver_" + std::to_string(::getpid()) + "_" + std::to_string(runs++) + ".txt";
    std::ofstream(path) << script;
    args.insert(args.begin(), {"--script", path});
    DriverRun run = runDriver(args);
    std::remove(path.c_str());
    return run;
}

}   // namespace gametest
