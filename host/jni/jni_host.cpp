#include "host/jni/jni_host.h"

#include "engine/log.h"
#include "host/jni/jni_support.h"
#include "shell/logging_host.h"

namespace host::jni {
namespace {

// Deletes a local reference when the call is over, whichever way it ends.
struct LocalRef {
    // Local references otherwise last until the surrounding native method returns to Java, so they
    // would pile up over many calls in one frame.
    JNIEnv* env;
    jobject ref;
    ~LocalRef() {
        if (ref != nullptr) env->DeleteLocalRef(ref);
    }
};

}   // namespace

bool JniHost::callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                         const std::optional<std::string>& text) {
    shell::traceHostCall(classPath, method, signature, text);
    const bool takesText = signature == shell::kTextSignature;
    if (!takesText && signature != shell::kVoidSignature) {
        eng::logLine("JNI",
                     "the bridge cannot call " + classPath + "." + method + signature + ": unsupported signature");
        return false;
    }
    JNIEnv* env = envForThisThread();
    if (env == nullptr) return false;
    // JNI must not be called with an exception pending; one left over is reported, not inherited.
    if (const auto stale = takePendingException(env))
        eng::logLine("JNI", "an earlier Java exception was pending: " + *stale);

    // A lookup that fails leaves a NoClassDefFoundError or NoSuchMethodError pending.
    const LocalRef hostClass{env, env->FindClass(classPath.c_str())};
    jmethodID id = hostClass.ref != nullptr
                       ? env->GetStaticMethodID(static_cast<jclass>(hostClass.ref), method.c_str(), signature.c_str())
                       : nullptr;
    if (id == nullptr) {
        takePendingException(env);
        shell::logMissingHostMethod(classPath, method, signature);
        return false;
    }
    if (takesText) {
        const LocalRef argument{env, toJavaString(env, text.value_or(""))};
        if (argument.ref == nullptr) {
            eng::logLine("JNI", "no memory for the text of " + classPath + "." + method + "; the call is skipped");
            return false;
        }
        env->CallStaticVoidMethod(static_cast<jclass>(hostClass.ref), id, argument.ref);
    } else {
        env->CallStaticVoidMethod(static_cast<jclass>(hostClass.ref), id);
    }
    if (const auto thrown = takePendingException(env)) {
        eng::logLine("JNI", classPath + "." + method + signature + " was found and threw " + *thrown);
        return true;   // it was called: a failed lookup is the only false
    }
    return true;
}

}   // namespace host::jni
