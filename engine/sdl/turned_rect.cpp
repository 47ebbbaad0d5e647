#include "engine/sdl/turned_rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/sdl/pixel_blend.h"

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
    r.dst = SDL_FRect{static_cast<float>(cx - width / 2), static_cast<float>(cy - height / 2),
                      static_cast<float>(width), static_cast<float>(height)};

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

}   // namespace eng::sdl

namespace eng::sdl {

std::optional<QuadSampling> quadSamplingOf(const SDL_FPoint (&p)[4], const SDL_Rect& region, float tolerance) {
    if (region.w <= 0 || region.h <= 0) return std::nullopt;
    // Along the width and down the height (means of opposite sides) about the centre.
    const double ux = (p[1].x - p[0].x + p[2].x - p[3].x) / 2, uy = (p[1].y - p[0].y + p[2].y - p[3].y) / 2;
    const double vx = (p[0].x - p[3].x + p[1].x - p[2].x) / 2, vy = (p[0].y - p[3].y + p[1].y - p[2].y) / 2;
    const double cx = (p[0].x + p[1].x + p[2].x + p[3].x) / 4, cy = (p[0].y + p[1].y + p[2].y + p[3].y) / 4;
    const double det = ux * vy - uy * vx;
    if (!std::isfinite(det) || std::abs(det) < 1e-6 || !std::isfinite(cx) || !std::isfinite(cy)) return std::nullopt;
    // The parallelogram those make must lie within the tolerance of every corner.
    const double signs[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};   // bl, br, tr, tl
    double minX = cx, maxX = cx, minY = cy, maxY = cy;
    for (int i = 0; i < 4; ++i) {
        const double x = cx + signs[i][0] * ux / 2 + signs[i][1] * vx / 2;
        const double y = cy + signs[i][0] * uy / 2 + signs[i][1] * vy / 2;
        if (!(std::hypot(x - p[i].x, y - p[i].y) <= tolerance)) return std::nullopt;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // Bounds that keep the fixed-point source coordinates of sampleQuad far inside 64 bits.
    constexpr double kFarthest = 1 << 15, kLargestStep = 1 << 12;
    if (minX < -kFarthest || minY < -kFarthest || maxX > kFarthest || maxY > kFarthest) return std::nullopt;
    if (region.x < 0 || region.y < 0 || region.x + region.w > (1 << 16) || region.y + region.h > (1 << 16))
        return std::nullopt;

    // Output point = centre + (a − ½)·u + (b − ½)·v, a and b in [0, 1) across and down the region.
    QuadSampling q;
    q.region = region;
    q.sx = region.w * vy / det;
    q.sy = -region.w * vx / det;
    q.s0 = region.x + region.w / 2.0 - q.sx * cx - q.sy * cy;
    q.tx = -region.h * uy / det;
    q.ty = region.h * ux / det;
    q.t0 = region.y + region.h / 2.0 - q.tx * cx - q.ty * cy;
    if (std::max({std::abs(q.sx), std::abs(q.sy), std::abs(q.tx), std::abs(q.ty)}) > kLargestStep) return std::nullopt;
    const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
    q.reach = SDL_Rect{x0, y0, static_cast<int>(std::ceil(maxX)) - x0, static_cast<int>(std::ceil(maxY)) - y0};
    return q;
}

namespace {

// Source coordinates are in fixed point with 32 bits of fraction. A pixel's are its row's at x = 0
// plus x steps, exact in integers, so the pixels shown are the same whichever box draws them.
constexpr double kFixedOne = 4294967296.0;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {   // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Narrows [from, to) to the x where start + step·x lies in [lo, hi), exactly.
void narrowToRange(std::int64_t start, std::int64_t step, std::int64_t lo, std::int64_t hi, std::int64_t& from,
                   std::int64_t& to) {
    if (step == 0) {
        if (start < lo || start >= hi) to = from;
        return;
    }
    std::int64_t first = 0, last = 0;   // both included
    if (step > 0) {
        first = -floorDiv(start - lo, step);   // the ceiling of (lo − start) / step
        last = floorDiv(hi - 1 - start, step);
    } else {
        first = -floorDiv(hi - 1 - start, -step);
        last = floorDiv(start - lo, -step);
    }
    from = std::min(std::max(from, first), to);
    to = std::max(from, std::min(to, last + 1));
}

// Reads a quad's source pixels along a row: `count` of them from fixed-point (s, t) on, each next
// one a step further (an opaque picture's made fully opaque).
struct SourceWalk {
    const std::uint8_t* pixels;
    int pitch;
    std::uint32_t fill;
    std::int64_t stepS, stepT;
    void read(std::int64_t& s, std::int64_t& t, std::uint32_t* into, int count) const {
        for (int i = 0; i < count; ++i, s += stepS, t += stepT) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(t >> 32) * pitch);
            into[i] = row[s >> 32] | fill;
        }
    }
};

SourceWalk walkOf(const QuadSampling& q, const void* source, int pitch, bool opaque) {
    return SourceWalk{static_cast<const std::uint8_t*>(source), pitch, opaque ? 0xff000000u : 0,
                      std::llround(q.sx * kFixedOne), std::llround(q.tx * kFixedOne)};
}

// Calls `span(line, first, end, s, t)` for each row of `box`, `line` the row of `out`: the quad
// covers its pixels [first, end), the first of them showing the source pixel at (s, t).
template <typename Span>
void forEachSpan(const QuadSampling& q, const SourceWalk& walk, const SDL_Rect& box, void* out, int outPitch,
                 Span span) {
    const std::int64_t sLo = static_cast<std::int64_t>(q.region.x) << 32, tLo = static_cast<std::int64_t>(q.region.y)
                                                                                << 32;
    const std::int64_t sHi = static_cast<std::int64_t>(q.region.x + q.region.w) << 32;
    const std::int64_t tHi = static_cast<std::int64_t>(q.region.y + q.region.h) << 32;
    for (int row = 0; row < box.h; ++row) {
        const double yc = box.y + row + 0.5;
        const std::int64_t rowS = std::llround((q.s0 + q.sy * yc + q.sx * 0.5) * kFixedOne);
        const std::int64_t rowT = std::llround((q.t0 + q.ty * yc + q.tx * 0.5) * kFixedOne);
        std::int64_t from = box.x, to = static_cast<std::int64_t>(box.x) + box.w;
        narrowToRange(rowS, walk.stepS, sLo, sHi, from, to);
        narrowToRange(rowT, walk.stepT, tLo, tHi, from, to);
        auto* line = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out) +
                                                      static_cast<std::ptrdiff_t>(row) * outPitch);
        span(line, static_cast<int>(from - box.x), static_cast<int>(to - box.x), rowS + walk.stepS * from,
             rowT + walk.stepT * from);
    }
}

}   // namespace

void sampleQuad(const QuadSampling& q, const void* source, int pitch, bool opaque, const SDL_Rect& box, void* out,
                int outPitch) {
    const SourceWalk walk = walkOf(q, source, pitch, opaque);
    forEachSpan(q, walk, box, out, outPitch,
                [&](std::uint32_t* line, int first, int end, std::int64_t s, std::int64_t t) {
                    std::fill(line, line + first, 0u);
                    walk.read(s, t, line + first, end - first);
                    std::fill(line + end, line + box.w, 0u);
                });
}

void blendQuad(const QuadSampling& q, const void* source, int pitch, bool opaque, const SDL_Rect& box, void* out,
               int outPitch, std::uint32_t tint) {
    const SourceWalk walk = walkOf(q, source, pitch, opaque);
    // The sampled pixels go through a short run on the stack, then are blended over together.
    constexpr int kRun = 64;
    std::uint32_t run[kRun];
    forEachSpan(q, walk, box, out, outPitch,
                [&](std::uint32_t* line, int first, int end, std::int64_t s, std::int64_t t) {
                    for (int at = first; at < end; at += kRun) {
                        const int n = std::min(kRun, end - at);
                        walk.read(s, t, run, n);
                        blendPixels(line + at, run, n, tint);
                    }
                });
}

}   // namespace eng::sdl
