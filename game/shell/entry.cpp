/*
 * Builds the application object for the platform, logging the call first and moving the
 * speech-sound names into it.
 */
#include "shell/entry.h"

#include <utility>

#include "engine/log.h"
#include "shell/game_app.h"

namespace shell {

std::unique_ptr<eng::Application> createApplication(std::vector<std::string> speechSounds) {
    eng::logLine("main", "createApplication");
    return std::make_unique<GameApp>(std::move(speechSounds));
}

}   // namespace shell
