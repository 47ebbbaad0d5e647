#include "engine/sdl/turned_rect.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

std::optional<TurnedRect> turnedRectOf(const SDL_FPoint (&p)[4], float tolerance) {
    // Along the image's width (left to right) and down its height (top to bottom), each the mean
    // of the two opposite sides.
    const double ux = (p[1].x - p[0].x + p[2].x - p[3].x) / 2, uy = (p[1].y - p[0].y + p[2].y - p[3].y) / 2;
    const double vx = (p[0].x - p[3].x + p[1].x - p[2].x) / 2, vy = (p[0].y - p[3].y + p[1].y - p[2].y) / 2;
    const double width = std::hypot(ux, uy), height = std::hypot(vx, vy);
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return std::nullopt;

    TurnedRect r;
    // Unmirrored, "down the image" is "along it" turned a quarter clockwise (y points down).
    const bool mirrored = ux * vy - uy * vx < 0;
    r.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    const double angle = std::atan2(mirrored ? -uy : uy, mirrored ? -ux : ux);
    r.degrees = angle * 180.0 / M_PI;
    const double cx = (p[0].x + p[1].x + p[2].x + p[3].x) / 4, cy = (p[0].y + p[1].y + p[2].y + p[3].y) / 4;
    r.dst = SDL_FRect{static_cast<float>(cx - width / 2), static_cast<float>(cy - height / 2), static_cast<float>(width),
                      static_cast<float>(height)};

    // The corners of that rectangle, turned, must lie within the tolerance of the quad's own.
    const double ax = std::cos(angle), ay = std::sin(angle);   // along the width
    const double dx = -ay, dy = ax;                            // down the height
    const double hw = (mirrored ? -width : width) / 2, hh = height / 2;
    const double signs[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};   // bl, br, tr, tl
    double worst = 0;
    for (int i = 0; i < 4; ++i) {
        const double x = cx + signs[i][0] * hw * ax + signs[i][1] * hh * dx;
        const double y = cy + signs[i][0] * hw * ay + signs[i][1] * hh * dy;
        worst = std::max(worst, std::hypot(x - p[i].x, y - p[i].y));
    }
    if (!(worst <= tolerance)) return std::nullopt;
    return r;
}

}  // namespace eng::sdl
