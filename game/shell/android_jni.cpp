/*
 * Receives values and events from the host and turns them into game state: lists, flags and rates
 * are copied into the globals, pause and resume go to the director, and much of the traffic is
 * logged. Functions that need the engine ask for the current one on each call and cope with there
 * being none. The two parsers differ in strictness, but both report failure by returning false and
 * leave the output untouched.
 */
#include "shell/android_jni.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/demo_class.h"
#include "shell/globals.h"
#include "shell/host_interface.h"

namespace AndroidJNI {
namespace {

constexpr const char* kTag = "main";

void log(const std::string& message) { eng::logLine(kTag, message); }

// Replaces the old contents instead of appending, so a repeated delivery leaves no duplicates. The
// target is emptied first, so both arguments must not be the same vector.
void refill(std::vector<std::string>& into, const std::vector<std::string>& from, const char* label) {
    into.clear();
    into.reserve(from.size());
    for (const std::string& item : from) {
        into.push_back(item);
        log(std::string(label) + " : " + shortened(item));
    }
}

}   // namespace

// Keeps log lines bounded: 200 bytes pass unchanged, while 201 become the first 200 plus three
// dots.
std::string shortened(const std::string& text) {
    constexpr std::size_t kMax = 200;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

// Strict form: the number must reach the end of the text, so "+7" gives 7, while "7 " and an empty
// text fail.
bool parseDecimalInt(const std::string& text, int& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;   // from_chars takes '-' but not '+'
    int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, 10);
    // The error code covers missing digits and values beyond int; the end check rejects trailing
    // characters.
    if (ec != std::errc() || end != last || first == last) return false;
    out = value;
    return true;
}

// Lenient form: leading white space is skipped and whatever follows the digits is ignored, so "
// -12px" gives -12, while "px" fails.
bool parseLeadingInt(const std::string& text, int& out) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digits = i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The bound is one above the int maximum because the sign is applied later and -2147483648
        // is valid. Leaving here also keeps long digit strings from overflowing the accumulator.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (i == digits) return false;
    if (negative) value = -value;
    // Catches 2147483648 without a minus sign, which the loop lets through.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

// Also answers false while no engine exists.
bool isSoundFIleExist(const std::string& path) {
    eng::Engine* engine = eng::Engine::current();
    return engine != nullptr && engine->files().exists(path);
}

void getMorePath(const std::string& path) {
    MoreAppPath = path;
    log("MoreAppBTNImgPath : " + shortened(path));
    log("img Path 1");
}

// These three share their names with the globals they set, hence the explicit global scope.
void isMoreAppShowFromService(bool value) { ::isMoreAppShowFromService = value; }
void isshowFullAdAtLevelScreenFromService(bool value) { ::isshowFullAdAtLevelScreenFromService = value; }
void FullAdClosedCallback(bool value) { ::FullAdClosed = value; }

void PauseView() {
    if (eng::Engine* engine = eng::Engine::current()) engine->director().pause();
}

void ResumeView() {
    if (eng::Engine* engine = eng::Engine::current()) engine->director().resume();
}

void getMoreAppImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls) {
    log("img Path");
    refill(MoreAppImgPath, paths, "MoreAppImgPath");
    log("img Path 1");
    refill(MoreAppImgUrl, urls, "MoreAppImgPath");
    log("img Path over");
}

void getMoreAppBtnImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls) {
    refill(MoreAppBTNImgPath, paths, "MoreAppBTNImgPath");
    refill(MoreAppBTNImgUrl, urls, "MoreAppBTNImgUrl");
    log("img Path 2");
    log("img Path over");
}

// The whole list is kept, and its first three entries also set the rates. A shorter list leaves
// the remaining rates as they were: {5, 30} sets the display rate to 5 and the refresh rate to 30,
// and the button rate keeps its value.
void getMoreAppExtras(const std::vector<int>& values) {
    MoreAppExtras.clear();
    MoreAppExtras.reserve(values.size());
    for (int v : values) {
        MoreAppExtras.push_back(v);
        log("MoreAppExtras : " + std::to_string(v));
    }
    if (values.size() >= 1) MoreInterstitialDisplayRate = values[0];
    if (values.size() >= 2) MoreInterstitialRefreshRate = values[1];
    if (values.size() >= 3) MoreBTNRefreshRate = values[2];
}

void InternetTrueCallback() { log("Internet True Callback"); }
void InternetFalseCallback() { log("Internet False Callback"); }
void SignInSuccessfully() {}
void SignOutSuccessfully() {}

// The text is read leniently and one is added: "49" stores 50, and unreadable text counts as 0 and
// stores 1. Both globals are set before the call that follows.
void ScaleMyView(const std::string& n) {
    int v = 0;
    if (!parseLeadingInt(n, v)) {
        log("ScaleMyView: \"" + shortened(n) + "\" has no integer in int range, taken as 0");
        v = 0;
    }
    // In float, so that v = INT_MAX cannot overflow.
    ScalePixels = static_cast<float>(v) + 1.0f;
    IsScaleWithAnimation = true;

    eng::Engine* engine = eng::Engine::current();
    // Without an engine or a running scene, the host gets its callback directly instead of the
    // game's scaling being started.
    if (engine != nullptr && engine->director().getRunningScene() != nullptr) demoClass::ScaleMyView_Global();
    else shell::callHost(shell::HostClass::Bridge, "taskbarRemoveCallback", shell::kVoidSignature);
    log(std::to_string(v) + " View Scale");
}

}   // namespace AndroidJNI
