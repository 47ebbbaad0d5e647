// Whether a quad on the output is an upright image turned about its centre, and the rotated copy
// (SDL_RenderCopyExF) that draws it. On the software renderer a rotated copy costs about a third
// of the triangles that would draw the same pixels, so every quad that is a true rectangle on the
// output takes it; what is sheared or deformed stays with the triangles.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace eng::sdl {

inline constexpr float kTurnedRectTolerance = 0.75f;

struct TurnedRect {
    SDL_FRect dst;                           // the unturned rectangle, centred where the quad is
    double degrees = 0;                      // clockwise on the output, as SDL turns it
    SDL_RendererFlip flip = SDL_FLIP_NONE;   // a mirrored image is flipped, then turned
};

// `corners` are the image's bottom-left, bottom-right, top-right and top-left on the output
// (pixels, y down). Empty unless some turned rectangle has every corner within `tolerance` pixels
// of the quad's: a part turned inside a slightly uneven scale (the design scale is 0.97 across and
// 1 up) is drawn as the rectangle nearest to it, an error below what nearest-pixel sampling makes
// anyway, while a visibly sheared or bent quad stays with the triangles.
std::optional<TurnedRect> turnedRectOf(const SDL_FPoint (&corners)[4], float tolerance = kTurnedRectTolerance);

}   // namespace eng::sdl

namespace eng::sdl {

// An upright region of a picture laid over a parallelogram on the output (turned, scaled, mirrored
// or sheared), sampled by the painter itself: each output pixel shows the source pixel under its
// centre, or nothing when its centre lies outside the parallelogram. A pixel depends on nothing
// but its own place, so a quad drawn in several clipped boxes shows the same pixels as drawn once.
// Unlike a rotated copy, it needs no scaled copy first and makes no turned surface per call.
struct QuadSampling {
    // Source pixel coordinates at an output point (x, y): s = s0 + sx·x + sy·y, t likewise.
    double s0 = 0, sx = 0, sy = 0;
    double t0 = 0, tx = 0, ty = 0;
    SDL_Rect region{};   // the source pixels the quad shows
    SDL_Rect reach{};    // the output pixels its corners span (whole pixels, not clipped)
};

// `corners` as for turnedRectOf, `region` the source pixels from the image's left/top to its
// right/bottom. Empty when the quad is no parallelogram within `tolerance` pixels, is collapsed,
// or lies beyond the range of int.
std::optional<QuadSampling> quadSamplingOf(const SDL_FPoint (&corners)[4], const SDL_Rect& region,
                                           float tolerance = kTurnedRectTolerance);

// Writes the quad's pixels inside `box` (output pixels) to `out`, ARGB8888 rows `outPitch` bytes
// apart, its top-left pixel the box's: the source pixel, or transparent black. `source` holds
// 32-bit pixels `pitch` bytes apart, ARGB8888 or, when `opaque`, XRGB8888 (made fully opaque).
void sampleQuad(const QuadSampling& quad, const void* source, int pitch, bool opaque, const SDL_Rect& box, void* out,
                int outPitch);
// The same pixels blended straight onto `out` (see pixel_blend.h) instead of written, so that what
// lies outside the quad is left as it is: the picture sampled into a scratch and that scratch
// blended over, in one pass.
// `tint` (ARGB) as pixel_blend.h's blendPixels takes it.
void blendQuad(const QuadSampling& quad, const void* source, int pitch, bool opaque, const SDL_Rect& box, void* out,
               int outPitch, std::uint32_t tint);

}   // namespace eng::sdl
