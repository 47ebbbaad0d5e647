#include "shell/host_interface.h"

namespace shell {
namespace {
HostInterface* g_host = nullptr;
}

const char* hostClassName(HostClass role) {
    switch (role) {
        case HostClass::MainActivity: return "MainActivity";
        case HostClass::AdActivity: return "AdActivity";
        case HostClass::Analytics: return "Analytics";
        case HostClass::Bridge: return "AndroidJNI";
    }
    return "MainActivity";
}

std::string hostClassPath(HostClass role) {
    return std::string(TUMBLEROOT_HOST_PACKAGE) + "/" + hostClassName(role);
}

void setHost(HostInterface* host) { g_host = host; }
HostInterface* currentHost() { return g_host; }

bool callHost(HostClass role, const std::string& method, const std::string& signature,
              const std::optional<std::string>& text) {
    if (g_host == nullptr) return false;
    return g_host->callStatic(hostClassPath(role), method, signature, text);
}

}  // namespace shell
