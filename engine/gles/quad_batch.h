// A frame's draw list as the GPU takes it: one vertex array and one index array for the whole
// frame (in window units), and runs of triangles that share a texture and a blend, each one draw
// call. Pure arithmetic, no GL, so the batching is tested and measured on its own.
//
// What it keeps from the desktop painter's picture: upright quads sit on whole pixels (their edge
// and size rounded, as the painter copies them); quads and meshes wholly outside the window are
// skipped, and those with no opacity; a solid quad (no texture) is the `white` texture tinted; the
// round fade (Iris) is four black rectangles around the circle's square and the `irisMask`
// stretched over that square, snapped to whole pixels of the surface as the painter snaps them; a
// mesh whose colours are premultiplied by alpha is blended as such.
//
// Indices are 16 bits and count from their run's first vertex, so a run holds at most 65536
// vertices; a longer one is cut into several. No allocation in a steady frame: the arrays keep
// their capacity.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/draw_list.h"

namespace eng::gles {

struct GlVertex {
    float x = 0, y = 0;   // window units
    float u = 0, v = 0;   // texture coordinates, v = 0 at the top of the image
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Where a texture is drawn from: the texture that holds its pixels (itself, or a shared page) and
// the part of that texture it covers; no texture: not drawn.
struct Placed {
    const Texture* texture = nullptr;
    float u0 = 0, v0 = 0, uScale = 1, vScale = 1;
};

class TexturePlacer {
public:
    virtual ~TexturePlacer() = default;
    virtual Placed place(const Texture* texture) = 0;
};

struct QuadRun {
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Normal;
    bool premultiplied = false;   // the colours are already multiplied by alpha
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
};

class QuadBatch {
public:
    static constexpr std::uint32_t kMostVerticesPerRun = 65536;

    // Builds the frame for a surface of surfaceWidth × surfaceHeight pixels showing `design`;
    // every texture is drawn from where `placer` puts it.
    void build(const DrawList& list, Size design, float surfaceWidth, float surfaceHeight, const Texture* white,
               const Texture* irisMask, TexturePlacer& placer);

    const std::vector<GlVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint16_t>& indices() const { return indices_; }
    const std::vector<QuadRun>& runs() const { return runs_; }
    std::size_t triangles() const { return indices_.size() / 3; }
    int culled() const { return culled_; }

private:
    // The run the next `vertexCount` vertices join (a new one when the texture, the blend or the
    // room changes); returns the index of their first vertex within the run.
    std::uint16_t join(const Texture* texture, BlendMode blend, bool premultiplied, std::uint32_t vertexCount);
    void addQuad(const Placed& texture, BlendMode blend, const Vertex (&corners)[4], Color4B color);
    void addRect(const Placed& texture, BlendMode blend, float x0, float y0, float x1, float y1, Color4B color);
    void addIris(const DrawCommand& c, const Placed& white, const Placed& irisMask);
    void addTriangles(const DrawList& list, const DrawCommand& c, const Placed& texture);
    void push(const Placed& texture, const Vertex& v, Color4B color);
    // An upright quad's corners moved onto whole pixels of the surface.
    const Vertex (&snapped(const Vertex (&corners)[4], float minX, float maxX, float minY, float maxY))[4];

    Size design_;
    float surfaceWidth_ = 0, surfaceHeight_ = 0;
    std::vector<GlVertex> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<QuadRun> runs_;
    Vertex snapped_[4];
    int culled_ = 0;
};

}   // namespace eng::gles
