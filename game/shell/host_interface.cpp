/*
 * Routes the game's calls to whichever host is installed and describes the methods it may ask for.
 * callHost turns a role into a full class path and forwards the call to the current host. It does
 * not consult the method table, which serves hostMethods and findHostMethod, so a new call needs
 * its own entry there.
 */
#include "shell/host_interface.h"

#include <array>

#include "engine/trace.h"

namespace shell {
namespace {
// Not owned, and null until setHost runs; callHost returns false while it is null.
HostInterface* g_host = nullptr;

// The array size is deduced from the entries, so adding one needs no count changed. The texts are
// literals, so views and pointers into the table stay valid for the whole run.
constexpr std::array kHostMethods{
    HostMethod{HostClass::MainActivity, "hideMore", kVoidSignature, "hide the host's \"more apps\" button"},
    HostMethod{HostClass::MainActivity, "showMore", kVoidSignature, "show the host's \"more apps\" button"},
    HostMethod{HostClass::MainActivity, "mainScreenTrue", kVoidSignature,
               "the title screen is up: the home-screen promotion may show"},
    HostMethod{HostClass::MainActivity, "mainScreenFalse", kVoidSignature,
               "the title screen is gone: hide the home-screen promotion"},
    HostMethod{HostClass::MainActivity, "MoreAppBTNOnClickListenerF", kVoidSignature,
               "the child touched the game's more-apps button"},
    HostMethod{HostClass::MainActivity, "getInstance", kVoidSignature,
               "the back key on the title screen: the host decides (the game stays)"},
    HostMethod{HostClass::AdActivity, "showInterstitialAd", kVoidSignature, "show a full-screen ad now"},
    HostMethod{HostClass::Analytics, "setTrackerWithTrackingId", kTextSignature,
               "once at launch: the analytics tracking identifier"},
    HostMethod{HostClass::Analytics, "sendScreen", kTextSignature, "report a screen shown, by name"},
    HostMethod{HostClass::Bridge, "taskbarRemoveCallback", kVoidSignature,
               "a view-scale request came before any scene ran"},
};
}   // namespace

std::span<const HostMethod> hostMethods() { return kHostMethods; }

const HostMethod* findHostMethod(std::string_view classPath, std::string_view method, std::string_view signature) {
    // All three parts must match: "showMore" with kTextSignature finds nothing. The path comes
    // last because hostClassPath builds a new string, which is then needed only for entries whose
    // name and signature already fit.
    for (const HostMethod& m : kHostMethods)
        if (m.name == method && m.signature == signature && hostClassPath(m.role) == classPath) return &m;
    return nullptr;
}

void traceHostCall(const std::string& classPath, const std::string& method, const std::string& signature,
                   const std::optional<std::string>& text) {
    // Leaves before any text is put together, so calls cost little while tracing is off.
    if (!eng::trace::enabled()) return;
    std::string details = classPath + " " + method + " " + signature;
    // Tests whether an argument was given, not whether it has characters: an empty text is still
    // written, in its quoted form.
    if (text) {
        details += ' ';
        details += eng::trace::quoted(*text);
    }
    eng::trace::emit("host", details);
}

const char* hostClassName(HostClass role) {
    switch (role) {
        case HostClass::MainActivity: return "MainActivity";
        case HostClass::AdActivity: return "AdActivity";
        case HostClass::Analytics: return "Analytics";
        case HostClass::Bridge: return "AndroidJNI";
    }
    // Reached only by a value outside the enumerators; each named role has returned above.
    return "MainActivity";
}

std::string hostClassPath(HostClass role) { return std::string(TUMBLEROOT_HOST_PACKAGE) + "/" + hostClassName(role); }

void setHost(HostInterface* host) { g_host = host; }
HostInterface* currentHost() { return g_host; }

bool callHost(HostClass role, const std::string& method, const std::string& signature,
              const std::optional<std::string>& text) {
    if (g_host == nullptr) return false;
    return g_host->callStatic(hostClassPath(role), method, signature, text);
}

}   // namespace shell
