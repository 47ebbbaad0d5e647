// Differential: the header's verdict on a picture (its kind and size, and the pixel budget) set
// against what the shared decoder really does with the whole file. A picture that decodes must have
// passed the header check and come out at exactly the size the header gave, and the decoder must
// never have held more than the ceiling worked out from that size, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/decode/picture.h"
#include "engine/image_header.h"
#include "engine/texture_cache.h"

namespace {
[[noreturn]] void disagree(const char* what, const char* name) {
    std::fprintf(stderr, "picture_decode: %s (name \"%s\")\n", what, name);
    std::abort();
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > eng::kImageHeadBytes) return 0;
    const std::span<const std::uint8_t> bytes(data, size);
    for (const char* name : {"", "a.png", "a.gif", "a.tga", "a.svg", "a.jpeg", "a.bmp", "a.ppm"}) {
        eng::ImageHeader header;
        std::string why;
        const bool headerRead = eng::readImageHeader(bytes, name, header, why);
        const bool withinBudget = headerRead && header.width <= eng::TextureCache::kMaxImageSide &&
                                  header.height <= eng::TextureCache::kMaxImageSide;
        eng::decode::Pixels out;
        const bool decoded = eng::decode::decodePicture(bytes, name, out, why);
        if (decoded) {
            if (!withinBudget) disagree("decoded a picture the header check refuses", name);
            if (out.width != header.width || out.height != header.height)
                disagree("decoded to another size than the header gave", name);
            if (out.rgba.size() != static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4)
                disagree("pixels of the wrong length", name);
            if (!eng::decode::decodableKind(header.kind)) disagree("decoded a kind that is refused", name);
        }
        const int w = withinBudget ? static_cast<int>(header.width) : 0;
        const int h = withinBudget ? static_cast<int>(header.height) : 0;
        if (eng::decode::lastDecodePeak() > eng::decode::decodeCeiling(w, h, size))
            disagree("the decoder held more than the header's size allows", name);
    }
    return 0;
}
