// Collects the trace's lines while it lives (the engine's logLine writes `log TAG "MESSAGE"`), so a
// test can check what a part of the game or engine logged. Restores the previous sink at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/trace.h"

namespace test_support {

class LogCapture : public eng::TraceSink {
public:
    LogCapture() : previous_(eng::trace::sink()) { eng::trace::setSink(this); }
    ~LogCapture() override { eng::trace::setSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void traceLine(std::string_view line) override { lines_.emplace_back(line); }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    // Whether any line contains `needle`.
    bool has(std::string_view needle) const {
        for (const std::string& l : lines_) {
            if (l.find(needle) != std::string::npos) return true;
        }
        return false;
    }
    // The lines logged under `tag`.
    std::vector<std::string> tagged(std::string_view tag) const {
        const std::string prefix = "log " + std::string(tag) + " ";
        std::vector<std::string> out;
        for (const std::string& l : lines_) {
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }
    // Whether a line under `tag` contains `needle`.
    bool logged(std::string_view tag, std::string_view needle) const {
        for (const std::string& l : tagged(tag)) {
            if (l.find(needle) != std::string::npos) return true;
        }
        return false;
    }

private:
    eng::TraceSink* previous_;
    std::vector<std::string> lines_;
};

}  // namespace test_support
