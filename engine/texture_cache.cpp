/*
 * Turns file names into shared textures, loading each full path at most once while its entry stays
 * in the map. A request that misses the map passes an existence check, a header check on the
 * file's first bytes and, for PNGs, a check of the file's end before the backend decodes it. A
 * failed step logs and returns null without storing anything. The map holds its own reference, so
 * textures outlive their users until removeUnused() runs.
 */
#include "engine/texture_cache.h"

#include <algorithm>
#include <fstream>

#include "engine/files.h"
#include "engine/image_header.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace eng {
namespace {
// A PNG ends with its IEND chunk; one cut short on the way (a copy or a download broken off)
// would fail in the window's decoder, so it is refused here for every renderer alike (the
// headless one reads only the header). Bytes after the chunk are allowed.
bool pngEndsWhole(const std::string& path) {
    constexpr std::streamoff kTail = 4096;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    // An IEND chunk alone takes 12 bytes: length, type and checksum, four each.
    if (!in || size < 12) return false;
    // A 10000-byte file is read from 5904 on, a 100-byte one from 0; the clamp keeps the seek from
    // going negative.
    const std::streamoff from = std::max<std::streamoff>(0, size - kTail);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.seekg(from);
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    return in && tail.find("IEND\xAE\x42\x60\x82") != std::string::npos;
}

std::vector<unsigned char> readHead(const std::string& path) {
    std::vector<unsigned char> head(kImageHeadBytes);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer fails the read, yet gcount() still tells how many bytes
    // arrived; an unopened file gives an empty head.
    head.resize(in ? head.size() : static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}
}   // namespace

bool TextureCache::withinBudget(const std::string& name, std::span<const unsigned char> head) {
    ImageHeader header;
    std::string why;
    // The min matters because first() with a count beyond the span's size is undefined.
    if (!readImageHeader(head.first(std::min(head.size(), kImageHeadBytes)), name, header, why)) {
        logLine("engine", "image refused: " + name + ": " + why);
        return false;
    }
    // A side of exactly 4096 passes, 4097 is refused.
    if (header.width > kMaxImageSide || header.height > kMaxImageSide) {
        logLine("engine", "image refused: " + name + ": " + header.kind + " of " + std::to_string(header.width) +
                              " x " + std::to_string(header.height) + ", more than " + std::to_string(kMaxImageSide) +
                              " a side");
        return false;
    }
    return true;
}

TexturePtr TextureCache::get(const std::string& file) {
    if (file.empty()) return nullptr;
    const std::string path = files_.fullPath(file);
    if (auto it = textures_.find(path); it != textures_.end()) {
        backend_.reused(it->second);
        return it->second;
    }
    if (!files_.exists(file)) {
        logLine("engine", "image not found: " + file);
        return nullptr;
    }
    const std::vector<unsigned char> head = readHead(path);
    if (!withinBudget(file, head)) return nullptr;
    static const unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G'};
    if (head.size() >= 4 && std::equal(kPngSignature, kPngSignature + 4, head.begin()) && !pngEndsWhole(path)) {
        logLine("engine", "image refused: " + file + ": the PNG is cut short");
        return nullptr;
    }
    TexturePtr texture = backend_.loadTexture(path);
    if (!texture) {
        logLine("engine", "image could not be decoded: " + file);
        return nullptr;
    }
    if (texture->key.empty()) texture->key = path;
    textures_.emplace(path, texture);
    return texture;
}

void TextureCache::removeUnused() {
    // A count of 1 means only the map's pointer is left; a texture held anywhere else counts at
    // least 2 and stays.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}   // namespace eng
