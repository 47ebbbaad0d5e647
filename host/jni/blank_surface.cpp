/*
 * Makes textures that hold only a key and a size, read from the image's header bytes. The file
 * loader and the memory loader both end in sized(), which gives null for a header it can't use.
 */
#include "host/jni/blank_surface.h"

#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "engine/image_header.h"

namespace host::jni {
namespace {

eng::TexturePtr sized(const std::string& key, std::span<const unsigned char> head) {
    eng::ImageHeader header;
    std::string why;
    // Sizes are held to the largest int before the casts below, so 0x80000000 gives null and not a
    // negative width.
    if (!eng::readImageHeader(head, key, header, why) || header.width > 0x7FFFFFFF || header.height > 0x7FFFFFFF)
        return nullptr;
    auto texture = std::make_shared<eng::Texture>();
    texture->key = key;
    texture->width = static_cast<int>(header.width);
    texture->height = static_cast<int>(header.height);
    return texture;
}

}   // namespace

eng::TexturePtr BlankSurface::loadTexture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> head(eng::kImageHeadBytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer still reports what it read; cutting to gcount keeps the zero
    // filling from the header reader.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return sized(path, head);
}

eng::TexturePtr BlankSurface::loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) {
    return sized(key, bytes);
}

}   // namespace host::jni
