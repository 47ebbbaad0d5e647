// The painter's own blend of straight-alpha pixels over the output, for the copies SDL's software
// renderer spends most of a busy frame on: an ARGB8888 picture over an ARGB8888 or XRGB8888
// output. Untinted, it gives exactly the pixels SDL's own blit of that case gives (every bit, the
// alpha byte included): a source alpha of 0 leaves the pixel, 255 copies the source, and anything
// between makes each byte (s·a >> 8) + (d·(255 − a) >> 8), the alpha byte (s·255 >> 8) +
// (d·(255 − a) >> 8). SDL does that one pixel at a time; here four at once with SSE2 (always there
// on x86-64), one at a time elsewhere. Tinted, see blendTintedPixels.
#pragma once

#include <cstdint>

namespace eng::sdl {

// One pixel of `source` blended over one of the output.
std::uint32_t blendPixel(std::uint32_t output, std::uint32_t source);

// `count` pixels of `source` blended over as many of `output`, in place.
void blendPixels(std::uint32_t* output, const std::uint32_t* source, int count);

// The same `count` pixels tinted and faded by `tint` (each channel, alpha too, times tint / 255)
// and blended over an XRGB8888 output, as SDL's blit of a tinted picture does it: each channel
// s·a / 255 + (255 − a)·d / 255 with whole divisions, the unused alpha byte left 0.
void blendTintedPixels(std::uint32_t* output, const std::uint32_t* source, int count, std::uint32_t tint);
std::uint32_t blendTintedPixel(std::uint32_t output, std::uint32_t source, std::uint32_t tint);

// A tint as ARGB; kUntinted blends plainly.
inline constexpr std::uint32_t kUntinted = 0xffffffffu;
// One of the two by the tint.
void blendPixels(std::uint32_t* output, const std::uint32_t* source, int count, std::uint32_t tint);

// Whether SDL's own blit of that case gives exactly these pixels here (asked once, on every alpha
// over both output layouts): another build of SDL may blend another way, and then only SDL blends.
bool sdlBlendsLikeThis();
// The same for the tinted blend (over XRGB8888, with a few tints).
bool sdlBlendsTintedLikeThis();

}   // namespace eng::sdl
