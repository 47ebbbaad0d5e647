// `tumbleroot --headless`: the real game on the scripted headless driver, with the logging host
// standing in for the host application.
#include <iostream>

#include "engine/headless/driver.h"
#include "host/desktop/resource_location.h"
#include "host/entry.h"
#include "game/game_screens.h"
#include "shell/entry.h"
#include "shell/logging_host.h"

namespace host {

int runHeadless(const std::vector<std::string>& given) {
    // An installed binary reads the installed resources unless the script run names others.
    std::vector<std::string> args = given;
    bool named = false;
    for (const std::string& arg : args) named = named || arg == "--resources";
    if (!named) args.insert(args.begin(), {"--resources", defaultResourceDir()});
    shell::LoggingHost loggingHost;
    shell::setHost(&loggingHost);
    const int status =
        eng::headless::driverMain(args, game::createApplication, shell::callNativeCallback, std::cout, std::cerr);
    shell::setHost(nullptr);
    return status;
}

}   // namespace host
