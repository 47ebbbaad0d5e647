#include "host/desktop/desktop_host.h"

#include "engine/log.h"
#include "shell/logging_host.h"

namespace host::desktop {

bool DesktopHost::callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                             const std::optional<std::string>& text) {
    shell::traceHostCall(classPath, method, signature, text);
    // The desktop has every method of the game's list; most of them (ads, promotions) do nothing here.
    if (shell::findHostMethod(classPath, method, signature) == nullptr) {
        shell::logMissingHostMethod(classPath, method, signature);
        return false;
    }
    if (method == "getInstance")
        eng::logLine("desktop", "back key on the title screen: the game stays open (close the window to quit)");
    else if (method == "setTrackerWithTrackingId") eng::logLine("analytics", "tracker " + text.value_or(""));
    else if (method == "sendScreen") eng::logLine("analytics", "screen " + text.value_or(""));
    return true;
}

}   // namespace host::desktop
