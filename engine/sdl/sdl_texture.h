// A texture of the desktop backend: the engine's Texture (its key and real size) with the SDL
// texture that draws it, and what the renderer last set on that texture (tint, opacity, blending),
// so a frame does not repeat state changes that SDL would make anyway.
//
// A texture made from a text also keeps the text and its style, so that the draw-list recorder
// can write the same pixels to a file for the floor program.
//
// Every texture has a serial of its own (never reused), so a frame compared with the last one can
// tell a new picture from an old one at the same address. A picture loaded from a file can give
// its pixels back while nothing uses it (the handle is null then) and be loaded again from the
// file when it is next drawn. A picture just loaded has no handle either until its decode is taken.
#pragma once

#include <SDL.h>

#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/decode/decode_ahead.h"
#include "engine/draw_list.h"
#include "engine/label.h"

namespace eng::sdl {

class SdlTexture : public Texture {
public:
    // `rendererAlive` expires when the renderer is destroyed (which frees its textures itself):
    // a texture that outlives the renderer, held by some long-lived node, must not free again.
    SdlTexture(SDL_Texture* handle, std::weak_ptr<void> rendererAlive)
        : rendererAlive_(std::move(rendererAlive)), serial_(nextSerial()) {
        replaceHandle(handle);
    }
    ~SdlTexture() override { destroyHandle(); }

    // Takes `handle` (null: none) in place of the current one, which is destroyed.
    void replaceHandle(SDL_Texture* handle) {
        destroyHandle();
        handle_ = handle;
        pixelWidth_ = pixelHeight_ = 0;
        color_ = kNoTint;
        blend_ = SDL_BLENDMODE_BLEND;
        readable_ = false;
        if (handle_) {
            Uint32 format = 0;
            int access = 0;
            SDL_QueryTexture(handle_, &format, &access, &pixelWidth_, &pixelHeight_);
            SDL_SetTextureBlendMode(handle_, blend_);
            readable_ = access == SDL_TEXTUREACCESS_STREAMING &&
                        (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888);
        }
    }
    // Whether the painter may read the pixels through a lock: a streaming texture in a 32-bit
    // layout, which the software renderer's lock hands out as they are stored (a GPU renderer's
    // lock does not, so only the software renderer makes pictures streaming).
    bool readable() const { return readable_; }
    std::uint64_t serial() const { return serial_; }
    SdlTexture(const SdlTexture&) = delete;
    const std::weak_ptr<void>& rendererAlive() const { return rendererAlive_; }
    SdlTexture& operator=(const SdlTexture&) = delete;

    SDL_Texture* handle() const { return handle_; }
    // The size of the SDL texture itself, which texture coordinates refer to (a text may be
    // rendered finer than its size in window units).
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

    // Sets tint, opacity and blending, calling SDL only for what changed.
    void setState(Color4B color, SDL_BlendMode blend) {
        if (color.r != color_.r || color.g != color_.g || color.b != color_.b) {
            SDL_SetTextureColorMod(handle_, color.r, color.g, color.b);
        }
        if (color.a != color_.a) SDL_SetTextureAlphaMod(handle_, color.a);
        color_ = color;
        if (blend != blend_) {
            SDL_SetTextureBlendMode(handle_, blend);
            blend_ = blend;
        }
    }
    void setBlend(SDL_BlendMode blend) { setState(kNoTint, blend); }

    // Set for rendered labels: the text and style the pixels came from.
    std::optional<std::pair<std::string, TextStyle>> source;
    // Set for pictures loaded from a file: the file, to load it again after its pixels were let go.
    std::string file;
    // Set for images decoded from memory (a particle file's embedded picture): the encoded bytes.
    std::vector<unsigned char> encoded;
    // Set for a picture loaded from a file until its first pixels are taken (the handle is null
    // until then): the decode under way.
    std::shared_ptr<decode::DecodingPicture> decoding;

    // Holds a smaller copy in place of its own pixels.
    bool reduced() const { return handle_ && (pixelWidth_ < width || pixelHeight_ < height) && source == std::nullopt; }

    // What a painter keeps for this texture (copies of it at the sizes it is drawn at): made, read
    // and dropped only by DrawListPainter, and gone with the texture.
    class PainterCache {
    public:
        virtual ~PainterCache() = default;
    };

private:
    friend class DrawListPainter;
    std::unique_ptr<PainterCache> painterCache_;

    static constexpr Color4B kNoTint{255, 255, 255, 255};
    static std::uint64_t nextSerial() {
        static std::uint64_t counter = 0;
        return ++counter;
    }
    void destroyHandle() {
        if (handle_ && !rendererAlive_.expired()) SDL_DestroyTexture(handle_);
        handle_ = nullptr;
    }
    SDL_Texture* handle_ = nullptr;
    std::weak_ptr<void> rendererAlive_;
    std::uint64_t serial_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    Color4B color_ = kNoTint;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    bool readable_ = false;
};

}   // namespace eng::sdl
