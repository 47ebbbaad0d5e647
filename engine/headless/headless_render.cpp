// The headless picture and text backend: real sizes, no pixels. Image sizes come from a PNG's
// IHDR chunk (no decode) or, for other formats, from SDL2_image; text is measured with SDL2_ttf
// on the font file our fonts.conf picks, exactly as the window would render it.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>

#include "engine/fonts/fonts.h"
#include "engine/headless/harness.h"
#include "engine/log.h"

namespace eng::headless {
namespace {
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Width and height from the first 24 bytes of a PNG (signature, then the IHDR chunk).
bool pngSize(const unsigned char* head, std::size_t n, int& w, int& h) {
    if (n < 24 || std::memcmp(head, kPngSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    const std::uint32_t width = bigEndian32(head + 16), height = bigEndian32(head + 20);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

TexturePtr makeTexture(const std::string& key, int w, int h) {
    auto t = std::make_shared<Texture>();
    t->key = key;
    t->width = w;
    t->height = h;
    return t;
}

TexturePtr fromSurface(const std::string& key, SDL_Surface* surface) {
    if (!surface) return nullptr;
    auto t = makeTexture(key, surface->w, surface->h);
    SDL_FreeSurface(surface);
    return t;
}

int pointSize(const TextStyle& style) {
    const long points = std::lround(style.size);
    return points < 1 ? 1 : static_cast<int>(points);
}
}  // namespace

struct HeadlessRender::Fonts {
    bool ready = false;
    std::map<std::pair<std::string, int>, TTF_Font*> open;

    Fonts() {
        ready = TTF_Init() == 0;   // reference-counted, needs no display
        if (!ready) logLine("engine", std::string("text measuring unavailable: ") + TTF_GetError());
    }
    ~Fonts() {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
        if (ready) TTF_Quit();
    }

    TTF_Font* get(const TextStyle& style) {
        if (!ready) return nullptr;
        const std::string file = resolveFontFile(style.font, style.bold);
        const auto key = std::make_pair(file, pointSize(style));
        if (auto it = open.find(key); it != open.end()) return it->second;
        TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), key.second);
        if (!font) logLine("engine", "cannot open the font \"" + style.font + "\" (" + file + "): " + TTF_GetError());
        open.emplace(key, font);   // a failure is remembered: one log line, not one per label
        return font;
    }
};

HeadlessRender::HeadlessRender() : fonts_(std::make_unique<Fonts>()) {}
HeadlessRender::~HeadlessRender() = default;

TexturePtr HeadlessRender::loadTexture(const std::string& path) {
    unsigned char head[24] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    in.read(reinterpret_cast<char*>(head), sizeof head);
    int w = 0, h = 0;
    if (pngSize(head, static_cast<std::size_t>(in.gcount()), w, h)) return makeTexture(path, w, h);
    return fromSurface(path, IMG_Load(path.c_str()));
}

TexturePtr HeadlessRender::loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) {
    int w = 0, h = 0;
    if (pngSize(bytes.data(), bytes.size(), w, h)) return makeTexture(key, w, h);
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? fromSurface(key, IMG_Load_RW(rw, 1)) : nullptr;
}

TexturePtr HeadlessRender::renderText(const std::string& text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    TTF_Font* font = fonts_->get(style);
    if (!font) return nullptr;
    if (text.find('\n') != std::string::npos) {
        // Line breaks: the wrapped renderer lays the lines out, so take its size.
        const SDL_Color white{255, 255, 255, 255};
        return fromSurface(text, TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0));
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return nullptr;
    return makeTexture(text, w, h);
}

void HeadlessRender::present(const DrawList& list) {
    lastCount_ = list.size();
    lastTriangles_ = list.triangleCount();
    ++frames_;
}

void HeadlessPlatform::openUrl(const std::string& address) { trace::emit("url", trace::quoted(address)); }

}  // namespace eng::headless
