/*
 * Opens fonts on demand and keeps them for later calls, stamping each with a rising use counter
 * that decides which one is closed when room is needed.
 */
#include "engine/sdl/font_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/fonts/fonts.h"
#include "engine/log.h"

namespace eng::sdl {

FontCache::FontCache() {
    ready_ = TTF_Init() == 0;   // counted: the headless measurer may hold it too
    if (!ready_) logLine("engine", std::string("text rendering unavailable: ") + TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts must be closed while SDL2_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
    if (ready_) TTF_Quit();
}

// Rounds to the nearest whole point and never goes below 1: 12.5 gives 13, 0.3 gives 1.
int FontCache::pointSize(const TextStyle& style) {
    const long points = std::lround(style.size);
    return points < 1 ? 1 : static_cast<int>(points);
}

TTF_Font* FontCache::get(const TextStyle& style) {
    if (!ready_) return nullptr;
    const std::string file = resolveFontFile(style.font, style.bold);
    Key key{file, pointSize(style)};
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.font;
    }
    if (failed_.contains(key)) return nullptr;
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), key.second);
    if (!font) {
        logLine("engine", "cannot open the font \"" + style.font + "\" (" + file + "): " + TTF_GetError());
        failed_.insert(std::move(key));
        return nullptr;
    }
    // Room is made before the new font goes in, so the newcomer cannot be the one closed and the
    // count stays within the limit.
    if (fonts_.size() >= kMostOpen) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    fonts_.emplace(std::move(key), Open{font, ++uses_});
    return font;
}

}   // namespace eng::sdl
