// The desktop game from parsed options to exit status: the single-instance guard, the user's
// settings store, the desktop host for the game's host calls, and the SDL session around the
// game's application object. The screenshot run goes offscreen in fixed steps, keeps its
// settings in memory (unless --store is given) and takes no guard, so it never disturbs a game
// the user is playing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/sdl_session.h"
#include "engine/trace.h"
#include "host/desktop/desktop_options.h"

namespace host::desktop {

// What the command line and tests add to a run.
struct RunExtras {
    eng::TraceSink* trace = nullptr;
    eng::sdl::LoopHook hook;
    bool paceFixedSteps = false;
    // When set, the process may start itself again with these words (and `--renderer software`)
    // if the GPU turns out to draw on the CPU: a fresh process sheds what GL loaded.
    std::optional<std::vector<std::string>> relaunchArgs;
};

int runDesktopGame(const DesktopOptions& options, const RunExtras& extras = {});

// The line written when no display can be opened (names the two ways to run without one).
std::string noDisplayMessage(const std::string& sdlError);

}   // namespace host::desktop
