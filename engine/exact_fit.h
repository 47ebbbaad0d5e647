// The exact fit between the design window (window units, origin bottom left, y up) and a real
// surface (pixels or screen points, origin top left, y down): each axis is stretched on its own,
// so the whole design window always fills the whole surface. Used both ways: to draw (units →
// pixels of the renderer's output) and to read input (screen points → units).
#pragma once

#include "engine/geometry.h"

namespace eng {

struct ExactFit {
    Size design;               // the application's design window
    float surfaceWidth = 0;    // 0 until the surface is known
    float surfaceHeight = 0;

    float scaleX() const { return design.width > 0 ? surfaceWidth / design.width : 1.0f; }
    float scaleY() const { return design.height > 0 ? surfaceHeight / design.height : 1.0f; }

    // A point of the surface (x right, y down) in window units (x right, y up).
    Vec2 toUnits(float surfaceX, float surfaceY) const {
        const float sx = scaleX(), sy = scaleY();
        return {sx > 0 ? surfaceX / sx : 0.0f, sy > 0 ? design.height - surfaceY / sy : 0.0f};
    }
    // A point in window units on the surface.
    Vec2 toSurface(Vec2 units) const { return {units.x * scaleX(), (design.height - units.y) * scaleY()}; }
};

}  // namespace eng
