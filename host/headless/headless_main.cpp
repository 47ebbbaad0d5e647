// `tumbleroot --headless`: the real game on the scripted headless driver, with the logging host
// standing in for the host application.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "engine/headless/driver.h"
#include "host/entry.h"
#include "shell/entry.h"
#include "shell/logging_host.h"

namespace host {

int runHeadless(const std::vector<std::string>& args) {
    eng::headless::DriverOptions options;
    std::string error;
    if (!eng::headless::parseDriverArgs(args, options, error)) {
        std::fprintf(stderr, "tumbleroot: %s\n", error.c_str());
        std::fprintf(stderr, "usage: tumbleroot --headless [--seed N] [--store FILE] [--resources DIR] [--script FILE]\n");
        return 2;
    }

    std::ifstream file;
    std::istream* script = &std::cin;
    if (!options.scriptPath.empty() && options.scriptPath != "-") {
        file.open(options.scriptPath);
        if (!file) {
            std::fprintf(stderr, "tumbleroot: cannot read the script %s\n", options.scriptPath.c_str());
            return 2;
        }
        script = &file;
    }

    shell::LoggingHost loggingHost;
    shell::setHost(&loggingHost);
    const int status = eng::headless::runDriver(options, shell::createApplication, shell::callNativeCallback,
                                                *script, std::cout);
    shell::setHost(nullptr);
    return status;
}

}  // namespace host
