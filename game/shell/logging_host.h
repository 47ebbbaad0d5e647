// The host of the headless driver: finds every method (unless told that some are missing) and
// writes each call to the event trace as `host CLASS METHOD SIGNATURE ["ARG"]`. A missing method
// still writes its `host` line, then a `log` line saying the lookup failed.
#pragma once

#include <set>
#include <string>

#include "shell/host_interface.h"

namespace shell {

class LoggingHost : public HostInterface {
public:
    LoggingHost() = default;
    // Method names whose lookup fails.
    explicit LoggingHost(std::set<std::string> missingMethods) : missing_(std::move(missingMethods)) {}

    bool callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                    const std::optional<std::string>& text) override;

private:
    std::set<std::string> missing_;
};

// The log line a failed lookup writes (tag "JNI").
void logMissingHostMethod(const std::string& classPath, const std::string& method, const std::string& signature);

}   // namespace shell
