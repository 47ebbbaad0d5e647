// A skeleton JSON file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "skeleton/json_reader.h"

// Hands the raw bytes to the skeleton JSON reader without copying them, with a new load report for
// each input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    skel::LoadReport report("fuzz.json");
    (void)skel::readSkeletonJson(std::string_view(reinterpret_cast<const char*>(data), size), 0.5f, report);
    return 0;
}
