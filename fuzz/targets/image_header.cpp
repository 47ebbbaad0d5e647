// The start of a picture file, read for its kind and size before any decoder sees it; under each
// kind of name, since an extension can decide the decoder.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/image_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > eng::kImageHeadBytes) return 0;
    for (const char* name : {"", "a.png", "a.tga", "a.svg", "a.jpeg", "a.bmp"}) {
        eng::ImageHeader header;
        std::string why;
        (void)eng::readImageHeader(std::span(data, size), name, header, why);
    }
    return 0;
}
