#include "engine/gles/quad_batch.h"

#include <algorithm>
#include <cmath>

namespace eng::gles {
namespace {
constexpr Color4B kBlack{0, 0, 0, 255};
}

void QuadBatch::build(const DrawList& list, Size design, float surfaceWidth, float surfaceHeight,
                      const Texture* white, const Texture* irisMask) {
    vertices_.clear();
    runs_.clear();
    culled_ = 0;
    design_ = design;
    surfaceWidth_ = surfaceWidth;
    surfaceHeight_ = surfaceHeight;
    for (const DrawCommand& c : list.commands()) {
        if (c.kind == DrawCommand::Kind::Iris) {
            addIris(c, white, irisMask);
            continue;
        }
        if (c.color.a == 0) continue;
        float minX = c.corners[0].pos.x, maxX = minX, minY = c.corners[0].pos.y, maxY = minY;
        for (const Vertex& v : c.corners) {
            minX = std::min(minX, v.pos.x);
            maxX = std::max(maxX, v.pos.x);
            minY = std::min(minY, v.pos.y);
            maxY = std::max(maxY, v.pos.y);
        }
        // Skipped: wholly outside the window (the game parks sprites far off), or not a number.
        if (!(maxX > 0 && minX < design.width && maxY > 0 && minY < design.height)) {
            ++culled_;
            continue;
        }
        if (c.axisAligned) {
            addQuad(c.texture ? c.texture : white, c.blend, snapped(c.corners, minX, maxX, minY, maxY), c.color);
        } else {
            addQuad(c.texture ? c.texture : white, c.blend, c.corners, c.color);
        }
    }
}

const Vertex (&QuadBatch::snapped(const Vertex (&corners)[4], float minX, float maxX, float minY, float maxY))[4] {
    // On whole pixels of the surface, as the desktop painter copies upright pictures: the left
    // (top) edge rounded, the size rounded.
    const float sx = surfaceWidth_ / design_.width, sy = surfaceHeight_ / design_.height;
    const float left = std::round(minX * sx), right = left + std::round((maxX - minX) * sx);
    const float top = std::round((design_.height - maxY) * sy), bottom = top + std::round((maxY - minY) * sy);
    const float x0 = left / sx, x1 = right / sx, y1 = design_.height - top / sy, y0 = design_.height - bottom / sy;
    for (int i = 0; i < 4; ++i) {
        snapped_[i] = corners[i];
        // Each corner to its side (corners of an upright quad may differ by rounding).
        snapped_[i].pos.x = corners[i].pos.x < (minX + maxX) / 2 ? x0 : x1;
        snapped_[i].pos.y = corners[i].pos.y < (minY + maxY) / 2 ? y0 : y1;
    }
    return snapped_;
}

void QuadBatch::addQuad(const Texture* texture, BlendMode blend, const Vertex (&corners)[4], Color4B color) {
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend) {
        runs_.push_back({texture, blend, static_cast<std::uint32_t>(vertices_.size() / 4), 0});
    }
    ++runs_.back().quads;
    for (const Vertex& v : corners) vertices_.push_back({v.pos.x, v.pos.y, v.u, v.v, color.r, color.g, color.b, color.a});
}

void QuadBatch::addRect(const Texture* texture, BlendMode blend, float x0, float y0, float x1, float y1, Color4B color) {
    if (!(x1 > x0 && y1 > y0)) return;
    // Pixels of the surface (y down) to window units (y up).
    const float sx = surfaceWidth_ / design_.width, sy = surfaceHeight_ / design_.height;
    const float left = x0 / sx, right = x1 / sx;
    const float bottom = design_.height - y1 / sy, top = design_.height - y0 / sy;
    const Vertex corners[4] = {{{left, bottom}, 0, 1}, {{right, bottom}, 1, 1}, {{right, top}, 1, 0}, {{left, top}, 0, 0}};
    addQuad(texture, blend, corners, color);
}

void QuadBatch::addIris(const DrawCommand& c, const Texture* white, const Texture* irisMask) {
    const float width = surfaceWidth_, height = surfaceHeight_;
    if (!(design_.width > 0 && design_.height > 0 && width > 0 && height > 0)) return;
    // A circle that cannot be placed (bad numbers from a transition) shows the scene uncovered.
    if (!std::isfinite(c.radius) || !std::isfinite(c.center.x) || !std::isfinite(c.center.y)) return;
    if (c.radius <= 0) {
        addRect(white, BlendMode::Normal, 0, 0, width, height, kBlack);
        return;
    }
    float farthest = 0;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{design_.width, 0}, Vec2{0, design_.height}, Vec2{design_.width, design_.height}}) {
        const float dx = corner.x - c.center.x, dy = corner.y - c.center.y;
        farthest = std::max(farthest, dx * dx + dy * dy);
    }
    if (c.radius * c.radius >= farthest) return;
    // The circle's square on the surface, on whole pixels so the mask and the black around it meet.
    const float sx = width / design_.width, sy = height / design_.height;
    const float cx = c.center.x * sx, cy = (design_.height - c.center.y) * sy;
    const float rx = c.radius * sx, ry = c.radius * sy;
    const float left = std::floor(cx - rx), right = std::ceil(cx + rx);
    const float top = std::floor(cy - ry), bottom = std::ceil(cy + ry);
    addRect(white, BlendMode::Normal, 0, 0, width, std::min(top, height), kBlack);
    addRect(white, BlendMode::Normal, 0, std::max(bottom, 0.0f), width, height, kBlack);
    addRect(white, BlendMode::Normal, 0, std::max(top, 0.0f), std::min(left, width), std::min(bottom, height), kBlack);
    addRect(white, BlendMode::Normal, std::max(right, 0.0f), std::max(top, 0.0f), width, std::min(bottom, height), kBlack);
    if (irisMask) addRect(irisMask, BlendMode::Normal, left, top, right, bottom, {255, 255, 255, 255});
}

}  // namespace eng::gles
