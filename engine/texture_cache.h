// One texture per file. Emptying the cache drops the textures that no sprite uses any more.
//
// Every picture the engine shows comes through here — files by name, and pictures handed over
// as bytes (a particle file's embedded texture) — and each is held to a pixel budget before any
// decoder sees it: its kind and size are read from its header, and a picture larger than
// kMaxImageSide on a side, or one whose size cannot be read, is refused with a log line. A header
// can claim 30000 × 30000 in 54 bytes; decoding it would take gigabytes. A PNG file cut short
// behind its header is refused too, by every renderer alike.
#pragma once

#include <map>
#include <span>
#include <string>

#include "engine/draw_list.h"

namespace eng {

class RenderBackend;
class FileUtils;

class TextureCache {
public:
    // The largest texture side the engine asks of any renderer.
    static constexpr int kMaxImageSide = 4096;

    TextureCache(RenderBackend& backend, const FileUtils& files) : backend_(backend), files_(files) {}
    // The texture of `file` (looked up in the resource folder); null, with one log line naming
    // the file, when it is missing, over the budget or does not decode. A failure is not cached,
    // so a file that appears later (the host's more-apps image) loads then.
    TexturePtr get(const std::string& file);
    void removeUnused();
    std::size_t size() const { return textures_.size(); }

    // Whether the picture whose file starts with `head` is one to decode; logs why not. Pictures
    // handed over as bytes pass through here too (their name has no extension to go by).
    static bool withinBudget(const std::string& name, std::span<const unsigned char> head);

private:
    RenderBackend& backend_;
    const FileUtils& files_;
    std::map<std::string, TexturePtr> textures_;
};

}   // namespace eng
