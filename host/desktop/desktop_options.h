// The desktop game's command line.
//
//   tumbleroot [--fullscreen | --kiosk] [--windowed WxH] [--store FILE] [--resources DIR] [--seed N]
//              [--renderer auto|software|accelerated|gl] [--screenshot FILE --at SECONDS [--script FILE]]
//              [--record-draw-list FILE [--at SECONDS]] [--print-first-frame] [--verbose]
//   tumbleroot --help | --version
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/window_options.h"

namespace host::desktop {

struct DesktopOptions {
    bool fullscreen = false;
    bool kiosk = false;        // fullscreen, keyboard grabbed, no way out but the parent's gesture
    bool parentGate = false;   // the settings screen behind the grown-ups' gate (kiosk mode implies it)
    int width = 0;             // 0: fit the display
    int height = 0;
    std::string storePath;               // empty: the default under the XDG data folder
    std::string resourceDir;             // empty: the resources the build produced
    std::optional<std::uint32_t> seed;   // none: from the clock
    eng::sdl::RendererChoice renderer = eng::sdl::RendererChoice::Automatic;
    std::string screenshotPath;
    std::string scriptPath;   // a driver script played before the screenshot is taken
    std::string recordDrawListPath;
    std::optional<double> at;
    bool printFirstFrame = false;
    bool verbose = false;
};

enum class ParseOutcome { Run, Help, Version, Error };

// Parses the words after the program name. On Error, `error` says what was wrong.
ParseOutcome parseDesktopArgs(const std::vector<std::string>& args, DesktopOptions& options, std::string& error);

const char* desktopUsage();

}   // namespace host::desktop
