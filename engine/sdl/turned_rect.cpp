#include "engine/sdl/turned_rect.h"

#include <cmath>

namespace eng::sdl {

std::optional<TurnedRect> turnedRectOf(const SDL_FPoint (&p)[4]) {
    // Along the image's width (left to right) and down its height (top to bottom).
    const double ux = p[1].x - p[0].x, uy = p[1].y - p[0].y;
    const double vx = p[0].x - p[3].x, vy = p[0].y - p[3].y;
    const double width = std::hypot(ux, uy), height = std::hypot(vx, vy);
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return std::nullopt;
    const double tolerance = 1e-3 * (width + height);
    // The fourth corner closes a parallelogram and the sides meet at a right angle.
    const double gapX = p[2].x - (p[1].x + p[3].x - p[0].x), gapY = p[2].y - (p[1].y + p[3].y - p[0].y);
    if (std::hypot(gapX, gapY) > tolerance) return std::nullopt;
    if (std::abs(ux * vx + uy * vy) > 1e-3 * width * height) return std::nullopt;

    TurnedRect r;
    // Unmirrored, "down the image" is "along it" turned a quarter clockwise (y points down).
    const bool mirrored = ux * vy - uy * vx < 0;
    r.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    r.degrees = std::atan2(mirrored ? -uy : uy, mirrored ? -ux : ux) * 180.0 / M_PI;
    const double cx = (p[0].x + p[2].x) / 2, cy = (p[0].y + p[2].y) / 2;
    r.dst = SDL_FRect{static_cast<float>(cx - width / 2), static_cast<float>(cy - height / 2), static_cast<float>(width),
                      static_cast<float>(height)};
    return r;
}

}  // namespace eng::sdl
