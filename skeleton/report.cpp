/*
 * Counts load problems and logs each with its source's name, up to a fixed number of lines.
 */
#include "skeleton/report.h"

#include "engine/log.h"

namespace skel {

void logProblem(std::string_view message) { eng::logLine("skeleton", message); }

void LoadReport::problem(std::string_view message) {
    ++count_;
    if (count_ <= kMaxLines) {
        std::string line = source_;
        line += ": ";
        line += message;
        logProblem(line);
    } else if (count_ == kMaxLines + 1) {
        // Written once; later problems only raise the count.
        logProblem(source_ + ": further problems not logged");
    }
}

}   // namespace skel
