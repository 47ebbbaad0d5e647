#include "engine/sdl/scene_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"

namespace eng::sdl {
namespace {

// Pixel densities this close on both axes count as even.
constexpr float kEvenness = 1e-3f;
constexpr long long kLargestCanvas = 4096LL * 4096;

}  // namespace

SceneCanvas::~SceneCanvas() { release(); }

void SceneCanvas::release() {
    if (SDL_GetRenderTarget(renderer_) == texture_) SDL_SetRenderTarget(renderer_, nullptr);
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    width_ = height_ = 0;
}

bool SceneCanvas::textureSizeFor(Size design, float scaleX, float scaleY, int outputWidth, int outputHeight, int& width,
                                 int& height, float& surfaceWidth, float& surfaceHeight) {
    if (!(scaleX > 0) || !(scaleY > 0) || !std::isfinite(scaleX) || !std::isfinite(scaleY) || design.width <= 0 ||
        design.height <= 0 || outputWidth <= 0 || outputHeight <= 0) {
        return false;
    }
    // Output pixels per unit of the scene on each axis; the canvas uses the larger on both.
    const float densityX = scaleX * static_cast<float>(outputWidth) / design.width;
    const float densityY = scaleY * static_cast<float>(outputHeight) / design.height;
    const float density = std::max(densityX, densityY);
    if (std::abs(densityX - densityY) <= kEvenness * density) return false;
    // The window's pixels, in the scene's units, at the canvas density.
    surfaceWidth = static_cast<float>(outputWidth) * density / densityX;
    surfaceHeight = static_cast<float>(outputHeight) * density / densityY;
    width = static_cast<int>(std::ceil(surfaceWidth - 1e-3f));
    height = static_cast<int>(std::ceil(surfaceHeight - 1e-3f));
    return static_cast<long long>(width) * height <= kLargestCanvas;
}

ExactFit SceneCanvas::begin(Size design, const Affine& scene, bool& fresh) {
    SDL_SetRenderTarget(renderer_, nullptr);
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const ExactFit window{design, static_cast<float>(outputWidth), static_cast<float>(outputHeight)};
    int width = 0, height = 0;
    float surfaceWidth = 0, surfaceHeight = 0;
    const bool upright = scene.b == 0 && scene.c == 0;
    if (!upright || !textureSizeFor(design, scene.a, scene.d, outputWidth, outputHeight, width, height, surfaceWidth,
                                    surfaceHeight)) {
        fresh = texture_ != nullptr;
        release();
        return window;
    }
    fresh = false;
    if (!texture_ || width != width_ || height != height_) {
        release();
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!texture_) {
            logLine("engine", std::string("cannot make the scene's canvas; drawing on the window: ") + SDL_GetError());
            fresh = true;
            return window;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        width_ = width;
        height_ = height;
        fresh = true;
    }
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    surfaceWidth_ = surfaceWidth;
    surfaceHeight_ = surfaceHeight;
    SDL_SetRenderTarget(renderer_, texture_);
    // A window unit at x lies at x / scaleX scene units from the window's left edge (the scene's
    // offset cancels out), so the canvas is the window seen through the undone squeeze.
    return ExactFit{design, surfaceWidth, surfaceHeight};
}

void SceneCanvas::copyRows(int fromRow, int toRow, int left, int right) {
    // Window row j shows the canvas row under its centre. Rows that follow each other on both go
    // in one unscaled copy, so every pixel is the same whichever rows are copied.
    const double rowsPerRow = static_cast<double>(surfaceHeight_) / outputHeight_;
    auto source = [&](int j) { return std::min(height_ - 1, static_cast<int>((j + 0.5) * rowsPerRow)); };
    int runStart = fromRow;
    for (int j = fromRow + 1; j <= toRow; ++j) {
        if (j < toRow && source(j) == source(j - 1) + 1) continue;
        const SDL_Rect src{left, source(runStart), right - left, j - runStart};
        const SDL_Rect dst{left, runStart, right - left, j - runStart};
        SDL_RenderCopy(renderer_, texture_, &src, &dst);
        runStart = j;
    }
}

void SceneCanvas::finish(bool painted, const std::vector<PixelBox>* changed) {
    if (!texture_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!painted) return;
    const float toWindowX = static_cast<float>(outputWidth_) / surfaceWidth_;
    const float toWindowY = static_cast<float>(outputHeight_) / surfaceHeight_;
    if (width_ != outputWidth_ || std::abs(toWindowX - 1) > 1e-6f) {
        // Squeezed across too: one stretched copy, the canvas's top-left pixel on the window's.
        const SDL_FRect dst{0, 0, static_cast<float>(width_) * toWindowX, static_cast<float>(height_) * toWindowY};
        SDL_RenderCopyF(renderer_, texture_, nullptr, &dst);
        return;
    }
    // Squeezed up and down only: rows are copied, and only those under what was painted.
    if (!changed || changed->empty()) {
        copyRows(0, outputHeight_, 0, outputWidth_);
        return;
    }
    PixelBox all;
    for (const PixelBox& b : *changed) all = all.unite(b);
    const int from = std::max(0, static_cast<int>(std::floor(all.y0 * toWindowY)) - 1);
    const int to = std::min(outputHeight_, static_cast<int>(std::ceil(all.y1 * toWindowY)) + 1);
    if (to > from) copyRows(from, to, std::max(0, all.x0), std::min(outputWidth_, all.x1));
}

}  // namespace eng::sdl
