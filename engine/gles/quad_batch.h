// A frame's draw list as the GPU takes it: one vertex array for the whole frame (four vertices a
// quad, in window units) and runs of quads that share a texture and a blend mode, each one draw
// call. Pure arithmetic, no GL, so the batching is tested and measured on its own.
//
// What it keeps from the desktop painter's picture: upright quads sit on whole pixels (their edge
// and size rounded, as the painter copies them); quads wholly outside the window are skipped,
// quads with no opacity too; a solid quad (no texture) is the `white` texture tinted; the round
// fade (Iris) is four black rectangles around the circle's square and the `irisMask` stretched
// over that square, snapped to whole pixels of the surface as the painter snaps them.
//
// No allocation in a steady frame: the arrays keep their capacity.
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

struct QuadRun {
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Normal;
    std::uint32_t firstQuad = 0;
    std::uint32_t quads = 0;
};

class QuadBatch {
public:
    // Builds the frame for a surface of surfaceWidth × surfaceHeight pixels showing `design`.
    void build(const DrawList& list, Size design, float surfaceWidth, float surfaceHeight, const Texture* white,
               const Texture* irisMask);

    const std::vector<GlVertex>& vertices() const { return vertices_; }
    const std::vector<QuadRun>& runs() const { return runs_; }
    std::size_t quads() const { return vertices_.size() / 4; }
    int culled() const { return culled_; }

private:
    void addQuad(const Texture* texture, BlendMode blend, const Vertex (&corners)[4], Color4B color);
    void addRect(const Texture* texture, BlendMode blend, float x0, float y0, float x1, float y1, Color4B color);
    void addIris(const DrawCommand& c, const Texture* white, const Texture* irisMask);
    // An upright quad's corners moved onto whole pixels of the surface.
    const Vertex (&snapped(const Vertex (&corners)[4], float minX, float maxX, float minY, float maxY))[4];

    Size design_;
    float surfaceWidth_ = 0, surfaceHeight_ = 0;
    std::vector<GlVertex> vertices_;
    std::vector<QuadRun> runs_;
    Vertex snapped_[4];
    int culled_ = 0;
};

}  // namespace eng::gles
