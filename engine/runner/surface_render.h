// A render backend that draws into a surface its host owns and may take away: a phone's GL
// context (gone while the app is in the background, with every texture and buffer in it), a
// browser's WebGL canvas. The host makes the surface current before each frame and says when a
// new one replaced the old and when its size changed; drawing follows with an exact fit.
#pragma once

#include "engine/platform.h"

namespace eng {

class SurfaceRender : public RenderBackend {
public:
    // A new surface is current: what the one before held is gone and is made again as needed.
    virtual void surfaceCreated() = 0;
    // The surface's size in pixels, already checked by the host (at least 1, at most
    // kLargestSurface on each side).
    virtual void surfaceChanged(int width, int height) = 0;

    static constexpr int kLargestSurface = 16384;
};

}   // namespace eng
