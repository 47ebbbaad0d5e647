// Turns the engine's draw list into SDL_Renderer calls for one frame.
//
// What a frame costs on the software renderer decides the shape: an unrotated image is one plain
// copy (SDL_RenderCopyF), drawn without blending when it is fully opaque and untinted in alpha;
// everything that rotates or deforms (turned sprites, particles, skeleton parts) is gathered into
// triangle batches, one SDL_RenderGeometry call per run of quads that share a texture and a blend
// mode, so a frame is a handful of draw calls. Quads wholly outside the window are skipped (the
// game parks sprites far off screen). On the software renderer a scaled copy costs several times
// an unscaled one, so an image drawn at the same size frame after frame (a background stretched
// to the window, a title at design scale) gets a copy made once at that size and is then copied
// unscaled; an image whose size animates stays on the scaled path. The round fade is a cached circle mask stretched over the
// circle's square plus four black rectangles around it.
//
// No allocation in the steady state: the batch buffers keep their capacity across frames.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/draw_list.h"
#include "engine/sdl/exact_fit.h"

namespace eng::sdl {

class SdlTexture;

class DrawListPainter {
public:
    // `resizeCopies`: keep copies of images at the size they are drawn at (for the software
    // renderer; a GPU scales for free).
    DrawListPainter(SDL_Renderer* renderer, bool resizeCopies);
    ~DrawListPainter();
    DrawListPainter(const DrawListPainter&) = delete;
    DrawListPainter& operator=(const DrawListPainter&) = delete;

    // Clears the output and draws the list (does not present). `fit` maps window units to the
    // renderer's output pixels.
    void paint(const DrawList& list, const ExactFit& fit);

    // What the last paint sent to SDL, for benchmarks and tests.
    struct Stats {
        int plainCopies = 0;
        int geometryCalls = 0;
        int fills = 0;
        int culled = 0;
        int resizedCopies = 0;   // plain copies drawn from a copy made at the drawn size
    };
    const Stats& lastStats() const { return stats_; }

private:
    void drawCommand(const DrawCommand& c);
    bool drawPlainCopy(const DrawCommand& c, SdlTexture* texture);
    void addToBatch(const DrawCommand& c, SdlTexture* texture);
    void flushBatch();
    void fillRect(const SDL_FRect& rect, Color4B color, SDL_BlendMode blend);
    void drawIris(const DrawCommand& c);
    SDL_Texture* irisMask();
    bool coversOutput(const DrawCommand& c) const;
    // The copy of `texture` made at width × height, once that size has been asked for in a few
    // frames in a row; null until then.
    SdlTexture* resizedCopy(SdlTexture& texture, int width, int height);

    SDL_Renderer* renderer_;
    bool resizeCopies_;
    ExactFit fit_;
    Stats stats_;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SdlTexture* batchTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;

    SDL_Texture* irisMask_ = nullptr;
    bool irisMaskFailed_ = false;
    bool loggedForeignTexture_ = false;
};

// The SDL blend mode for a quad: none for an opaque image drawn at full opacity.
SDL_BlendMode blendModeFor(BlendMode mode, bool opaqueImage, std::uint8_t alpha);

}  // namespace eng::sdl
