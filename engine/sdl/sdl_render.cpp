#include "engine/sdl/sdl_render.h"

#include <SDL_image.h>

#include <fstream>
#include <string_view>
#include <vector>

#include "engine/decode/picture.h"
#include "engine/fonts/fonts.h"
#include "engine/image_header.h"
#include "engine/log.h"
#include "engine/sdl/sdl_texture.h"

namespace eng::sdl {
namespace {

// Whether every pixel of an ARGB8888 surface is fully opaque.
bool allOpaque(const SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xff) return false;
        }
    }
    return true;
}

std::string textKey(const std::string& text, const TextStyle& style) {
    std::string key = style.font;
    key += '|';
    key += std::to_string(decode::TextRasteriser::pointSize(style));
    key += style.bold ? "|b|" : "|r|";
    key += std::to_string(style.color.r) + ',' + std::to_string(style.color.g) + ',' + std::to_string(style.color.b);
    key += '|';
    key += text;
    return key;
}

bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// An SDL view of decoded pixels (which stay the caller's); null when there are none.
SDL_Surface* surfaceOf(decode::Pixels& pixels) {
    if (pixels.empty()) return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.width, pixels.height, 32, pixels.width * 4,
                                              SDL_PIXELFORMAT_RGBA32);
}

}   // namespace

SdlRender::SdlRender(SDL_Renderer* renderer, Size designSize)
    : renderer_(renderer),
      designSize_(designSize),
      text_([](const std::string& face, bool bold) { return resolveFontFile(face, bold); }),
      painter_(renderer, isSoftwareRenderer(renderer)),
      software_(isSoftwareRenderer(renderer)) {
    IMG_Init(IMG_INIT_PNG);
    painter_.setRestorer([this](SdlTexture& texture) { return restorePicture(texture); });
}

SdlRender::~SdlRender() {
    // Textures still held elsewhere must not free themselves after the renderer has gone.
    alive_.reset();
    IMG_Quit();
}

SDL_Texture* SdlRender::textureOf(SDL_Surface* pixels) {
    if (software_) {
        // Streaming, so the painter can read the pixels and turn pictures itself.
        SDL_Texture* handle =
            SDL_CreateTexture(renderer_, pixels->format->format, SDL_TEXTUREACCESS_STREAMING, pixels->w, pixels->h);
        if (handle && SDL_UpdateTexture(handle, nullptr, pixels->pixels, pixels->pitch) == 0) return handle;
        if (handle) SDL_DestroyTexture(handle);
    }
    return SDL_CreateTextureFromSurface(renderer_, pixels);
}

SDL_Texture* SdlRender::uploadImage(SDL_Surface* loaded, bool& opaque, int& width, int& height) {
    if (!loaded) return nullptr;
    // The software renderer copies fastest from its own 32-bit layouts: ARGB for images with
    // transparency, XRGB (no alpha at all) for opaque ones, which then need no blending.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    opaque = allOpaque(argb);
    SDL_Surface* pixels = argb;
    if (opaque) {
        if (SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB888, 0)) {
            SDL_FreeSurface(argb);
            pixels = xrgb;
        }
    }
    SDL_Texture* handle = textureOf(pixels);
    width = pixels->w;
    height = pixels->h;
    SDL_FreeSurface(pixels);
    return handle;
}

TexturePtr SdlRender::textureFromImage(const std::string& key, SDL_Surface* loaded) {
    bool opaque = false;
    int width = 0, height = 0;
    SDL_Texture* handle = uploadImage(loaded, opaque, width, height);
    if (!handle) {
        if (loaded) logLine("engine", "cannot make a texture of " + key + ": " + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<SdlTexture>(handle, alive_);
    texture->key = key;
    texture->width = width;
    texture->height = height;
    texture->opaque = opaque;
    return texture;
}

TexturePtr SdlRender::loadTexture(const std::string& path) {
    decode::Pixels pixels;
    std::string why;
    if (!decode::decodePictureFile(path, pixels, why)) {
        logLine("engine", "cannot decode the picture " + path + ": " + why);
        return nullptr;
    }
    TexturePtr texture = textureFromImage(path, surfaceOf(pixels));
    if (auto sdl = std::dynamic_pointer_cast<SdlTexture>(texture)) {
        sdl->file = path;
        std::erase_if(pictures_, [](const std::weak_ptr<SdlTexture>& p) { return p.expired(); });
        pictures_.push_back(sdl);
    }
    return texture;
}

namespace {

// Whether the picture's file still says, in its header, the size the picture had: a file swapped
// since (for a huge one, say) is never decoded again.
bool headerStillMatches(const SdlTexture& texture) {
    std::ifstream in(texture.file, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> head(kImageHeadBytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    ImageHeader header;
    std::string why;
    return readImageHeader(head, texture.file, header, why) && header.width == texture.width &&
           header.height == texture.height;
}

}   // namespace

bool SdlRender::restorePicture(SdlTexture& texture) {
    if (texture.file.empty()) return false;
    bool opaque = false;
    int width = 0, height = 0;
    decode::Pixels pixels;
    std::string why;
    SDL_Texture* handle = headerStillMatches(texture) && decode::decodePictureFile(texture.file, pixels, why)
                              ? uploadImage(surfaceOf(pixels), opaque, width, height)
                              : nullptr;
    if (!handle || width != texture.width || height != texture.height) {
        if (handle) SDL_DestroyTexture(handle);
        // Logged once: the texture keeps no handle and the file stays unreadable or changed.
        logLine("engine", "cannot load the picture " + texture.file + " again; it stays undrawn");
        texture.file.clear();
        return false;
    }
    texture.replaceHandle(handle);
    return true;
}

int SdlRender::releaseUnusedPictures() {
    painter_.releaseScratch();
    int released = 0;
    std::erase_if(pictures_, [&](const std::weak_ptr<SdlTexture>& weak) {
        if (weak.expired()) return true;
        // The cache's own reference is the only one: no sprite, label or particle holds it.
        if (weak.use_count() == 1) {
            if (auto texture = weak.lock(); texture && texture->handle()) {
                texture->replaceHandle(nullptr);
                painter_.forgetCopies(*texture);
                ++released;
            }
        }
        return false;
    });
    return released;
}

TexturePtr SdlRender::loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) {
    decode::Pixels pixels;
    std::string why;
    if (!decode::decodePicture(bytes, "", pixels, why)) {
        logLine("engine", "cannot decode the picture " + key + ": " + why);
        return nullptr;
    }
    TexturePtr texture = textureFromImage(key, surfaceOf(pixels));
    if (auto* sdl = dynamic_cast<SdlTexture*>(texture.get())) sdl->encoded = bytes;
    return texture;
}

SDL_Surface* SdlRender::renderTextSurface(const std::string& text, const TextStyle& style) {
    decode::Pixels pixels;
    if (text.empty() || !text_.render(text, style, pixels)) return nullptr;
    // In the layout SDL2_ttf hands out (ARGB), which the painter reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        logLine("engine", "cannot render the text \"" + text + "\": " + SDL_GetError());
        return nullptr;
    }
    const std::uint8_t* from = pixels.rgba.data();
    for (int y = 0; y < pixels.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < pixels.width; ++x, from += 4)
            row[x] = (std::uint32_t{from[3]} << 24) | (std::uint32_t{from[0]} << 16) | (std::uint32_t{from[1]} << 8) |
                     from[2];
    }
    return surface;
}

TexturePtr SdlRender::renderText(const std::string& text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    std::string key = textKey(text, style);
    if (auto it = texts_.find(key); it != texts_.end()) {
        if (TexturePtr shared = it->second.lock()) return shared;
    }
    SDL_Surface* surface = renderTextSurface(text, style);
    if (!surface) return nullptr;
    // On the software renderer, drawn from ARGB like the pictures with transparency (what the
    // painter can read).
    SDL_Surface* argb = !software_ || surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? nullptr
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Texture* handle = textureOf(argb ? argb : surface);
    if (argb) SDL_FreeSurface(argb);
    const int width = surface->w, height = surface->h;
    SDL_FreeSurface(surface);
    if (!handle) {
        logLine("engine", "cannot make a texture of the text \"" + text + "\": " + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<SdlTexture>(handle, alive_);
    texture->key = key;
    texture->width = width;
    texture->height = height;
    // The shared rasteriser's picture has the size it measures, exactly as the headless backend
    // measures it, so hit tests on labels agree between a window and a headless run.
    texture->source.emplace(text, style);
    // Forget texts no label holds any more before the map grows (a score counter makes many).
    if (texts_.size() >= 256) std::erase_if(texts_, [](const auto& entry) { return entry.second.expired(); });
    texts_[std::move(key)] = texture;
    return texture;
}

ExactFit SdlRender::currentFit() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A fullscreen or resized window keeps the game's shape: black bars beside it, not a stretch.
    return ExactFit::letterboxed(designSize_, static_cast<float>(w), static_cast<float>(h));
}

void SdlRender::setReferenceDrawing(bool on) {
    reference_ = on;
    painter_.setPlain(on);
    changes_.forget();
}

bool SdlRender::drawFrame(const DrawList& list, bool mustDraw) {
    const ExactFit fit = currentFit();
    if (reference_) {
        changes_.forget();
        painter_.paint(list, fit);
        return true;
    }
    const FrameChanges::Result changes =
        changes_.compare(list, fit, [&](const DrawCommand& c) { return painter_.howDrawnOf(c, fit); });
    // The software renderer's window keeps its pixels, even for a caller that reads them next:
    // only what changed is drawn again. A GPU draws changed frames whole.
    if (changes.unchanged() && (software_ || !mustDraw)) {
        ++framesSkipped_;
        return false;
    }
    if (!software_ || changes.whole) {
        painter_.paint(list, fit);
    } else {
        painter_.paintBoxes(list, fit, changes.boxes);
    }
    return true;
}

void SdlRender::show() {
    SDL_RenderPresent(renderer_);
    ++framesShown_;
}

void SdlRender::present(const DrawList& list) {
    if (drawFrame(list)) show();
}

bool SdlRender::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // The window has no transparency: store the picture opaque.
        SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
        auto* bytes = static_cast<std::uint8_t*>(shot->pixels);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * shot->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
        }
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) logLine("engine", "cannot write the screenshot " + path + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}   // namespace eng::sdl
