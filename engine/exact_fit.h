// The fit between the design window (window units, origin bottom left, y up) and a real surface
// (pixels or screen points, origin top left, y down). The design window fills its view; the view
// is the whole surface (each axis stretched on its own: the exact fit, as a phone's view gets it)
// unless the host letterboxes it: then the view is the largest centred part of the surface with
// the design's proportions, and the bars beside it are no part of the game. Used both ways: to draw
// (units → pixels of the renderer's output) and to read input (screen points → units).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/geometry.h"

namespace eng {

struct ExactFit {
    ExactFit() = default;
    ExactFit(Size designWindow, float width, float height)
        : design(designWindow), surfaceWidth(width), surfaceHeight(height) {}

    Size design;              // the application's design window
    float surfaceWidth = 0;   // 0 until the surface is known
    float surfaceHeight = 0;
    Vec2 viewOrigin;   // top-left corner of the view on the surface
    Size viewSize;     // 0 × 0: the view is the whole surface

    // The largest centred view with the design's proportions, on whole pixels. A surface within
    // a pixel of those proportions (a window made to fit the game) keeps the exact fit.
    static ExactFit letterboxed(Size design, float surfaceWidth, float surfaceHeight) {
        ExactFit fit(design, surfaceWidth, surfaceHeight);
        if (design.width <= 0 || design.height <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0) return fit;
        const float scale = std::min(surfaceWidth / design.width, surfaceHeight / design.height);
        const float w = std::round(design.width * scale), h = std::round(design.height * scale);
        if (surfaceWidth - w < 1.5f && surfaceHeight - h < 1.5f) return fit;
        fit.viewSize = {w, h};
        fit.viewOrigin = {std::floor((surfaceWidth - w) / 2), std::floor((surfaceHeight - h) / 2)};
        return fit;
    }

    float viewWidth() const { return viewSize.width > 0 ? viewSize.width : surfaceWidth; }
    float viewHeight() const { return viewSize.height > 0 ? viewSize.height : surfaceHeight; }
    bool letterboxed() const { return viewSize.width > 0 && viewSize.height > 0; }
    float scaleX() const { return design.width > 0 ? viewWidth() / design.width : 1.0f; }
    float scaleY() const { return design.height > 0 ? viewHeight() / design.height : 1.0f; }

    // Whether a point of the surface lies in the view (not on a bar).
    bool inView(float surfaceX, float surfaceY) const {
        return surfaceX >= viewOrigin.x && surfaceX < viewOrigin.x + viewWidth() && surfaceY >= viewOrigin.y &&
               surfaceY < viewOrigin.y + viewHeight();
    }
    // A point of the surface (x right, y down) in window units (x right, y up).
    Vec2 toUnits(float surfaceX, float surfaceY) const {
        const float sx = scaleX(), sy = scaleY();
        return {sx > 0 ? (surfaceX - viewOrigin.x) / sx : 0.0f,
                sy > 0 ? design.height - (surfaceY - viewOrigin.y) / sy : 0.0f};
    }
    // A point in window units on the surface.
    Vec2 toSurface(Vec2 units) const {
        return {viewOrigin.x + units.x * scaleX(), viewOrigin.y + (design.height - units.y) * scaleY()};
    }
};

}   // namespace eng
