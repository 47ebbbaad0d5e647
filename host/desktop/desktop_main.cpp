// `tumbleroot [options]`: the desktop game in a window (see desktop_options.h for the options).
#include <cstdio>

#include "host/desktop/desktop_options.h"
#include "host/desktop/desktop_run.h"
#include "host/entry.h"

namespace host {

// Returns the exit code: 0 after printing help or the version, 2 for a command line that can't be
// used, otherwise whatever the game run returns.
int runDesktop(const std::vector<std::string>& args) {
    desktop::DesktopOptions options;
    std::string error;
    switch (desktop::parseDesktopArgs(args, options, error)) {
        case desktop::ParseOutcome::Help: std::fputs(desktop::desktopUsage(), stdout); return 0;
        case desktop::ParseOutcome::Version: std::printf("tumbleroot %s\n", TUMBLEROOT_VERSION); return 0;
        case desktop::ParseOutcome::Error:
            std::fprintf(stderr, "tumbleroot: %s (see --help)\n", error.c_str());
            return 2;
        case desktop::ParseOutcome::Run: break;
    }
    desktop::RunExtras extras;
    // These are the words as given, not the parsed options, so they can be parsed again in the
    // same way.
    extras.relaunchArgs = args;
    return desktop::runDesktopGame(options, extras);
}

}   // namespace host
