// Where each row of a picture is clear (alpha 0), solid (alpha 255) or in between, as runs: a
// picture blended through them is not read where it is clear and what lies below is not read
// where it is solid, which is most of a layer of scenery. The pixels are those of blending every
// one (pixel_blend.h). Runs of clear or solid pixels too short to pay for their own step count as
// in between.
#pragma once

#include <cstdint>
#include <vector>

namespace eng::sdl {

class AlphaRuns {
public:
    // Reads the picture: ARGB8888 rows `pitch` bytes apart.
    AlphaRuns(const void* pixels, int pitch, int width, int height);

    // Blends `count` pixels of row `y` of the picture (`row`), from column `x` on, over `out`,
    // tinted by `tint` as pixel_blend.h's blendPixels takes it.
    void blendRow(const std::uint32_t* row, int y, int x, int count, std::uint32_t* out, std::uint32_t tint) const;

    // Whether row `y`'s pixels [x0, x1) are all solid.
    bool solid(int y, int x0, int x1) const;

    // The smallest rectangle holding every pixel that is not clear (x, y, width, height; all zero
    // for a picture wholly clear).
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Box visible() const { return visible_; }
    int width() const { return width_; }
    int height() const { return static_cast<int>(rowFirst_.size()) - 1; }

private:
    enum class Kind : std::uint8_t { Clear, Solid, Mixed };
    struct Run {
        int start;
        Kind kind;
    };
    std::vector<Run> runs_;       // every row's, one row after the other
    std::vector<int> rowFirst_;   // where each row's runs begin in runs_, and where the last ends
    int width_ = 0;
    Box visible_;
};

}   // namespace eng::sdl
