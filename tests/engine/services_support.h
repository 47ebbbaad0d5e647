// Test helpers for the engine services: the trace capture, and a
// scratch folder that is removed with everything in it when the test ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/trace.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace svctest {

// The shared trace capture.
using CaptureSink = test_support::LogCapture;

using ScratchDir = test_support::TempFolder;

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}   // namespace svctest
