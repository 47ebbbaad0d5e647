// A particle-designer plist, with its embedded base64 of a gzip-compressed texture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/particles.h"
#include "engine/texture_cache.h"

// Parses the input as a plist and, if that succeeds with embedded texture bytes, runs the texture
// cache's budget check on them; inputs above 1 MiB return at once, and results are discarded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    eng::ParticleConfig config;
    std::string error;
    if (eng::parseParticlePlist(std::string(reinterpret_cast<const char*>(data), size), config, error) &&
        !config.textureImageData.empty())
        (void)eng::TextureCache::withinBudget("fuzz.plist#textureImageData", config.textureImageData);
    return 0;
}
