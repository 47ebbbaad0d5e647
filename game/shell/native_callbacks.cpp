// The table of the bridge class's native callbacks by name, for platforms that deliver them as
// text (the headless driver's `host` command). Each entry reads its arguments by its own
// signature; an argument that is missing or does not read as its type is logged and taken as
// false, 0 or empty, so no input from the host can crash the game or reach the store unchecked.
#include <array>
#include <string_view>

#include "engine/log.h"
#include "shell/android_jni.h"
#include "shell/entry.h"

namespace shell {
namespace {

// The index counts from 0 in the code and from 1 in the log, so the first argument is reported as
// "argument 1".
void complain(const std::string& callback, std::size_t index, const std::string& what) {
    eng::logLine("main", callback + ": argument " + std::to_string(index + 1) + " " + what);
}

// The arguments of one call, read one by one in the callback's signature order.
class Arguments {
public:
    // Both references are kept, not copied, so the name and the list must outlive this object.
    // callNativeCallback builds it as a local for one call, which keeps that true.
    Arguments(const std::string& callback, const std::vector<std::string>& raw) : callback_(callback), raw_(raw) {}

    bool boolean(std::size_t i) const {
        const std::string* token = get(i, "boolean");
        if (token == nullptr) return false;
        if (*token == "true") return true;
        // The match is exact: "True" or "1" is logged and read as false. Plain "false" skips the
        // log, and a missing argument was already logged by get.
        if (*token != "false") {
            std::string said = "\"";
            said += AndroidJNI::shortened(*token);
            said += "\" is not true or false, taken as false";
            complain(callback_, i, said);
        }
        return false;
    }

    std::string text(std::size_t i) const {
        const std::string* token = get(i, "text");
        return token != nullptr ? *token : std::string();
    }

    // Splits at every comma with no way to escape one, so an element can't contain a comma. Empty
    // elements are kept: "a,,b" gives "a", "" and "b", and "a," gives "a" and "".
    std::vector<std::string> texts(std::size_t i) const {
        std::vector<std::string> out;
        const std::string* token = get(i, "array");
        // Without this test the loop below would turn an empty text into a list of one empty
        // element.
        if (token == nullptr || token->empty() || *token == "[]") return out;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = token->find(',', start);
            out.push_back(token->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return out;
    }

    // A refused element still takes a place in the list, so later ones keep their positions:
    // "3,x,5" gives three numbers, with 5 still the third.
    std::vector<int> ints(std::size_t i) const {
        std::vector<int> out;
        for (const std::string& element : texts(i)) {
            int value = 0;
            if (!AndroidJNI::parseDecimalInt(element, value))
                complain(callback_, i,
                         "element \"" + AndroidJNI::shortened(element) + "\" is not a decimal integer, taken as 0");
            out.push_back(value);
        }
        return out;
    }

    // Called once the entry knows how many arguments it takes.
    void expect(std::size_t count) const {
        // Only surplus arguments are reported here; a missing one is logged by get when the entry
        // reads it. The test also keeps the unsigned subtraction below from wrapping.
        if (raw_.size() > count)
            eng::logLine("main", callback_ + ": " + std::to_string(raw_.size() - count) + " extra argument(s) ignored");
    }

private:
    // Null means the argument is missing, which the readers keep apart from one that is present
    // but empty. The pointer leads into the caller's list and is never owned.
    const std::string* get(std::size_t i, const char* type) const {
        if (i < raw_.size()) return &raw_[i];
        complain(callback_, i, std::string("(") + type + ") is missing");
        return nullptr;
    }

    const std::string& callback_;
    const std::vector<std::string>& raw_;
};

using Invoke = void (*)(const Arguments& args, std::optional<std::string>& result);

// The arity serves only the report of extra arguments. It has to be kept equal by hand to the
// number of indexes the lambda reads, since nothing compares the two.
struct Entry {
    std::string_view name;
    std::size_t arity;
    Invoke invoke;
};

using R = std::optional<std::string>;

// The size must match the number of rows. A larger size would still compile and leave a last entry
// with an empty name and a null function, which a call with an empty name would then find and
// invoke.
const std::array<Entry, 15> kCallbacks{{
    {"isSoundFIleExist", 1,
     [](const Arguments& a, R& r) { r = AndroidJNI::isSoundFIleExist(a.text(0)) ? "true" : "false"; }},
    {"getMorePath", 1, [](const Arguments& a, R&) { AndroidJNI::getMorePath(a.text(0)); }},
    {"isMoreAppShowFromService", 1, [](const Arguments& a, R&) { AndroidJNI::isMoreAppShowFromService(a.boolean(0)); }},
    {"isshowFullAdAtLevelScreenFromService", 1,
     [](const Arguments& a, R&) { AndroidJNI::isshowFullAdAtLevelScreenFromService(a.boolean(0)); }},
    {"PauseView", 0, [](const Arguments&, R&) { AndroidJNI::PauseView(); }},
    {"ResumeView", 0, [](const Arguments&, R&) { AndroidJNI::ResumeView(); }},
    {"FullAdClosedCallback", 1, [](const Arguments& a, R&) { AndroidJNI::FullAdClosedCallback(a.boolean(0)); }},
    {"getMoreAppImgPath", 2, [](const Arguments& a, R&) { AndroidJNI::getMoreAppImgPath(a.texts(0), a.texts(1)); }},
    {"getMoreAppBtnImgPath", 2,
     [](const Arguments& a, R&) { AndroidJNI::getMoreAppBtnImgPath(a.texts(0), a.texts(1)); }},
    {"getMoreAppExtras", 1, [](const Arguments& a, R&) { AndroidJNI::getMoreAppExtras(a.ints(0)); }},
    {"InternetTrueCallback", 0, [](const Arguments&, R&) { AndroidJNI::InternetTrueCallback(); }},
    {"InternetFalseCallback", 0, [](const Arguments&, R&) { AndroidJNI::InternetFalseCallback(); }},
    {"SignInSuccessfully", 0, [](const Arguments&, R&) { AndroidJNI::SignInSuccessfully(); }},
    {"SignOutSuccessfully", 0, [](const Arguments&, R&) { AndroidJNI::SignOutSuccessfully(); }},
    {"ScaleMyView", 1, [](const Arguments& a, R&) { AndroidJNI::ScaleMyView(a.text(0)); }},
}};

}   // namespace

// Returns false for an unknown name, with nothing called or logged here. The result is assigned
// only by isSoundFIleExist; for the other callbacks it keeps whatever the caller passed in.
bool callNativeCallback(const std::string& name, const std::vector<std::string>& args,
                        std::optional<std::string>& result) {
    for (const Entry& entry : kCallbacks) {
        if (entry.name != name) continue;
        const Arguments arguments(name, args);
        arguments.expect(entry.arity);
        entry.invoke(arguments, result);
        return true;
    }
    return false;
}

}   // namespace shell
