/*
 * Appends draw commands and finds their mesh data again. A quad keeps its four transformed corners
 * in the command itself; a mesh is copied into pools shared by the whole list, and its command
 * holds only offsets and counts. The lookups turn these back into spans that point into the pools,
 * so appending another mesh or clearing the list can invalidate them.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <limits>

namespace eng {

void DrawList::addQuad(const Texture* texture, const Rect& localRect, const Affine& world, Color4B color, Vec2 uv0,
                       Vec2 uv1, BlendMode blend) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawCommand::Kind::Quad;
    c.texture = texture;
    c.color = color;
    c.blend = blend;
    // Corners bottom-left, bottom-right, top-right, top-left; v = 0 is the top of the image.
    c.corners[0] = {world.apply({localRect.minX(), localRect.minY()}), uv0.x, uv1.y};
    c.corners[1] = {world.apply({localRect.maxX(), localRect.minY()}), uv1.x, uv1.y};
    c.corners[2] = {world.apply({localRect.maxX(), localRect.maxY()}), uv1.x, uv0.y};
    c.corners[3] = {world.apply({localRect.minX(), localRect.maxY()}), uv0.x, uv0.y};
    // Zero b and c rule out rotation and skew, positive a and d rule out mirroring: a scale of -1
    // on one axis gives false.
    c.axisAligned = world.b == 0 && world.c == 0 && world.a > 0 && world.d > 0;
}

void DrawList::addTriangles(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const std::uint16_t> indices, Color4B color, BlendMode blend,
                            bool premultipliedAlpha) {
    // A 16-bit index reaches 65535, so 65536 vertices still pass. Every check comes before the
    // first append, so a refused mesh leaves the list unchanged.
    if (indices.empty() || indices.size() % 3 != 0 || vertices.empty() ||
        vertices.size() > std::numeric_limits<std::uint16_t>::max() + std::size_t{1}) {
        return;
    }
    for (const std::uint16_t i : indices) {
        if (i >= vertices.size()) return;
    }
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawCommand::Kind::Triangles;
    c.texture = texture;
    c.color = color;
    c.blend = blend;
    c.premultipliedAlpha = premultipliedAlpha;
    // Offsets are taken before the pools grow. After a first mesh of 4 vertices and 6 indices, the
    // next gets firstVertex 4 and firstIndex 6, and its index 0 means pool vertex 4.
    c.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    c.vertexCount = static_cast<std::uint32_t>(vertices.size());
    c.firstIndex = static_cast<std::uint32_t>(indices_.size());
    c.indexCount = static_cast<std::uint32_t>(indices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    float minX = vertices.front().pos.x, maxX = minX, minY = vertices.front().pos.y, maxY = minY;
    for (const Vertex& v : vertices) {
        minX = std::min(minX, v.pos.x);
        maxX = std::max(maxX, v.pos.x);
        minY = std::min(minY, v.pos.y);
        maxY = std::max(maxY, v.pos.y);
    }
    c.corners[0].pos = {minX, minY};
    c.corners[1].pos = {maxX, minY};
    c.corners[2].pos = {maxX, maxY};
    c.corners[3].pos = {minX, maxY};
}

std::span<const Vertex> DrawList::verticesOf(const DrawCommand& c) const {
    // Widening to size_t keeps the 32-bit sum from wrapping before the range check.
    if (c.kind != DrawCommand::Kind::Triangles || std::size_t{c.firstVertex} + c.vertexCount > vertices_.size())
        return {};
    return std::span<const Vertex>(vertices_).subspan(c.firstVertex, c.vertexCount);
}

std::span<const std::uint16_t> DrawList::indicesOf(const DrawCommand& c) const {
    if (c.kind != DrawCommand::Kind::Triangles || std::size_t{c.firstIndex} + c.indexCount > indices_.size()) return {};
    return std::span<const std::uint16_t>(indices_).subspan(c.firstIndex, c.indexCount);
}

}   // namespace eng
