/*
 * Stands in for the shell's host during a test: the constructor swaps it in, callStatic() turns
 * calls into an ordered list, and the queries read that list.
 */
#include "tests/support/recording_host.h"

#include <algorithm>

#include "shell/logging_host.h"

namespace test_support {

RecordingHost::RecordingHost() : previous_(shell::currentHost()) { shell::setHost(this); }

RecordingHost::~RecordingHost() {
    // A host installed later and still current is left in place.
    if (shell::currentHost() == this) shell::setHost(previous_);
}

bool RecordingHost::callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                               const std::optional<std::string>& text) {
    // The lookup goes by method name alone, whatever the class path or signature.
    const bool found = missing_.count(method) == 0;
    calls_.push_back({classPath, method, signature, text, found});
    if (!found) shell::logMissingHostMethod(classPath, method, signature);
    return found;
}

std::size_t RecordingHost::count(const std::string& method) const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const HostCall& c) { return c.method == method; }));
}

std::vector<std::string> RecordingHost::methods() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const HostCall& c : calls_) out.push_back(c.method);
    return out;
}

}   // namespace test_support
