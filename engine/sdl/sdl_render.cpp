#include "engine/sdl/sdl_render.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/decode/picture.h"
#include "engine/fonts/fonts.h"
#include "engine/log.h"
#include "engine/sdl/sdl_texture.h"

namespace eng::sdl {
namespace {

// Rewrites decoded RGBA pixels in place into the 32-bit layout the software renderer copies
// fastest from: ARGB for pictures with transparency, XRGB (no alpha at all, the unused byte zero)
// for opaque ones, which then need no blending. Runs on the decoding worker.
bool intoDrawnLayout(decode::Pixels& pixels, std::string&) {
    const std::uint32_t alphaKept = pixels.opaque ? 0u : 0xffu;
    std::uint8_t* p = pixels.rgba.data();
    for (std::size_t i = 0, n = pixels.rgba.size() / 4; i < n; ++i, p += 4) {
        const std::uint32_t argb = ((p[3] & alphaKept) << 24) | (std::uint32_t{p[0]} << 16) |
                                   (std::uint32_t{p[1]} << 8) | p[2];
        std::memcpy(p, &argb, 4);
    }
    return true;
}

Uint32 drawnFormat(const decode::Pixels& pixels) {
    return pixels.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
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

}   // namespace

SdlRender::SdlRender(SDL_Renderer* renderer, Size designSize, int decodeWorkers)
    : renderer_(renderer),
      designSize_(designSize),
      text_([](const std::string& face, bool bold) { return resolveFontFile(face, bold); }),
      painter_(renderer, isSoftwareRenderer(renderer)),
      software_(isSoftwareRenderer(renderer)),
      decoder_(decodeWorkers) {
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

SDL_Texture* SdlRender::textureOfDecoded(decode::Pixels& pixels) {
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.width, pixels.height, 32,
                                                           pixels.width * 4, drawnFormat(pixels));
    if (!view) return nullptr;
    SDL_Texture* handle = textureOf(view);
    SDL_FreeSurface(view);
    return handle;
}

TexturePtr SdlRender::textureFromDecoded(const std::string& key, decode::Pixels& pixels) {
    std::string why;
    intoDrawnLayout(pixels, why);
    SDL_Texture* handle = textureOfDecoded(pixels);
    if (!handle) {
        logLine("engine", "cannot make a texture of " + key + ": " + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<SdlTexture>(handle, alive_);
    texture->key = key;
    texture->width = pixels.width;
    texture->height = pixels.height;
    texture->opaque = pixels.opaque;
    return texture;
}

TexturePtr SdlRender::loadTexture(const std::string& path) {
    int width = 0, height = 0;
    std::string why;
    if (!decode::pictureFileSize(path, width, height, why)) {
        logLine("engine", "cannot decode the picture " + path + ": " + why);
        return nullptr;
    }
    // Sized from its header now, its pixels decoded on a worker and taken when they are ready or
    // first drawn, whichever comes first.
    auto texture = std::make_shared<SdlTexture>(nullptr, alive_);
    texture->key = path;
    texture->width = width;
    texture->height = height;
    texture->file = path;
    texture->decoding = decoder_.start(path, intoDrawnLayout);
    std::erase_if(pictures_, [](const std::weak_ptr<SdlTexture>& p) { return p.expired(); });
    pictures_.push_back(texture);
    decoding_.push_back(texture);
    return texture;
}

bool SdlRender::takeDecoded(SdlTexture& texture) {
    const std::shared_ptr<decode::DecodingPicture> decoding = std::move(texture.decoding);
    texture.decoding.reset();
    decode::Pixels pixels;
    std::string why;
    if (!decoding->take(pixels, why)) {
        logLine("engine", "cannot load the picture " + texture.file + ": " + why + "; it stays undrawn");
        texture.file.clear();
        return false;
    }
    // The file may have been swapped between its header's reading and the decode.
    if (pixels.width != texture.width || pixels.height != texture.height) {
        logLine("engine", "cannot load the picture " + texture.file + ": its size changed; it stays undrawn");
        texture.file.clear();
        return false;
    }
    SDL_Texture* handle = textureOfDecoded(pixels);
    if (!handle) {
        logLine("engine", "cannot make a texture of " + texture.file + ": " + SDL_GetError() + "; it stays undrawn");
        texture.file.clear();
        return false;
    }
    texture.opaque = pixels.opaque;
    texture.replaceHandle(handle);
    return true;
}

void SdlRender::takeDecodedAhead(double budgetMs) {
    if (decoding_.empty()) return;
    const Uint64 begun = SDL_GetPerformanceCounter();
    const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    std::erase_if(decoding_, [&](const std::weak_ptr<SdlTexture>& weak) {
        const std::shared_ptr<SdlTexture> texture = weak.lock();
        if (!texture || !texture->decoding) return true;
        if (static_cast<double>(SDL_GetPerformanceCounter() - begun) > budgetMs * ticksPerMs ||
            !texture->decoding->ready())
            return false;
        takeDecoded(*texture);
        return true;
    });
}

void SdlRender::takeDecodedDrawnIn(const DrawList& list) {
    if (decoding_.empty()) return;
    for (const DrawCommand& c : list.commands()) {
        auto* texture = dynamic_cast<SdlTexture*>(const_cast<Texture*>(c.texture));
        if (texture && texture->decoding && c.color.a != 0) takeDecoded(*texture);
    }
}

bool SdlRender::waitsForPictures(const DrawList& list) {
    if (!holdForPictures_ || decoding_.empty() || framesShown_ == 0) return false;
    const bool waiting = std::any_of(list.commands().begin(), list.commands().end(), [](const DrawCommand& c) {
        const auto* texture = dynamic_cast<const SdlTexture*>(c.texture);
        return texture && texture->decoding && c.color.a != 0;
    });
    if (!waiting || heldFrames_ >= kMostHeldFrames) {
        heldFrames_ = 0;
        return false;
    }
    ++heldFrames_;
    return true;
}

void SdlRender::finishDecoding() {
    for (const std::weak_ptr<SdlTexture>& weak : decoding_) {
        if (const std::shared_ptr<SdlTexture> texture = weak.lock(); texture && texture->decoding)
            takeDecoded(*texture);
    }
    decoding_.clear();
}

bool SdlRender::restorePicture(SdlTexture& texture) {
    if (texture.decoding) return takeDecoded(texture);
    if (texture.file.empty()) return false;
    // Decoded here and now (unless a worker happens to be quicker), held to the size it had.
    texture.decoding = decoder_.start(texture.file, intoDrawnLayout, texture.width, texture.height);
    return takeDecoded(texture);
}

void SdlRender::reused(const TexturePtr& reused) {
    const auto texture = std::dynamic_pointer_cast<SdlTexture>(reused);
    if (!texture || texture->handle() || texture->decoding || texture->file.empty()) return;
    // Its pixels were let go: they come back ahead of its first draw, as a new picture's do.
    texture->decoding = decoder_.start(texture->file, intoDrawnLayout, texture->width, texture->height);
    decoding_.push_back(texture);
}

int SdlRender::releaseUnusedPictures() {
    painter_.releaseScratch();
    int released = 0;
    std::erase_if(pictures_, [&](const std::weak_ptr<SdlTexture>& weak) {
        if (weak.expired()) return true;
        // The cache's own reference is the only one: no sprite, label or particle holds it.
        if (weak.use_count() == 1) {
            if (auto texture = weak.lock(); texture && (texture->handle() || texture->decoding)) {
                texture->decoding.reset();   // never drawn: its decode is dropped (or freed when done)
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
    TexturePtr texture = textureFromDecoded(key, pixels);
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
    if (!mustDraw && waitsForPictures(list)) {
        // Nothing is drawn: the frame has time for more of the pictures it waits for.
        takeDecodedAhead(kTakeWhileHeldMs);
        ++framesHeld_;
        return false;
    }
    takeDecodedAhead(kTakeAheadMs);
    takeDecodedDrawnIn(list);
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
