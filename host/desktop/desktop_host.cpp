#include "host/desktop/desktop_host.h"

#include <array>

#include "engine/log.h"
#include "engine/trace.h"
#include "shell/logging_host.h"

namespace host::desktop {
namespace {

enum class Answer { Nothing, StayOnTitle, AnalyticsTracker, AnalyticsScreen };

struct Method {
    shell::HostClass role;
    const char* name;
    const char* signature;
    Answer answer;
};

constexpr std::array kMethods{
    Method{shell::HostClass::MainActivity, "hideMore", shell::kVoidSignature, Answer::Nothing},
    Method{shell::HostClass::MainActivity, "showMore", shell::kVoidSignature, Answer::Nothing},
    Method{shell::HostClass::MainActivity, "mainScreenTrue", shell::kVoidSignature, Answer::Nothing},
    Method{shell::HostClass::MainActivity, "mainScreenFalse", shell::kVoidSignature, Answer::Nothing},
    Method{shell::HostClass::MainActivity, "MoreAppBTNOnClickListenerF", shell::kVoidSignature, Answer::Nothing},
    Method{shell::HostClass::MainActivity, "getInstance", shell::kVoidSignature, Answer::StayOnTitle},
    Method{shell::HostClass::AdActivity, "showInterstitialAd", shell::kVoidSignature, Answer::Nothing},
    Method{shell::HostClass::Analytics, "setTrackerWithTrackingId", shell::kTextSignature, Answer::AnalyticsTracker},
    Method{shell::HostClass::Analytics, "sendScreen", shell::kTextSignature, Answer::AnalyticsScreen},
    Method{shell::HostClass::Bridge, "taskbarRemoveCallback", shell::kVoidSignature, Answer::Nothing},
};

}  // namespace

bool DesktopHost::callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                             const std::optional<std::string>& text) {
    if (eng::trace::enabled()) {
        std::string details = classPath + " " + method + " " + signature;
        if (text) details += " " + eng::trace::quoted(*text);
        eng::trace::emit("host", details);
    }
    for (const Method& m : kMethods) {
        if (method != m.name || signature != m.signature || classPath != shell::hostClassPath(m.role)) continue;
        switch (m.answer) {
            case Answer::Nothing:
                break;
            case Answer::StayOnTitle:
                eng::logLine("desktop", "back key on the title screen: the game stays open (close the window to quit)");
                break;
            case Answer::AnalyticsTracker:
                eng::logLine("analytics", "tracker " + text.value_or(""));
                break;
            case Answer::AnalyticsScreen:
                eng::logLine("analytics", "screen " + text.value_or(""));
                break;
        }
        return true;
    }
    shell::logMissingHostMethod(classPath, method, signature);
    return false;
}

}  // namespace host::desktop
