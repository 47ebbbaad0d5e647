#include "engine/texture_cache.h"

#include <algorithm>
#include <fstream>

#include "engine/files.h"
#include "engine/image_header.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace eng {
namespace {
std::vector<unsigned char> readHead(const std::string& path) {
    std::vector<unsigned char> head(kImageHeadBytes);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(in ? head.size() : static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}
}  // namespace

bool TextureCache::withinBudget(const std::string& name, std::span<const unsigned char> head) {
    ImageHeader header;
    std::string why;
    if (!readImageHeader(head.first(std::min(head.size(), kImageHeadBytes)), name, header, why)) {
        logLine("engine", "image refused: " + name + ": " + why);
        return false;
    }
    if (header.width > kMaxImageSide || header.height > kMaxImageSide) {
        logLine("engine", "image refused: " + name + ": " + header.kind + " of " + std::to_string(header.width) +
                              " x " + std::to_string(header.height) + ", more than " +
                              std::to_string(kMaxImageSide) + " a side");
        return false;
    }
    return true;
}

TexturePtr TextureCache::get(const std::string& file) {
    if (file.empty()) return nullptr;
    const std::string path = files_.fullPath(file);
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    if (!files_.exists(file)) {
        logLine("engine", "image not found: " + file);
        return nullptr;
    }
    if (!withinBudget(file, readHead(path))) return nullptr;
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
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace eng
