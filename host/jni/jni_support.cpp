/*
 * Carries values between Java and the game. A callback's arguments are copied into plain C++
 * values through CallbackArguments, which limits their size, adds up the bytes taken and passes
 * that sum on with the work. In the other direction strings and arrays are built as new local
 * references. Failed JNI calls have their exception cleared here, because most JNI functions must
 * not be called while one is pending. The VM pointer set at load is what lets a thread find its
 * environment.
 */
#include "host/jni/jni_support.h"

#include "engine/log.h"
#include "host/jni/bridge_state.h"
#include "host/jni/java_text.h"

namespace host::jni {
namespace {
JavaVM* g_vm = nullptr;

// Java's char is UTF-16 code unit by definition; jchar and char16_t have the same size.
static_assert(sizeof(jchar) == sizeof(char16_t));
}   // namespace

JavaVM* javaVm() { return g_vm; }

JNIEnv* envForThisThread() {
    if (g_vm == nullptr) return nullptr;
    void* env = nullptr;
    const jint status = g_vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    // Attached as a daemon, the thread does not keep the VM from shutting down.
    if (status == JNI_EDETACHED && g_vm->AttachCurrentThreadAsDaemon(&env, nullptr) == JNI_OK)
        return static_cast<JNIEnv*>(env);
    eng::logLine("JNI", "this thread has no Java environment; the host call is skipped");
    return nullptr;
}

std::string toStdString(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    // Copies into our own buffer, so there is nothing to release afterwards, and the explicit
    // length carries NULs across.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf8FromUtf16(units);
}

// Nothing is returned only for a text over the limit, which is counted for deliver; a null string
// is an ordinary empty text. The length is checked before any character is copied.
std::optional<std::string> CallbackArguments::boundedText(jstring value) {
    if (value == nullptr) return std::string();
    if (static_cast<std::size_t>(env_->GetStringLength(value)) > kMaxCallbackTextUnits) {
        ++longTexts_;
        return std::nullopt;
    }
    std::string out = toStdString(env_, value);
    bytes_ += out.size();
    return out;
}

// An array of 300 elements gives 256 and leaves a note; one of exactly 256 passes without one.
jsize CallbackArguments::boundedLength(jsize length) {
    if (static_cast<std::size_t>(length) <= kMaxCallbackElements) return length;
    notes_.push_back(std::string(callback_) + ": " + std::to_string(length) + " elements, more than " +
                     std::to_string(kMaxCallbackElements) + "; the first " + std::to_string(kMaxCallbackElements) +
                     " taken");
    return static_cast<jsize>(kMaxCallbackElements);
}

std::string CallbackArguments::text(jstring value) { return boundedText(value).value_or(std::string()); }

std::vector<std::string> CallbackArguments::texts(jobjectArray values) {
    std::vector<std::string> out;
    if (values == nullptr) return out;
    const jsize length = boundedLength(env_->GetArrayLength(values));
    out.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        // One local reference at a time.
        auto element = static_cast<jstring>(env_->GetObjectArrayElement(values, i));
        // A null or overlong element still takes its place as an empty string, so the positions
        // match the Java array. Deleting each reference keeps a long array from filling the local
        // reference table.
        out.push_back(text(element));
        if (element != nullptr) env_->DeleteLocalRef(element);
    }
    return out;
}

// Lets ints() have the VM write straight into the vector's storage.
static_assert(sizeof(jint) == sizeof(int));

std::vector<int> CallbackArguments::ints(jintArray values) {
    std::vector<int> out;
    if (values == nullptr) return out;
    const jsize length = boundedLength(env_->GetArrayLength(values));
    out.resize(static_cast<std::size_t>(length));
    if (length > 0) env_->GetIntArrayRegion(values, 0, length, reinterpret_cast<jint*>(out.data()));
    bytes_ += out.size() * sizeof(int);
    return out;
}

// Call it once, after all arguments are read: it moves the notes out and passes the byte count as
// it stands. All overlong texts share a single note, whatever their number.
void CallbackArguments::deliver(std::function<void()> work) {
    if (longTexts_ > 0)
        notes_.push_back(std::string(callback_) + ": " + std::to_string(longTexts_) + " texts of more than " +
                         std::to_string(kMaxCallbackTextUnits) + " characters, read as empty");
    if (notes_.empty()) {
        host::jni::deliver(std::move(work), bytes_);
        return;
    }
    // The notes travel with the work, so they are logged when and where it runs, directly before
    // it.
    host::jni::deliver(
        [notes = std::move(notes_), work = std::move(work)] {
            for (const std::string& note : notes) eng::logLine("JNI", note);
            work();
        },
        bytes_);
}

jstring toJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf16FromUtf8(text);
    // The length is passed along, so a NUL inside the text does not end the string.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (s == nullptr) takePendingException(env);
    return s;
}

jobjectArray toJavaStrings(JNIEnv* env, const std::vector<std::string>& texts) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) {
        takePendingException(env);
        return nullptr;
    }
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (out == nullptr) {
        takePendingException(env);
        return nullptr;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        jstring s = toJavaString(env, texts[i]);
        // toJavaString has already cleared the error, so the loop may go on; this slot keeps the
        // null the array was created with.
        if (s == nullptr) continue;
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
        env->DeleteLocalRef(s);
    }
    return out;
}

// Describes the exception by calling its own toString. Any failure on the way is cleared as well,
// and the plain words are returned instead, so no exception is left pending.
std::optional<std::string> takePendingException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (thrown == nullptr) return std::nullopt;
    // Has to come before the lookups below, which are not allowed while an exception is pending.
    env->ExceptionClear();
    std::string text = "a Java exception";
    jclass throwable = env->GetObjectClass(thrown);
    jmethodID toString = throwable != nullptr ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;")
                                              : nullptr;
    if (toString != nullptr) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck()) env->ExceptionClear();   // a toString that throws itself: keep the plain words
        else if (described != nullptr) text = toStdString(env, described);
        if (described != nullptr) env->DeleteLocalRef(described);
    } else {
        // A failed method lookup leaves an error of its own pending.
        env->ExceptionClear();
    }
    if (throwable != nullptr) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    return text;
}

}   // namespace host::jni

// Keeps the VM for the engine thread's host calls.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    host::jni::g_vm = vm;
    // The same version that envForThisThread asks for.
    return JNI_VERSION_1_6;
}
