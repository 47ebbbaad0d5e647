// A host for tests: records every call the game makes, in order, and can be told that some
// methods cannot be found (those calls are recorded too, marked as not found). Installs itself as
// the current host while it lives.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/host_interface.h"

namespace test_support {

struct HostCall {
    std::string classPath, method, signature;
    std::optional<std::string> text;
    bool found = true;
};

class RecordingHost : public shell::HostInterface {
public:
    RecordingHost();             // becomes the current host
    ~RecordingHost() override;   // restores the host that was current before
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    bool callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                    const std::optional<std::string>& text) override;

    void failLookup(const std::string& method) { missing_.insert(method); }
    const std::vector<HostCall>& calls() const { return calls_; }
    // How many calls of `method` were made (found or not).
    std::size_t count(const std::string& method) const;
    // The method names in call order.
    std::vector<std::string> methods() const;
    void clear() { calls_.clear(); }

private:
    HostInterface* previous_ = nullptr;
    std::set<std::string> missing_;
    std::vector<HostCall> calls_;
};

}   // namespace test_support
