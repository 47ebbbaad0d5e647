// The JNI plumbing the bridge shares: the Java VM kept at load, the JNIEnv of the calling thread,
// and conversions of Java values to the game's plain ones and back. Null strings, null arrays and
// null elements read as empty, never dereferenced; strings go through UTF-16 (java_text.h), so
// every character, NUL and emoji included, crosses intact.
#pragma once

#include <jni.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host::jni {

// The VM that loaded the library (null before JNI_OnLoad).
JavaVM* javaVm();
// The calling thread's JNIEnv; a native thread the VM does not know yet is attached as a daemon.
// Null (with a log line) when there is no VM or the thread cannot be attached.
JNIEnv* envForThisThread();

std::string toStdString(JNIEnv* env, jstring text);
// What a native callback takes of its Java arguments: at most kMaxCallbackElements elements of an
// array (the first ones) and texts of at most kMaxCallbackTextUnits UTF-16 units (a longer one
// reads as empty), so that a host cannot make one callback cost seconds of reading and logging or
// fill the queue of callbacks waiting for a step. What was left out is said in one log line
// before the callback runs.
constexpr std::size_t kMaxCallbackElements = 256;
constexpr std::size_t kMaxCallbackTextUnits = 4096;

class CallbackArguments {
public:
    CallbackArguments(JNIEnv* env, const char* callback) : env_(env), callback_(callback) {}
    std::string text(jstring value);
    std::vector<std::string> texts(jobjectArray values);
    std::vector<int> ints(jintArray values);
    // Hands `work` to the game by the thread rule (bridge_state.h), after the log line, if any.
    void deliver(std::function<void()> work);

private:
    std::optional<std::string> boundedText(jstring value);
    jsize boundedLength(jsize length);
    JNIEnv* env_;
    const char* callback_;
    std::vector<std::string> notes_;
    std::size_t bytes_ = 0;
    std::size_t longTexts_ = 0;
};

// A new local Java string, or null when the VM has no memory left (the error is cleared).
jstring toJavaString(JNIEnv* env, const std::string& text);
jobjectArray toJavaStrings(JNIEnv* env, const std::vector<std::string>& texts);

// When a Java exception is pending: clears it and returns its text ("java.lang.X: message");
// otherwise nothing.
std::optional<std::string> takePendingException(JNIEnv* env);

}   // namespace host::jni
