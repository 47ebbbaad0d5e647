// Writes the tests' pictures as PNG (stb's writer, for the tests alone).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "tests/gles/gles_run.h"

namespace glestest {

// Pixels must hold width * height * 4 bytes, top row first, with no padding between rows: the last
// argument is the row stride in bytes, 2984 for a picture 746 wide. stb returns 0 on failure,
// which becomes false here.
bool writePicture(const std::string& path, const Rgba& picture) {
    return stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.pixels.data(), picture.width * 4) !=
           0;
}

}   // namespace glestest

namespace glestest {

std::vector<unsigned char> pngBytes(const Rgba& picture) {
    std::vector<unsigned char> out;
    // stb takes a plain function pointer, so the lambda captures nothing and gets `out` through
    // the context pointer.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<unsigned char>*>(context);
            // Appending keeps the bytes in order however many pieces they arrive in.
            bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &out, picture.width, picture.height, 4, picture.pixels.data(), picture.width * 4);
    return out;
}

}   // namespace glestest
