// Log lines of the skeleton runtime (tag "skeleton"). Loading a damaged file can find many faults
// at once; a LoadReport names the file on every line and stops after a fixed number of lines, so
// a broken file gives a readable log, not a flood.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace skel {

void logProblem(std::string_view message);

class LoadReport {
public:
    static constexpr int kMaxLines = 24;

    explicit LoadReport(std::string source) : source_(std::move(source)) {}
    // "SOURCE: MESSAGE"; past kMaxLines one last line says that more were dropped.
    void problem(std::string_view message);
    int problems() const { return count_; }
    const std::string& source() const { return source_; }

private:
    std::string source_;
    int count_ = 0;
};

}   // namespace skel
