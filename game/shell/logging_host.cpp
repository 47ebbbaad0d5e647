/*
 * Stands in for a real host by recording each call in the trace and answering from a set of
 * missing names, without running anything.
 */
#include "shell/logging_host.h"

#include "engine/log.h"
#include "engine/trace.h"

namespace shell {

void logMissingHostMethod(const std::string& classPath, const std::string& method, const std::string& signature) {
    // The signature follows the name directly, so the line ends like "MainActivity.hideMore()V".
    eng::logLine("JNI", "Failed to find static method " + classPath + "." + method + signature);
}

bool LoggingHost::callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                             const std::optional<std::string>& text) {
    std::string details = classPath + " " + method + " " + signature;
    if (text) {
        details += ' ';
        details += eng::trace::quoted(*text);
    }
    eng::trace::emit("host", details);
    // Only the bare method name is compared, so a listed name fails for every class and signature.
    if (missing_.count(method) != 0) {
        logMissingHostMethod(classPath, method, signature);
        return false;
    }
    return true;
}

}   // namespace shell
