// Open SDL2_ttf fonts, one per (font file, point size): a screen asks for a handful of faces and
// sizes, and opening a face costs more than drawing a text. At most kMostOpen stay open (each holds
// its glyph caches); past that the one used longest ago is closed, and opened again if asked for.
// A font that cannot be opened is remembered, so it is logged once.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/label.h"

namespace eng::sdl {

class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    static constexpr std::size_t kMostOpen = 8;

    // The font for a style (its name resolved to a file through our font configuration); null,
    // with one log line, when no font can be opened. Valid until the next call.
    TTF_Font* get(const TextStyle& style);
    std::size_t openCount() const { return fonts_.size(); }

    // The point size a style asks for, as SDL2_ttf takes it.
    static int pointSize(const TextStyle& style);

private:
    using Key = std::pair<std::string, int>;
    struct Open {
        TTF_Font* font = nullptr;
        std::uint64_t lastUse = 0;
    };
    bool ready_ = false;
    std::map<Key, Open> fonts_;
    std::set<Key> failed_;
    std::uint64_t uses_ = 0;
};

}   // namespace eng::sdl
