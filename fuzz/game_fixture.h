// The whole game on the headless harness, made once per fuzzing process and kept: every input
// runs against the game as the inputs before it left it, as a long session would.
#pragma once

#include <memory>

#include "engine/headless/harness.h"
#include "game/game_screens.h"
#include "shell/entry.h"
#include "shell/logging_host.h"
#include "shell/metrics.h"

namespace fuzzgame {

inline eng::headless::Harness& game() {
    static eng::headless::Harness* harness = [] {
        static shell::LoggingHost host;   // the driver's host: every method is there
        shell::setHost(&host);
        eng::headless::HarnessOptions options;
        options.designSize = {shell::kDesignWidth, shell::kDesignHeight};
        // Never freed: the harness lives for the whole fuzzing process.
        return new eng::headless::Harness(options, [] { return game::createApplication(); });
    }();
    return *harness;
}

}   // namespace fuzzgame
