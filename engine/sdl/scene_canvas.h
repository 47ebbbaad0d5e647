// Where the software renderer paints a frame: straight onto the window, or onto a texture at the
// running scene's own proportions that is then stretched over the window in one copy.
//
// A scene squeezed on one axis (the first title screen is 0.91 of its height) makes every turned
// picture in it a parallelogram on the window, which only triangles can draw. Painted at the
// scene's unsqueezed proportions they stay rectangles, which rotated copies draw at a third of the
// cost; the squeeze is then applied once, to the whole frame, when the texture is copied to the
// window. The texture covers what the window shows of the scene, so nothing that reaches beyond
// the scene's own rectangle into the window is lost. Squeezed up and down only (the title), the
// copy is made of runs of whole rows, each window row showing the canvas row under its centre:
// exact whichever rows are copied, so only the rows under what changed are copied again. The same holds for a window whose exact fit
// stretches one axis more than the other. A scene that is turned, mirrored or evenly scaled is
// painted straight onto the window.
//
// Both surfaces keep their pixels from frame to frame, so a frame can be painted only where it
// changed (see FrameChanges).
#pragma once

#include <SDL.h>

#include "engine/geometry.h"
#include <vector>

#include "engine/sdl/exact_fit.h"
#include "engine/sdl/frame_changes.h"

namespace eng::sdl {

class SceneCanvas {
public:
    explicit SceneCanvas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SceneCanvas();
    SceneCanvas(const SceneCanvas&) = delete;
    SceneCanvas& operator=(const SceneCanvas&) = delete;

    // Chooses the surface for a frame whose running scene maps to the window by `scene` (window
    // units) and makes it the renderer's target. Returns the fit to paint with; `fresh` is set when
    // the surface holds nothing of the frames before (just made, or the other one than last time).
    ExactFit begin(Size design, const Affine& scene, bool& fresh);
    // Puts a painted frame on the window (copies the texture over it when one is used) and leaves
    // the window as the renderer's target. `changed`: only these boxes of the canvas were painted,
    // so only the window's part under them is copied again (null: all of it).
    void finish(bool painted, const std::vector<PixelBox>* changed = nullptr);
    bool usesTexture() const { return texture_ != nullptr; }
    int textureWidth() const { return width_; }
    int textureHeight() const { return height_; }

    // The texture's size for a scene scaled by (scaleX, scaleY) on a window of `output` pixels;
    // false when the window should be painted directly.
    static bool textureSizeFor(Size design, float scaleX, float scaleY, int outputWidth, int outputHeight,
                               int& width, int& height, float& surfaceWidth, float& surfaceHeight);

    // Lets go of the texture (the window is the target again).
    void release();

private:
    // Copies window rows [fromRow, toRow), columns [left, right), from the canvas rows they show.
    void copyRows(int fromRow, int toRow, int left, int right);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    int outputWidth_ = 0, outputHeight_ = 0;
    float surfaceWidth_ = 0, surfaceHeight_ = 0;
};

}  // namespace eng::sdl
