#include "engine/log.h"

#include <cstdio>
#include <string>

#include "engine/trace.h"

namespace eng {
namespace {
bool gLogToStderr = false;
}

void logLine(std::string_view tag, std::string_view message) {
    if (trace::enabled()) {
        std::string details;
        details.reserve(tag.size() + message.size() + 3);
        details.append(tag).push_back(' ');
        details += trace::quoted(message);
        trace::emit("log", details);
    }
    if (gLogToStderr) {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(), static_cast<int>(message.size()),
                     message.data());
    }
}

void setLogToStderr(bool on) { gLogToStderr = on; }

}   // namespace eng
