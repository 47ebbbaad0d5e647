#include "engine/texture_cache.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace eng {

TexturePtr TextureCache::get(const std::string& file) {
    if (file.empty()) return nullptr;
    const std::string path = files_.fullPath(file);
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    if (!files_.exists(file)) {
        logLine("engine", "image not found: " + file);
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
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace eng
