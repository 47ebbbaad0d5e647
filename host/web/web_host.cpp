/*
 * Forwards the game's host calls, web addresses and trace lines to the page. Host calls are traced
 * before they are looked up, so unlisted ones show in the trace too, but only listed ones reach
 * the page.
 */
#include "host/web/web_host.h"

#include <cstdio>

#include "host/web/page_bridge.h"
#include "shell/logging_host.h"

namespace host::web {

bool WebHost::callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                         const std::optional<std::string>& text) {
    shell::traceHostCall(classPath, method, signature, text);
    if (shell::findHostMethod(classPath, method, signature) == nullptr) {
        shell::logMissingHostMethod(classPath, method, signature);
        return false;
    }
    page::hostCall(classPath, method, signature, text);
    return true;   // listed: found, whatever the page did with it
}

void WebPlatform::openUrl(const std::string& address) { page::openUrl(address); }

void PageLog::traceLine(std::string_view line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", clock_);
    page::line(stamp + std::string(line));
    // Only remembered here: several flushes before the next handOverStore become one storeFlushed
    // call.
    if (line == "store flush") flushed_ = true;
}

void PageLog::handOverStore() {
    if (!flushed_) return;
    flushed_ = false;
    page::storeFlushed();
}

}   // namespace host::web
