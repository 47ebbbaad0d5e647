// The measure two pictures of one screen are held to, the GL ES renderer's against the desktop
// painter's. A pixel's distance is the largest difference in any channel to the nearest of the
// other picture's pixels at the same place or one pixel beside it (the two rasterisers may round
// an edge to neighbouring pixels), taken both ways. The pictures match when at least 99 % of the
// pixels are within 8 levels, and no 32 × 32 tile has more than 5 % of its pixels more than 32
// levels off. The first holds the whole picture; the second catches what is small but really
// different: a bubble moved, a label missing, a part drawn with another blend mode.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace glestest {

struct Rgba {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;   // RGBA, rows from the top
};

struct Comparison {
    double within = 0;      // share of pixels within kNear levels in every channel
    double worstTile = 0;   // the largest share of far-off pixels in one tile
    int worstTileX = 0, worstTileY = 0;
    bool sameSize = false;

    static constexpr int kNear = 8;
    static constexpr int kFar = 32;
    static constexpr int kTile = 32;
    static constexpr double kWithinNeeded = 0.99;
    static constexpr double kTileAllowed = 0.05;

    bool matches() const { return sameSize && within >= kWithinNeeded && worstTile <= kTileAllowed; }
    std::string describe() const {
        return "within " + std::to_string(within * 100) + " % (needs " + std::to_string(kWithinNeeded * 100) +
               " %), worst tile at (" + std::to_string(worstTileX) + ", " + std::to_string(worstTileY) + ") " +
               std::to_string(worstTile * 100) + " % far off (allows " + std::to_string(kTileAllowed * 100) + " %)";
    }
};

inline int channelDistance(const std::uint8_t* a, const std::uint8_t* b) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int{a[c]} - int{b[c]}));
    return d;
}

// The distance from a's pixel (x, y) to the nearest of b's pixels around (x, y).
inline int nearestDistance(const Rgba& a, const Rgba& b, int x, int y) {
    const std::uint8_t* p = &a.pixels[(static_cast<std::size_t>(y) * a.width + x) * 4];
    int best = 256;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int bx = x + dx, by = y + dy;
            if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
            best = std::min(best, channelDistance(p, &b.pixels[(static_cast<std::size_t>(by) * b.width + bx) * 4]));
        }
    }
    return best;
}

// Compares the pictures and fills `difference` (same size) with each pixel's difference, scaled
// up so that small ones show.
inline Comparison compare(const Rgba& a, const Rgba& b, Rgba* difference = nullptr) {
    Comparison result;
    result.sameSize = a.width == b.width && a.height == b.height && a.width > 0 && a.height > 0;
    if (!result.sameSize) return result;
    const int tilesX = (a.width + Comparison::kTile - 1) / Comparison::kTile;
    const int tilesY = (a.height + Comparison::kTile - 1) / Comparison::kTile;
    std::vector<int> far(static_cast<std::size_t>(tilesX) * tilesY, 0), count(far.size(), 0);
    if (difference) {
        difference->width = a.width;
        difference->height = a.height;
        difference->pixels.assign(a.pixels.size(), 255);
    }
    long near = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
            const int d = std::max(nearestDistance(a, b, x, y), nearestDistance(b, a, x, y));
            if (d <= Comparison::kNear) ++near;
            const std::size_t tile = static_cast<std::size_t>(y / Comparison::kTile) * tilesX + x / Comparison::kTile;
            ++count[tile];
            if (d > Comparison::kFar) ++far[tile];
            if (difference) {
                const auto shown = static_cast<std::uint8_t>(std::min(255, d * 4));
                difference->pixels[i] = shown;
                difference->pixels[i + 1] = d > Comparison::kFar ? 0 : shown;
                difference->pixels[i + 2] = d > Comparison::kFar ? 0 : shown;
            }
        }
    }
    result.within = static_cast<double>(near) / (static_cast<double>(a.width) * a.height);
    for (std::size_t t = 0; t < far.size(); ++t) {
        const double share = static_cast<double>(far[t]) / count[t];
        if (share > result.worstTile) {
            result.worstTile = share;
            result.worstTileX = static_cast<int>(t % tilesX) * Comparison::kTile;
            result.worstTileY = static_cast<int>(t / tilesX) * Comparison::kTile;
        }
    }
    return result;
}

}   // namespace glestest
