/*
 * Sorts a frame's draw commands into vertices, indices and runs without changing their order,
 * since later pictures lie over earlier ones. build() resets the arrays, drops what cannot be
 * seen, asks the placer where each remaining texture lives and passes the command on as a quad, a
 * mesh or a round fade. All three end in the same steps: join() picks or opens the run, push()
 * adds the vertices, then the caller adds the indices and counts them. join() has to come before
 * push(), because a new run takes its start from the present length of the arrays.
 */
#include "engine/gles/quad_batch.h"

#include <algorithm>
#include <cmath>

namespace eng::gles {
namespace {
constexpr Color4B kBlack{0, 0, 0, 255};
}

void QuadBatch::build(const DrawList& list, Size design, float surfaceWidth, float surfaceHeight,
                      const Texture* whiteTexture, const Texture* irisTexture, TexturePlacer& placer) {
    // Placed (and so uploaded) only once a solid quad or a round fade needs it.
    Placed whitePlace;
    // A flag of its own, because a Placed without a texture is a possible answer too and must not
    // lead to asking again.
    bool whitePlaced = false;
    const auto white = [&]() -> const Placed& {
        if (!whitePlaced) whitePlace = placer.place(whiteTexture);
        whitePlaced = true;
        return whitePlace;
    };
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    culled_ = 0;
    design_ = design;
    surfaceWidth_ = surfaceWidth;
    surfaceHeight_ = surfaceHeight;
    for (const DrawCommand& c : list.commands()) {
        if (c.kind == DrawCommand::Kind::Iris) {
            addIris(c, white(), placer.place(irisTexture));
            continue;
        }
        // Comes after the Iris case, whose colour is not looked at, and before the culling, so
        // these commands are not counted in culled_.
        if (c.color.a == 0) continue;
        // For a mesh the corners are the box around its vertices.
        float minX = c.corners[0].pos.x, maxX = minX, minY = c.corners[0].pos.y, maxY = minY;
        for (const Vertex& v : c.corners) {
            minX = std::min(minX, v.pos.x);
            maxX = std::max(maxX, v.pos.x);
            minY = std::min(minY, v.pos.y);
            maxY = std::max(maxY, v.pos.y);
        }
        // Skipped: wholly outside the window (the game parks sprites far off), or not a number.
        if (!(maxX > 0 && minX < design.width && maxY > 0 && minY < design.height)) {
            // A box that merely touches the window's edge, such as one with maxX == 0, also lands
            // here.
            ++culled_;
            continue;
        }
        // Asked for after the culling, because placing may upload: a picture outside the window
        // costs no upload.
        const Placed texture = c.texture ? placer.place(c.texture) : white();
        if (!texture.texture) continue;   // nothing to draw it with
        if (c.kind == DrawCommand::Kind::Triangles) {
            addTriangles(list, c, texture);
        } else if (c.axisAligned) {
            addQuad(texture, c.blend, snapped(c.corners, minX, maxX, minY, maxY), c.color);
        } else {
            addQuad(texture, c.blend, c.corners, c.color);
        }
    }
}

// The result refers to snapped_, so it holds until the next call; addQuad() copies it into
// vertices_ at once.
const Vertex (&QuadBatch::snapped(const Vertex (&corners)[4], float minX, float maxX, float minY, float maxY))[4] {
    // On whole pixels of the surface, as the desktop painter copies upright pictures: the left
    // (top) edge rounded, the size rounded.
    const float sx = surfaceWidth_ / design_.width, sy = surfaceHeight_ / design_.height;
    // Rounding the size, not the right edge, keeps a moving picture equally wide. At scale 1, 10.2
    // to 20.5 gives left 10 and width round(10.3) = 10, so right is 20, where rounding the edge
    // itself would give 21.
    const float left = std::round(minX * sx), right = left + std::round((maxX - minX) * sx);
    const float top = std::round((design_.height - maxY) * sy), bottom = top + std::round((maxY - minY) * sy);
    // Back to window units, which all vertices use, with y turned upwards again.
    const float x0 = left / sx, x1 = right / sx, y1 = design_.height - top / sy, y0 = design_.height - bottom / sy;
    for (int i = 0; i < 4; ++i) {
        snapped_[i] = corners[i];
        // Each corner to its side (corners of an upright quad may differ by rounding).
        snapped_[i].pos.x = corners[i].pos.x < (minX + maxX) / 2 ? x0 : x1;
        snapped_[i].pos.y = corners[i].pos.y < (minY + maxY) / 2 ? y0 : y1;
    }
    return snapped_;
}

std::uint16_t QuadBatch::join(const Texture* texture, BlendMode blend, bool premultiplied, std::uint32_t vertexCount) {
    // Only the last run is looked at, so textures A, B, A make three runs: joining the third to
    // the first would draw it under B.
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend ||
        runs_.back().premultiplied != premultiplied || runs_.back().vertexCount + vertexCount > kMostVerticesPerRun) {
        runs_.push_back({texture, blend, premultiplied, static_cast<std::uint32_t>(vertices_.size()), 0,
                         static_cast<std::uint32_t>(indices_.size()), 0});
    }
    QuadRun& run = runs_.back();
    // Fits 16 bits: callers add at least one vertex and a run ends at 65536, so the first new
    // index is at most 65535.
    const auto first = static_cast<std::uint16_t>(run.vertexCount);
    run.vertexCount += vertexCount;
    return first;
}

void QuadBatch::push(const Placed& texture, const Vertex& v, Color4B color) {
    // Squeezes the picture's own 0..1 coordinates into its part of the texture: with u0 = 0.25 and
    // uScale = 0.0625, u = 1 becomes 0.3125.
    vertices_.push_back({v.pos.x, v.pos.y, texture.u0 + v.u * texture.uScale, texture.v0 + v.v * texture.vScale,
                         color.r, color.g, color.b, color.a});
}

void QuadBatch::addQuad(const Placed& texture, BlendMode blend, const Vertex (&corners)[4], Color4B color) {
    // build() has checked its textures already, but the fade's white and mask arrive here
    // unchecked.
    if (!texture.texture) return;
    const std::uint16_t base = join(texture.texture, blend, false, 4);
    for (const Vertex& v : corners) push(texture, v, color);
    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must go round
    // the outline in order.
    for (int offset : {0, 1, 2, 0, 2, 3}) indices_.push_back(static_cast<std::uint16_t>(base + offset));
    runs_.back().indexCount += 6;
}

void QuadBatch::addTriangles(const DrawList& list, const DrawCommand& c, const Placed& texture) {
    const auto vertices = list.verticesOf(c);
    const auto indices = list.indicesOf(c);
    // A mesh is not cut up: one with more vertices than a run can hold is left out whole.
    if (vertices.empty() || indices.empty() || vertices.size() > kMostVerticesPerRun) return;
    // The flag counts just for a mesh with its own texture in these two blends; otherwise it is
    // dropped, and the mesh can join an ordinary run.
    const bool premultiplied = c.premultipliedAlpha && c.texture &&
                               (c.blend == BlendMode::Normal || c.blend == BlendMode::Additive);
    const std::uint16_t base =
        join(texture.texture, c.blend, premultiplied, static_cast<std::uint32_t>(vertices.size()));
    for (const Vertex& v : vertices) push(texture, v, c.color);
    // The mesh counts from its own first vertex; adding base makes the index count from the run's.
    for (const std::uint16_t i : indices) indices_.push_back(static_cast<std::uint16_t>(base + i));
    runs_.back().indexCount += static_cast<std::uint32_t>(indices.size());
}

void QuadBatch::addRect(const Placed& texture, BlendMode blend, float x0, float y0, float x1, float y1, Color4B color) {
    // addIris() relies on this: a band with no width or height, or a negative one, simply
    // disappears.
    if (!(x1 > x0 && y1 > y0)) return;
    // Pixels of the surface (y down) to window units (y up).
    const float sx = surfaceWidth_ / design_.width, sy = surfaceHeight_ / design_.height;
    const float left = x0 / sx, right = x1 / sx;
    // The flip swaps the roles: y1, the lower edge on the surface, gives the bottom.
    const float bottom = design_.height - y1 / sy, top = design_.height - y0 / sy;
    const Vertex corners[4] = {
        {{left, bottom}, 0, 1}, {{right, bottom}, 1, 1}, {{right, top}, 1, 0}, {{left, top}, 0, 0}};
    addQuad(texture, blend, corners, color);
}

void QuadBatch::addIris(const DrawCommand& c, const Placed& white, const Placed& irisMask) {
    const float width = surfaceWidth_, height = surfaceHeight_;
    if (!(design_.width > 0 && design_.height > 0 && width > 0 && height > 0)) return;
    // A circle that cannot be placed (bad numbers from a transition) shows the scene uncovered.
    if (!std::isfinite(c.radius) || !std::isfinite(c.center.x) || !std::isfinite(c.center.y)) return;
    // Fully closed: the whole surface is black and no mask is needed.
    if (c.radius <= 0) {
        addRect(white, BlendMode::Normal, 0, 0, width, height, kBlack);
        return;
    }
    float farthest = 0;
    for (Vec2 corner :
         {Vec2{0, 0}, Vec2{design_.width, 0}, Vec2{0, design_.height}, Vec2{design_.width, design_.height}}) {
        const float dx = corner.x - c.center.x, dy = corner.y - c.center.y;
        farthest = std::max(farthest, dx * dx + dy * dy);
    }
    // Compared as squares, which saves the root. In an 800 × 600 window with the circle in the
    // middle, farthest is 160000 + 90000, so from radius 500 on nothing is covered.
    if (c.radius * c.radius >= farthest) return;
    // The circle's square on the surface, on whole pixels so the mask and the black around it meet.
    const float sx = width / design_.width, sy = height / design_.height;
    const float cx = c.center.x * sx, cy = (design_.height - c.center.y) * sy;
    // Two radii, because a stretched surface may scale x and y differently.
    const float rx = c.radius * sx, ry = c.radius * sy;
    const float left = std::floor(cx - rx), right = std::ceil(cx + rx);
    const float top = std::floor(cy - ry), bottom = std::ceil(cy + ry);
    // Top and bottom bands take the full width, the side bands just the height between them. With
    // the square at 300..500 by 200..400 on 800 × 600, the sides are 0..300 and 500..800, both
    // from 200 to 400. The clamps keep the bands on the surface when the circle hangs over its
    // edge.
    addRect(white, BlendMode::Normal, 0, 0, width, std::min(top, height), kBlack);
    addRect(white, BlendMode::Normal, 0, std::max(bottom, 0.0f), width, height, kBlack);
    addRect(white, BlendMode::Normal, 0, std::max(top, 0.0f), std::min(left, width), std::min(bottom, height), kBlack);
    addRect(white, BlendMode::Normal, std::max(right, 0.0f), std::max(top, 0.0f), width, std::min(bottom, height),
            kBlack);
    addRect(irisMask, BlendMode::Normal, left, top, right, bottom, {255, 255, 255, 255});
}

}   // namespace eng::gles
