// A texture of the desktop backend: the engine's Texture (its key and real size) with the SDL
// texture that draws it, and what the renderer last set on that texture (tint, opacity, blending),
// so a frame does not repeat state changes that SDL would make anyway.
//
// A texture made from a text also keeps the text and its style, so that the draw-list recorder
// can write the same pixels to a file for the floor program.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw_list.h"
#include "engine/label.h"

namespace eng::sdl {

class SdlTexture : public Texture {
public:
    // `rendererAlive` expires when the renderer is destroyed (which frees its textures itself):
    // a texture that outlives the renderer, held by some long-lived node, must not free again.
    SdlTexture(SDL_Texture* handle, std::weak_ptr<void> rendererAlive)
        : handle_(handle), rendererAlive_(std::move(rendererAlive)) {
        SDL_QueryTexture(handle_, nullptr, nullptr, &pixelWidth_, &pixelHeight_);
        SDL_SetTextureBlendMode(handle_, blend_);
    }
    ~SdlTexture() override {
        if (handle_ && !rendererAlive_.expired()) SDL_DestroyTexture(handle_);
    }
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
    // Set for images decoded from memory (a particle file's embedded picture): the encoded bytes.
    std::vector<unsigned char> encoded;

    // The software renderer's copy of this image at the size it keeps being drawn at (see
    // DrawListPainter): the copy, and the size asked for in a row and how many times.
    std::unique_ptr<SdlTexture> resized;
    int askedWidth = 0;
    int askedHeight = 0;
    int askedInARow = 0;

private:
    static constexpr Color4B kNoTint{255, 255, 255, 255};
    SDL_Texture* handle_;
    std::weak_ptr<void> rendererAlive_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    Color4B color_ = kNoTint;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
};

}  // namespace eng::sdl
