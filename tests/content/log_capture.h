// Collects the trace's log lines while a test runs, so a test can check what the catalogue wrote
// under its "content" tag.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/trace.h"

class LogCapture : public eng::TraceSink {
public:
    LogCapture() : previous_(eng::trace::sink()) { eng::trace::setSink(this); }
    ~LogCapture() override { eng::trace::setSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void traceLine(std::string_view line) override { lines_.emplace_back(line); }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    eng::TraceSink* previous_;
    std::vector<std::string> lines_;
};
