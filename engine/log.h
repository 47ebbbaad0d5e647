// The platform log: debug lines under a tag ("main", "GoogleAnalyticsJni", "engine", ...). Lines
// go to the trace as `log TAG "MESSAGE"` and, on the desktop, to standard error when verbose.
// printf-style formatting is the caller's business (std::format or snprintf).
#pragma once

#include <string_view>

namespace eng {

void logLine(std::string_view tag, std::string_view message);
// Whether log lines are also written to standard error (off by default; the desktop's --verbose).
void setLogToStderr(bool on);

}   // namespace eng
