// Collects the trace's lines while it lives (the engine's logLine writes `log TAG "MESSAGE"`), so a
// test can check what a part of the game or engine logged. Restores the previous sink at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/trace.h"
#include "tests/support/log_lines.h"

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
    bool has(std::string_view needle) const { return anyWith(lines_, needle); }
    // The lines logged under `tag`.
    LogLines tagged(std::string_view tag) const { return taggedLines(lines_, tag); }
    // Whether a line under `tag` contains `needle`.
    bool logged(std::string_view tag, std::string_view needle) const {
        return test_support::logged(lines_, tag, needle);
    }

private:
    eng::TraceSink* previous_;
    std::vector<std::string> lines_;
};

}   // namespace test_support
