// One texture per file. Emptying the cache drops the textures that no sprite uses any more.
#pragma once

#include <map>
#include <string>

#include "engine/draw_list.h"

namespace eng {

class RenderBackend;
class FileUtils;

class TextureCache {
public:
    TextureCache(RenderBackend& backend, const FileUtils& files) : backend_(backend), files_(files) {}
    // The texture of `file` (looked up in the resource folder); null, with one log line naming
    // the file, when it is missing or does not decode. A failure is not cached, so a file that
    // appears later (the host's more-apps image) loads then.
    TexturePtr get(const std::string& file);
    void removeUnused();
    std::size_t size() const { return textures_.size(); }

private:
    RenderBackend& backend_;
    const FileUtils& files_;
    std::map<std::string, TexturePtr> textures_;
};

}  // namespace eng
