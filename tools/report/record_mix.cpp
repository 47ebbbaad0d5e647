// `record_mix OUT.raw GAME-OPTIONS...`: plays the desktop game exactly as `tumbleroot --screenshot
// FILE --at S --script FILE` does, but at real-time speed and through SDL's disk audio driver, so
// OUT.raw receives the mixer's real output (signed 16-bit stereo at 44.1 kHz, no header) for the
// whole run. The voices' loudness and intelligibility reports listen to it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/desktop/desktop_options.h"
#include "host/desktop/desktop_run.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: record_mix OUT.raw --screenshot FILE --at S [--script FILE] [--seed N] ...\n", stderr);
        return 2;
    }
    const std::vector<std::string> args(argv + 2, argv + argc);
    host::desktop::DesktopOptions options;
    std::string error;
    if (host::desktop::parseDesktopArgs(args, options, error) != host::desktop::ParseOutcome::Run ||
        options.screenshotPath.empty()) {
        std::fprintf(stderr, "record_mix: %s\n", error.empty() ? "--screenshot FILE --at S is needed" : error.c_str());
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", argv[1], 1);
    host::desktop::RunExtras extras;
    extras.paceFixedSteps = true;   // the disk driver writes in real time: the game keeps pace with it
    return host::desktop::runDesktopGame(options, extras);
}
