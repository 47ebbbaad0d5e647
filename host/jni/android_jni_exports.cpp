// The host's bridge class AndroidJNI: each native callback reads its Java arguments on the
// calling thread (JNI references belong to it), within the bounds of CallbackArguments, and hands
// the plain values to the game's callback by the thread rule of bridge_state.h.
#include "host/jni/exports.h"

#include <string>
#include <vector>

#include "engine/log.h"
#include "host/jni/bridge_state.h"
#include "host/jni/jni_support.h"
#include "shell/android_jni.h"

using host::jni::CallbackArguments;
using host::jni::deliver;
using host::jni::toStdString;

extern "C" {

// This callback returns an answer to Java, so it uses runAtOnce where the others use deliver:
// found must be settled before the return reads it.
JNIEXPORT jboolean JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, isSoundFIleExist)(JNIEnv* env, jclass, jstring path) {
    const std::string name = toStdString(env, path);
    // No file name holds a NUL, and the file system would read the path only up to it.
    if (name.find('\0') != std::string::npos) {
        deliver([] { eng::logLine("JNI", "isSoundFIleExist: a path with a NUL character names no file"); });
        return JNI_FALSE;
    }
    // The lambda below writes to this local by reference, so the code relies on runAtOnce being
    // done with it on return.
    bool found = false;
    host::jni::runAtOnce([&] { found = AndroidJNI::isSoundFIleExist(name); });
    return found ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, getMorePath)(JNIEnv* env, jclass, jstring path) {
    // Callbacks with strings or arrays to read go through a CallbackArguments and its own deliver;
    // the rest call the free deliver.
    CallbackArguments args(env, "getMorePath");
    // args.text runs while the lambda is being built, so the conversion is over before
    // args.deliver is entered. The closure holds neither env nor the jstring, whose local
    // reference ends with this call. Inside the lambda, path is the converted value, not the Java
    // parameter.
    args.deliver([path = args.text(path)] { AndroidJNI::getMorePath(path); });
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, isMoreAppShowFromService)(JNIEnv*, jclass, jboolean value) {
    // A jboolean is an unsigned byte, so the test is against JNI_FALSE: a value of 2 counts as
    // true, where comparing with JNI_TRUE would make it false. The closure keeps the resulting
    // bool.
    deliver([on = value != JNI_FALSE] { AndroidJNI::isMoreAppShowFromService(on); });
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, isshowFullAdAtLevelScreenFromService)(JNIEnv*, jclass,
                                                                                               jboolean value) {
    deliver([on = value != JNI_FALSE] { AndroidJNI::isshowFullAdAtLevelScreenFromService(on); });
}

// There is nothing to read from Java here, so the game's function is handed over directly, without
// a closure.
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, PauseView)(JNIEnv*, jclass) { deliver(AndroidJNI::PauseView); }

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, ResumeView)(JNIEnv*, jclass) {
    deliver(AndroidJNI::ResumeView);
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, FullAdClosedCallback)(JNIEnv*, jclass, jboolean value) {
    deliver([closed = value != JNI_FALSE] { AndroidJNI::FullAdClosedCallback(closed); });
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, getMoreAppImgPath)(JNIEnv* env, jclass, jobjectArray paths,
                                                                            jobjectArray urls) {
    CallbackArguments args(env, "getMoreAppImgPath");
    // Captures are initialised in the order written: paths is read before urls, and both are done
    // before args.deliver is called.
    args.deliver([paths = args.texts(paths), urls = args.texts(urls)] { AndroidJNI::getMoreAppImgPath(paths, urls); });
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, getMoreAppBtnImgPath)(JNIEnv* env, jclass, jobjectArray paths,
                                                                               jobjectArray urls) {
    // The name is typed by hand and not tied to the exported function, so a copy of this function
    // needs it changed too.
    CallbackArguments args(env, "getMoreAppBtnImgPath");
    args.deliver(
        [paths = args.texts(paths), urls = args.texts(urls)] { AndroidJNI::getMoreAppBtnImgPath(paths, urls); });
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, getMoreAppExtras)(JNIEnv* env, jclass, jintArray values) {
    CallbackArguments args(env, "getMoreAppExtras");
    // The array is read in the capture for the same reason as the strings: a jintArray reference
    // must not be used after this call or on another thread.
    args.deliver([values = args.ints(values)] { AndroidJNI::getMoreAppExtras(values); });
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, InternetTrueCallback)(JNIEnv*, jclass) {
    deliver(AndroidJNI::InternetTrueCallback);
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, InternetFalseCallback)(JNIEnv*, jclass) {
    deliver(AndroidJNI::InternetFalseCallback);
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, SignInSuccessfully)(JNIEnv*, jclass) {
    deliver(AndroidJNI::SignInSuccessfully);
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, SignOutSuccessfully)(JNIEnv*, jclass) {
    deliver(AndroidJNI::SignOutSuccessfully);
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, ScaleMyView)(JNIEnv* env, jclass, jstring n) {
    CallbackArguments args(env, "ScaleMyView");
    // n stays text all the way; no number is parsed here, so any rule about its form belongs to
    // the callback.
    args.deliver([n = args.text(n)] { AndroidJNI::ScaleMyView(n); });
}

}   // extern "C"
