// The JNI plumbing the bridge shares: the Java VM kept at load, the JNIEnv of the calling thread,
// and conversions of Java values to the game's plain ones and back. Null strings, null arrays and
// null elements read as empty, never dereferenced; strings go through UTF-16 (java_text.h), so
// every character, NUL and emoji included, crosses intact.
#pragma once

#include <jni.h>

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
std::vector<std::string> toStdStrings(JNIEnv* env, jobjectArray texts);
std::vector<int> toInts(JNIEnv* env, jintArray values);
// A new local Java string, or null when the VM has no memory left (the error is cleared).
jstring toJavaString(JNIEnv* env, const std::string& text);
jobjectArray toJavaStrings(JNIEnv* env, const std::vector<std::string>& texts);

// When a Java exception is pending: clears it and returns its text ("java.lang.X: message");
// otherwise nothing.
std::optional<std::string> takePendingException(JNIEnv* env);

}  // namespace host::jni
