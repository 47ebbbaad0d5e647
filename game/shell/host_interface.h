// The one door from the game to the host application around it (the phone's app, the desktop
// host, the headless driver's logging host, a test's recording host).
//
// The game asks the host for things — ads, the promotion pop-ups, analytics, the more-apps click —
// by calling static methods of the host's classes, named by class path, method name and
// signature ("()V", "(Ljava/lang/String;)V"), the way a native-method interface reaches them. A
// host may not have the method: the call then reports false and the game goes on as if it had
// been made. The interface holds no platform types, so a JNI bridge, the desktop host and the
// test doubles all implement the same single call.
//
// Threading: called on the engine's main thread only.
//
//   class MyHost : public shell::HostInterface { bool callStatic(...) override { ... } };
//   MyHost h; shell::setHost(&h);   // not owned; setHost(nullptr) before h goes away
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

// The host classes the game calls, by role. Their package path is a build setting
// (TUMBLEROOT_HOST_PACKAGE); hostClassPath() gives the full path ("org/tumbleroot/app/MainActivity").
enum class HostClass {
    MainActivity,   // hideMore, showMore, mainScreenTrue, mainScreenFalse, MoreAppBTNOnClickListenerF, getInstance
    AdActivity,     // showInterstitialAd
    Analytics,      // setTrackerWithTrackingId, sendScreen
    Bridge,         // AndroidJNI: taskbarRemoveCallback (and the native callbacks it declares)
};

// The simple class name of each role ("MainActivity", "AdActivity", "Analytics", "AndroidJNI").
const char* hostClassName(HostClass role);
// TUMBLEROOT_HOST_PACKAGE + "/" + the class name.
std::string hostClassPath(HostClass role);

// Method signatures the game uses.
inline constexpr const char* kVoidSignature = "()V";
inline constexpr const char* kTextSignature = "(Ljava/lang/String;)V";

// One static method of the host that the game calls. hostMethods() is the single list of them:
// the phone bridge's documentation, the desktop host's answers and the tests all read it, so a
// host method cannot be added or renamed in one place and forgotten in another.
struct HostMethod {
    HostClass role;
    std::string_view name;        // "hideMore"
    std::string_view signature;   // kVoidSignature or kTextSignature
    std::string_view purpose;     // what the game asks of the host with it, in a few words
};

std::span<const HostMethod> hostMethods();
// The listed method with this class path, name and signature; null when the game has none such.
const HostMethod* findHostMethod(std::string_view classPath, std::string_view method, std::string_view signature);

class HostInterface {
public:
    virtual ~HostInterface() = default;
    // Looks up the static method `method` with `signature` on the class at `classPath` and, when it
    // is found, calls it — with `text` as its single argument when given, with none otherwise.
    // Returns false when the lookup failed (nothing was called); the implementation logs that.
    virtual bool callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                            const std::optional<std::string>& text) = 0;
};

// The current host (not owned). Null means no host: every call is a failed lookup.
void setHost(HostInterface* host);
HostInterface* currentHost();

// Writes the trace line `host CLASS METHOD SIGNATURE ["ARG"]` that every real host writes per call.
void traceHostCall(const std::string& classPath, const std::string& method, const std::string& signature,
                   const std::optional<std::string>& text);

// Calls through the current host; false when there is none or the lookup failed.
bool callHost(HostClass role, const std::string& method, const std::string& signature,
              const std::optional<std::string>& text = std::nullopt);

}   // namespace shell
