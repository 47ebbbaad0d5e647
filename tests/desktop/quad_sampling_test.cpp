// The painter's own sampling of turned pictures: which source pixel each output pixel shows for
// upright, turned, mirrored, scaled and atlas-region quads; the same pixels whichever boxes draw
// them; and the quads it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/sdl/turned_rect.h"

namespace {

using eng::sdl::quadSamplingOf;
using eng::sdl::sampleQuad;

// A 6 × 5 source whose every pixel is its own opaque value.
struct Source {
    // The sides differ, so a mix-up of width and height shows, and the source is larger than the 4
    // × 3 regions most cases use, so a read past a region's edge fetches a wrong value.
    static constexpr int kWidth = 6, kHeight = 5;
    std::vector<std::uint32_t> pixels;
    Source() {
        for (int y = 0; y < kHeight; ++y) {
            // x + 1 stays below 16, so rows never share a value: (2, 1) gives 16 + 2 + 1 = 19, or
            // 0xff000013. No pixel is 0, which the tests take to mean "nothing shown".
            for (int x = 0; x < kWidth; ++x) pixels.push_back(0xff000000u | static_cast<std::uint32_t>(y * 16 + x + 1));
        }
    }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
};

// An output area of 40 × 40 pixels, sampled box by box.
std::vector<std::uint32_t> sampled(const eng::sdl::QuadSampling& q, const Source& source,
                                   const std::vector<SDL_Rect>& boxes) {
    // A pixel that no box covers keeps this filler, which is neither 0 nor a source value, so a
    // gap between boxes fails the comparison.
    std::vector<std::uint32_t> out(40 * 40, 0xdeadbeef);
    for (const SDL_Rect& box : boxes) {
        std::vector<std::uint32_t> part(static_cast<std::size_t>(box.w * box.h));
        // Pitches are in bytes, 4 to a pixel. The box is in output coordinates, while part begins
        // at the box's own top left corner.
        sampleQuad(q, source.pixels.data(), Source::kWidth * 4, false, box, part.data(), box.w * 4);
        for (int y = 0; y < box.h; ++y) {
            for (int x = 0; x < box.w; ++x) {
                // Moves a box pixel to its output place; a box must lie inside the 40 × 40 area or
                // this index leaves its row or the vector.
                out[static_cast<std::size_t>((box.y + y) * 40 + box.x + x)] =
                    part[static_cast<std::size_t>(y * box.w + x)];
            }
        }
    }
    return out;
}

TEST(QuadSampling, EachOutputPixelShowsTheSourcePixelUnderItsCentre) {
    const Source source;
    struct Case {
        const char* what;
        SDL_FPoint corners[4];   // bl, br, tr, tl on the output, y down
        SDL_Rect region;
        // The source pixel output pixel (x, y) shows; false where it shows nothing.
        std::function<bool(int x, int y, int& sx, int& sy)> expected;
    };
    const std::vector<Case> cases{
        {"upright",
         {{10, 23}, {14, 23}, {14, 20}, {10, 20}},
         {0, 0, 4, 3},
         [](int x, int y, int& sx, int& sy) {
             sx = x - 10, sy = y - 20;
             return x >= 10 && x < 14 && y >= 20 && y < 23;
         }},
        {"a quarter clockwise",
         {{10, 20}, {10, 24}, {13, 24}, {13, 20}},
         {0, 0, 4, 3},
         [](int x, int y, int& sx, int& sy) {
             // The source's x runs from bl to br, here down the output. Its y runs from tl at x =
             // 13 to bl at x = 10, so column 12 shows row 0 and column 10 shows row 2.
             sx = y - 20, sy = 12 - x;
             return x >= 10 && x < 13 && y >= 20 && y < 24;
         }},
        {"mirrored",
         {{14, 23}, {10, 23}, {10, 20}, {14, 20}},
         {0, 0, 4, 3},
         [](int x, int y, int& sx, int& sy) {
             // bl and br have changed sides, so column 13 shows source column 0 and column 10
             // shows column 3.
             sx = 13 - x, sy = y - 20;
             return x >= 10 && x < 14 && y >= 20 && y < 23;
         }},
        {"twice the size",
         {{10, 26}, {18, 26}, {18, 20}, {10, 20}},
         {0, 0, 4, 3},
         [](int x, int y, int& sx, int& sy) {
             sx = (x - 10) / 2, sy = (y - 20) / 2;
             return x >= 10 && x < 18 && y >= 20 && y < 26;
         }},
        {"a region of an atlas page",
         {{10, 23}, {14, 23}, {14, 20}, {10, 20}},
         {1, 2, 4, 3},
         [](int x, int y, int& sx, int& sy) {
             // The region's origin is added after the quad's is taken off: the last pixel (13, 22)
             // shows (4, 4), in the source's bottom row.
             sx = x - 10 + 1, sy = y - 20 + 2;
             return x >= 10 && x < 14 && y >= 20 && y < 23;
         }},
        {"half a pixel off the grid",
         {{10.5f, 23.5f}, {14.5f, 23.5f}, {14.5f, 20.5f}, {10.5f, 20.5f}},
         {0, 0, 4, 3},
         [](int x, int y, int& sx, int& sy) {   // pixel centres fall on the source's edges: left and top win
             // The centre of column 10 is 10.5, exactly on the left edge, and counts as inside;
             // column 14's centre, 14.5, is on the right edge and does not.
             sx = x - 10, sy = y - 20;
             return x >= 10 && x < 14 && y >= 20 && y < 23;
         }},
    };
    for (const Case& c : cases) {
        const auto q = quadSamplingOf(c.corners, c.region);
        ASSERT_TRUE(q) << c.what;
        const auto out = sampled(*q, source, {{0, 0, 40, 40}});
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                int sx = 0, sy = 0;
                // The call fills sx and sy before at() reads them. Outside the quad they may be
                // out of range, so the source is read only when the call returns true.
                const std::uint32_t want = c.expected(x, y, sx, sy) ? source.at(sx, sy) : 0u;
                ASSERT_EQ(out[static_cast<std::size_t>(y * 40 + x)], want) << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST(QuadSampling, APictureDrawnInPiecesShowsThePixelsItShowsDrawnWhole) {
    const Source source;
    // Turned 33 degrees and stretched: edges cross pixels at every fraction.
    const SDL_FPoint corners[4] = {{11.3f, 30.1f}, {27.9f, 19.3f}, {21.4f, 9.3f}, {4.8f, 20.1f}};
    const auto q = quadSamplingOf(corners, {0, 0, 6, 5});
    ASSERT_TRUE(q);
    // The reach starts at the whole pixel holding the smallest corner values: 4.8 gives 4 and,
    // below, 9.3 gives 9.
    EXPECT_EQ(q->reach.x, 4);
    EXPECT_EQ(q->reach.y, 9);
    const auto whole = sampled(*q, source, {{0, 0, 40, 40}});
    // The four boxes tile the area without overlap (520 + 459 + 207 + 414 = 1600 pixels), and
    // their seams at x = 13, x = 22 and y = 17 cut through the quad.
    const auto pieces = sampled(*q, source, {{0, 0, 13, 40}, {13, 0, 27, 17}, {13, 17, 9, 23}, {22, 17, 18, 23}});
    EXPECT_EQ(whole, pieces);
    int shown = 0;
    for (std::uint32_t p : whole) shown += p != 0;
    // The sides (16.6, -10.8) and (-6.5, -10) span 166 + 70.2 = 236.2 pixels. The count may differ
    // a little because edge pixels are shown whole or not at all.
    EXPECT_NEAR(shown, 236.2, 12) << "about the quad's area";
}

TEST(QuadSampling, OpaquePicturesGetFullAlphaAndWhatIsNoParallelogramIsRefused) {
    Source source;
    for (std::uint32_t& p : source.pixels) p &= 0x00ffffff;   // an XRGB picture's spare byte
    const SDL_FPoint upright[4] = {{0, 3}, {4, 3}, {4, 0}, {0, 0}};
    const auto q = quadSamplingOf(upright, {0, 0, 4, 3});
    ASSERT_TRUE(q);
    std::uint32_t out[12];
    sampleQuad(*q, source.pixels.data(), Source::kWidth * 4, true, {0, 0, 4, 3}, out, 16);
    // Index 5 is column 1 of row 1 in a picture 4 wide. The stored value is 0x00000012, so the
    // full alpha can only come from the opaque flag.
    EXPECT_EQ(out[5], 0xff000000u | source.at(1, 1));

    // In a parallelogram bl + tr equals br + tl. Here the sums are (8, 3) and (4, 3), and that gap
    // of 4 shared among four corners is the 1 pixel each.
    const SDL_FPoint bent[4] = {{0, 3}, {4, 3}, {8, 0}, {0, 0}};   // a corner 1 pixel off the nearest
    const SDL_FPoint collapsed[4] = {{0, 3}, {4, 3}, {4, 3}, {0, 3}};
    // This is a proper square, so only its size can get it refused.
    const SDL_FPoint huge[4] = {{0, 1e6f}, {1e6f, 1e6f}, {1e6f, 0}, {0, 0}};
    EXPECT_FALSE(quadSamplingOf(bent, {0, 0, 4, 3}));
    EXPECT_FALSE(quadSamplingOf(collapsed, {0, 0, 4, 3}));
    EXPECT_FALSE(quadSamplingOf(huge, {0, 0, 4, 3})) << "beyond what fixed point holds";
    EXPECT_FALSE(quadSamplingOf(upright, {0, 0, 0, 3})) << "an empty region";
}

}   // namespace
