#include "engine/sdl/font_cache.h"

#include <cmath>

#include "engine/fonts/fonts.h"
#include "engine/log.h"

namespace eng::sdl {

FontCache::FontCache() {
    ready_ = TTF_Init() == 0;   // counted: the headless measurer may hold it too
    if (!ready_) logLine("engine", std::string("text rendering unavailable: ") + TTF_GetError());
}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

int FontCache::pointSize(const TextStyle& style) {
    const long points = std::lround(style.size);
    return points < 1 ? 1 : static_cast<int>(points);
}

TTF_Font* FontCache::get(const TextStyle& style) {
    if (!ready_) return nullptr;
    const std::string file = resolveFontFile(style.font, style.bold);
    const int points = pointSize(style);
    const auto key = std::make_pair(file, points);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), points);
    if (!font) {
        logLine("engine", "cannot open the font \"" + style.font + "\" (" + file + "): " + TTF_GetError());
    }
    // A failure is remembered too, so a missing face logs once, not once per label.
    fonts_.emplace(key, font);
    return font;
}

}  // namespace eng::sdl
