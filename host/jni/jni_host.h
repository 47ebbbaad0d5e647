// The host interface over JNI: each call of the game finds the host class by its path and the
// static method by name and signature, calls it (with a java.lang.String made from the text where
// the signature takes one), and drops its local references. A class or method that is not there,
// or a Java exception thrown by the call, counts as a failed lookup: the exception is cleared,
// a log line says what happened, and the game goes on. Every call writes the trace line `host`.
//
// Called on the engine thread, inside a frame or a loop method the host called from Java, so
// FindClass sees the application's classes.
#pragma once

#include "shell/host_interface.h"

namespace host::jni {

class JniHost : public shell::HostInterface {
public:
    bool callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                    const std::optional<std::string>& text) override;
};

}   // namespace host::jni
