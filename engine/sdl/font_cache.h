// Open SDL2_ttf fonts, one per (font file, point size), kept for the life of the renderer: a
// screen asks for a handful of faces and sizes, and opening a face costs more than drawing a text.
#pragma once

#include <SDL_ttf.h>

#include <map>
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

    // The font for a style (its name resolved to a file through our font configuration); null,
    // with one log line, when no font can be opened.
    TTF_Font* get(const TextStyle& style);

    // The point size a style asks for, as SDL2_ttf takes it.
    static int pointSize(const TextStyle& style);

private:
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace eng::sdl
