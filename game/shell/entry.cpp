#include "shell/entry.h"

#include "engine/log.h"
#include "shell/game_app.h"

namespace shell {

std::unique_ptr<eng::Application> createApplication() {
    eng::logLine("main", "createApplication");
    return std::make_unique<GameApp>();
}

}   // namespace shell
