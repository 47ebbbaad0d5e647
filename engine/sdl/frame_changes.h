// Which parts of the output a frame changes, against the frame drawn before it.
//
// The frame drawn last is remembered command by command (with each texture's serial, so a picture
// freed and another made at the same address is not taken for the same). The two lists' commands
// are paired in order: the common beginning and end, then the same picture in both (a list of as
// many commands pairs place by place; triangles with their vertices and indices); a command without
// a partner came or went. Only the boxes the changed commands cover on the output, before and after
// (padded for rounding), can show other pixels: every pixel outside them is drawn by equal commands
// in the same order, so it is already there.
// A list equal to the last one changes nothing: the frame is neither drawn nor shown. When the
// boxes cover most of the output, or the output itself changed, the whole frame is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/draw_list.h"
#include "engine/exact_fit.h"

namespace eng::sdl {

// A box of output pixels, [x0, x1) × [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelBox unite(const PixelBox& o) const;
    bool operator==(const PixelBox&) const = default;
};

// The pixels a command can touch on an output of `fit` (clipped to it; empty when off it).
PixelBox outputBoxOf(const DrawCommand& c, const ExactFit& fit);

// Joins boxes whose join adds nothing to draw, then the pairs that grow least when joined until at
// most `most` remain. The boxes left may overlap: each is drawn whole, which stays correct.
std::vector<PixelBox> mergeBoxes(std::vector<PixelBox> boxes, std::size_t most);

// What SDL draws whole in one call, whatever box clips it: a copy SDL scales as it draws picks its
// source pixels afresh from the part clipped, which can land a pixel away from the whole copy's,
// so a box must hold all of it or none; a copy SDL turns is turned whole for every box it reaches,
// so the boxes it reaches are joined and it is turned once.
enum class WholeDraw { None, ScaledCopy, TurnedCopy };

// Where an upright copy is copied unscaled, on whole pixels, and from what (the picture itself, a
// copy of it at the drawn size, the scratch): such a copy puts the same pixels on the output
// wherever within a pixel its corners fall, so one that moved less than that has not changed.
struct UnscaledPlace {
    const void* from = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const UnscaledPlace&) const = default;
};

// How the painter draws a command, as far as the frame comparison needs to know.
struct HowDrawn {
    WholeDraw whole = WholeDraw::None;
    std::optional<UnscaledPlace> unscaled;
};
using HowDrawnOf = std::function<HowDrawn(const DrawCommand&)>;

class FrameChanges {
public:
    static constexpr std::size_t kMostBoxes = 16;

    struct Result {
        bool whole = false;            // draw everything
        std::vector<PixelBox> boxes;   // else: draw these (none: nothing changed)
        bool unchanged() const { return !whole && boxes.empty(); }
    };

    // Compares the list, drawn through `fit`, with the one remembered, and remembers it.
    // `howDrawnOf` says how the painter draws each command (none given: nothing is drawn whole
    // and every command is compared by its exact corners).
    Result compare(const DrawList& list, const ExactFit& fit, const HowDrawnOf& howDrawnOf = {});
    // The output no longer holds the last frame (a new surface, an expose): draw it all next time.
    void forget() { remembered_ = false; }

private:
    struct Drawn {
        DrawCommand command;
        std::uint64_t serial = 0;
        HowDrawn how;
    };
    std::vector<Drawn> last_;
    std::vector<HowDrawn> how_;   // of the list being compared (kept for its capacity)
    DrawList lastTriangles_;      // the last frame's triangles, their places in last_'s commands
    ExactFit lastFit_;
    bool remembered_ = false;
};

// The serial of a command's texture as the desktop backend made it (0 for none or a foreign one).
std::uint64_t textureSerialOf(const DrawCommand& c);

}   // namespace eng::sdl
