// The native callbacks of the host's bridge class AndroidJNI: what the host may call in the game
// at any time after the engine has started, on the engine's main thread. Plain functions taking
// plain values; a platform binding (JNI on the phone, the headless driver's `host` command through
// shell::callNativeCallback) converts its own argument types to these.
//
// Every callback accepts any value: empty texts, paths that do not exist, empty or long arrays,
// negative or out-of-range numbers are taken as the rules below say, logged where the rule logs,
// and never crash.
#pragma once

#include <string>
#include <vector>

namespace AndroidJNI {

bool isSoundFIleExist(const std::string& path);   // the engine's file system finds it
void getMorePath(const std::string& path);        // MoreAppPath
void isMoreAppShowFromService(bool value);
void isshowFullAdAtLevelScreenFromService(bool value);
void PauseView();   // engine pause; audio untouched
void ResumeView();
void FullAdClosedCallback(bool value);
void getMoreAppImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls);
void getMoreAppBtnImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls);
void getMoreAppExtras(const std::vector<int>& values);   // display, refresh and button rates
void InternetTrueCallback();
void InternetFalseCallback();
void SignInSuccessfully();
void SignOutSuccessfully();
// `n` is read as the usual decimal readers do (parseLeadingInt): "99.0", " 99" and "99px" are 99;
// text without digits, or a number out of int range, counts as 0 with a log line.
void ScaleMyView(const std::string& n);

// The decimal-integer reading ScaleMyView uses: an optional sign and digits, nothing else; false
// for other text and for values outside int.
bool parseDecimalInt(const std::string& text, int& out);

// The leading integer of a text: leading white space, an optional sign, digits, stopping at the
// first other character. False (out untouched) when there are no digits or the value is outside int.
bool parseLeadingInt(const std::string& text, int& out);

// A host text as a log line shows it: cut after 200 characters (marked "..."), so that a runaway
// text from the host keeps the log readable.
std::string shortened(const std::string& text);

}   // namespace AndroidJNI
