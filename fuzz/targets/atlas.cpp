// A texture atlas (the skeleton's page and region list).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "skeleton/atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    skel::LoadReport report("fuzz.atlas");
    const skel::Atlas atlas = skel::readAtlas(std::string_view(reinterpret_cast<const char*>(data), size), report);
    for (const auto& region : atlas.regions) (void)atlas.find(region.name);
    return 0;
}
