// What a frame draws, as data. The engine walks the running scene (and, during a transition,
// both scenes) and appends commands in drawing order; a backend turns the list into pixels. The
// headless backend only counts it. Coordinates are window units (the design window), origin at
// the bottom left, y up; the backend maps them to pixels with the exact fit.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {

// An image the backend can draw. Backends derive from it to keep their own handle. Its size is
// always the real size of the picture (or of the rendered text), in every backend, so that hit
// tests agree between a headless run and the window.
class Texture {
public:
    virtual ~Texture() = default;
    std::string key;   // the file path, or a text key for rendered labels
    int width = 0;
    int height = 0;
    bool opaque = false;   // every pixel fully opaque: a backend may draw it without blending
};
using TexturePtr = std::shared_ptr<Texture>;

// A texture's size in pixels; zero for none (an empty sprite or label).
inline Size textureSize(const TexturePtr& t) {
    return t ? Size{static_cast<float>(t->width), static_cast<float>(t->height)} : Size{};
}

enum class BlendMode : std::uint8_t { Normal, Additive, Multiply, Screen };

struct Vertex {
    Vec2 pos;      // window units
    float u = 0;   // texture coordinates 0..1, v = 0 at the top of the image
    float v = 0;
};

struct DrawCommand {
    enum class Kind : std::uint8_t {
        Quad,        // a textured (or, with no texture, solid) tinted quad
        Iris,        // paint black everything outside the circle (center, radius)
        Triangles,   // textured tinted triangles (a mesh): vertices and indices held by the list
    };
    Kind kind = Kind::Quad;
    const Texture* texture = nullptr;   // null: a solid quad of `color`
    // Quad: bottom-left, bottom-right, top-right, top-left of the image. Triangles: the same
    // corners of the box around every vertex (texture coordinates 0), for culling and redraw boxes.
    Vertex corners[4];
    Color4B color;   // tint and opacity, already cascaded
    BlendMode blend = BlendMode::Normal;
    bool axisAligned = false;   // corners form an unrotated rectangle: a plain copy suffices
    Vec2 center;                // Iris only
    float radius = 0;           // Iris only
    // Triangles only: where the command's vertices and indices start in the list's pools and how
    // many there are; every index counts from the command's first vertex.
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    // Triangles only: the texture's colours are already multiplied by its alpha (so is `color`):
    // blend with (ONE, ONE_MINUS_SRC_ALPHA), additive with (ONE, ONE).
    bool premultipliedAlpha = false;
};

class DrawList {
public:
    void clear() {
        commands_.clear();
        vertices_.clear();
        indices_.clear();
    }
    void add(const DrawCommand& c) { commands_.push_back(c); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::size_t size() const { return commands_.size(); }

    // Appends a quad for an image rectangle `localRect` of `texture` (texture sub-rectangle given
    // by uv0 top-left and uv1 bottom-right) mapped through `world`.
    void addQuad(const Texture* texture, const Rect& localRect, const Affine& world, Color4B color, Vec2 uv0 = {0, 0},
                 Vec2 uv1 = {1, 1}, BlendMode blend = BlendMode::Normal);

    // Appends textured triangles: each three `indices` (into `vertices`, 0 .. size - 1) are one
    // triangle. Nothing is added for no triangles, an index count that is not a multiple of three,
    // an index past the vertices or more vertices than an index can name.
    void addTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const std::uint16_t> indices,
                      Color4B color, BlendMode blend = BlendMode::Normal, bool premultipliedAlpha = false);
    // A Triangles command's vertices and indices (empty for any other command).
    std::span<const Vertex> verticesOf(const DrawCommand& c) const;
    std::span<const std::uint16_t> indicesOf(const DrawCommand& c) const;
    std::size_t triangleCount() const { return indices_.size() / 3; }

private:
    // Each keeps its capacity across frames: no steady-state allocation.
    std::vector<DrawCommand> commands_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
};

}   // namespace eng
