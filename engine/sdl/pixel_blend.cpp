/*
 * Blends rows of 32-bit pixels, alpha in the top byte, over an output, plain or tinted. Each blend
 * has a scalar form that defines the result and an SSE2 loop that must give the same bytes four
 * pixels at a time. The two functions at the end run real SDL blits against these blends and tell
 * whether the bytes agree. A change to the arithmetic therefore has to be made in both forms, and
 * can change those answers.
 */
#include "engine/sdl/pixel_blend.h"

#include <SDL.h>

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl {

// Each product is shifted down by 8, not divided by 255. With a = 128, a source byte of 200 over
// 100 gives (25600 >> 8) + (12700 >> 8) = 100 + 49 = 149.
std::uint32_t blendPixel(std::uint32_t output, std::uint32_t source) {
    const std::uint32_t a = source >> 24;
    if (a == 0) return output;
    // Needed for exactness as well as speed: the shift would turn an opaque 200 into (200 * 255)
    // >> 8 = 199.
    if (a == 255) return source;
    std::uint32_t blended = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t s = (source >> shift) & 0xff, d = (output >> shift) & 0xff;
        const std::uint32_t weight = shift == 24 ? 255 : a;   // the alpha byte keeps all of the source's
        const std::uint32_t byte = ((s * weight) >> 8) + ((d * (255 - a)) >> 8);
        blended |= (byte > 255 ? 255 : byte) << shift;
    }
    return blended;
}

void blendPixels(std::uint32_t* output, const std::uint32_t* source, int count, std::uint32_t tint) {
    // The two paths are not interchangeable: the tinted one divides by 255 and leaves the alpha
    // byte 0, so an untinted row must not go through it.
    if (tint == kUntinted) blendPixels(output, source, count);
    else blendTintedPixels(output, source, count, tint);
}

void blendPixels(std::uint32_t* output, const std::uint32_t* source, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0);   // the alpha byte's weight: 255
    const __m128i low = _mm_set1_epi16(0xff);
    const __m128i full = _mm_set1_epi32(255);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(output + i));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero), solid = _mm_cmpeq_epi32(a, full);
        // Four clear pixels leave the output as it is, and four solid ones are copied, the same as
        // blendPixel's early returns.
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        if (_mm_movemask_epi8(solid) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(output + i), s);
            continue;
        }
        const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));   // a in both halves of each pixel
        // Doubling each 32-bit group puts a pixel's alpha in all four of its 16-bit lanes, two
        // pixels to a register.
        const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
        auto mix = [&](__m128i s16, __m128i d16, __m128i a4) {
            // The OR makes the alpha lane's weight 255 and leaves a in the colour lanes. The XOR
            // with 255 is 255 - a: 128 becomes 127.
            const __m128i sw = _mm_or_si128(a4, alphaLanes), dw = _mm_xor_si128(a4, low);
            // Products reach at most 255 * 255 = 65025, which fits an unsigned 16-bit lane, so the
            // shift must be the logical one.
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sw), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(d16, dw), 8));
        };
        const __m128i lo = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), aLo);
        const __m128i hi = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), aHi);
        __m128i blended = _mm_packus_epi16(lo, hi);
        // In a mixed group the clear pixels take back the output and the solid ones the source,
        // since the shifted blend would darken both.
        blended = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, solid), blended),
                               _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(solid, s)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(output + i), blended);
    }
#endif
    // Finishes what the groups of four left, 2 pixels of 10 for instance, or the whole row when
    // there is no SSE2.
    for (; i < count; ++i) output[i] = blendPixel(output[i], source[i]);
}

// Divides and truncates after every product, and that order is part of the result. Source 200 at
// alpha 255, tint 128 at alpha 153, over 100: a = 153, 200 * 128 / 255 = 100, 100 * 153 / 255 =
// 60, plus 102 * 100 / 255 = 40, makes 100. The source's share is at most a and the output's at
// most 255 - a, so no sum carries into the next channel. The alpha byte stays 0.
std::uint32_t blendTintedPixel(std::uint32_t output, std::uint32_t source, std::uint32_t tint) {
    auto channel = [](std::uint32_t p, int shift) { return (p >> shift) & 0xff; };
    const std::uint32_t a = channel(source, 24) * channel(tint, 24) / 255;
    std::uint32_t blended = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = channel(source, shift) * channel(tint, shift) / 255 * a / 255;
        blended |= (s + (255 - a) * channel(output, shift) / 255) << shift;
    }
    return blended;
}

void blendTintedPixels(std::uint32_t* output, const std::uint32_t* source, int count, std::uint32_t tint) {
    int i = 0;
#if defined(__SSE2__)
    // x / 255 exactly for every x up to 255 · 255: (x + 1 + (x >> 8)) >> 8.
    const __m128i one = _mm_set1_epi16(1);
    // The sum stays within 16 bits: the largest x, 65025, gives 65025 + 1 + 254 = 65280, and that
    // shifts down to 255.
    auto by255 = [&](__m128i x) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), zero);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);   // not the alpha byte
    auto mix = [&](__m128i s16, __m128i d16) {
        s16 = by255(_mm_mullo_epi16(s16, tint16));
        // The multiplication by the tint has already put source alpha times tint alpha / 255 in
        // lane 3 of each pixel, the same a as in blendTintedPixel.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);   // alpha in every lane
        s16 = by255(_mm_mullo_epi16(s16, a));
        return _mm_and_si128(_mm_add_epi16(s16, by255(_mm_mullo_epi16(_mm_sub_epi16(full, a), d16))), colour);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(output + i));
        const __m128i lo = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(output + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) output[i] = blendTintedPixel(output[i], source[i], tint);
}

namespace {

// Whether SDL blends every alpha over a few outputs in `outputFormat`, tinted by `tint`, as
// blendPixels does.
bool sdlBlitMatches(Uint32 outputFormat, std::uint32_t tint) {
    // One column for each alpha from 0 to 255. Row 0 blends over white, row 1 over zero, and the
    // other four over a repeatable scatter of values.
    constexpr int kWidth = 256, kHeight = 6;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* output = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, outputFormat);
    // The pixels are reached directly, so a surface that needs locking counts as no match, as does
    // one that could not be made.
    bool same = source && output && !SDL_MUSTLOCK(source) && !SDL_MUSTLOCK(output);
    std::vector<std::uint32_t> expected;
    auto row = [](SDL_Surface* s, int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    };
    if (same) {
        for (int y = 0; y < kHeight; ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                const std::uint32_t seed = (x * 2654435761u) ^ (static_cast<std::uint32_t>(y) * 40503u);
                row(source, y)[x] = (x << 24) | ((seed >> 8) & 0xffffff);
                row(output, y)[x] = y == 0 ? 0xffffffffu : y == 1 ? 0 : seed;
            }
            // The expected row starts as a copy of the output and is blended here, before the blit
            // below overwrites the output itself.
            expected.insert(expected.end(), row(output, y), row(output, y) + kWidth);
            blendPixels(expected.data() + expected.size() - kWidth, row(source, y), kWidth, tint);
        }
        same = SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND) == 0 &&
               SDL_SetSurfaceColorMod(source, (tint >> 16) & 0xff, (tint >> 8) & 0xff, tint & 0xff) == 0 &&
               SDL_SetSurfaceAlphaMod(source, tint >> 24) == 0 &&
               SDL_BlitSurface(source, nullptr, output, nullptr) == 0;
    }
    for (int y = 0; same && y < kHeight; ++y) {
        for (int x = 0; same && x < kWidth; ++x)
            same = row(output, y)[x] == expected[static_cast<std::size_t>(y * kWidth + x)];
    }
    if (source) SDL_FreeSurface(source);
    if (output) SDL_FreeSurface(output);
    return same;
}

}   // namespace

// The blits run on the first call only and the answer is kept. Both output formats have to agree
// for it to be true.
bool sdlBlendsLikeThis() {
    static const bool same = sdlBlitMatches(SDL_PIXELFORMAT_ARGB8888, kUntinted) &&
                             sdlBlitMatches(SDL_PIXELFORMAT_RGB888, kUntinted);
    return same;
}

bool sdlBlendsTintedLikeThis() {
    // A faded one, a tinted one, both, and one a step from untinted each way.
    static const bool same = [] {
        // One differing tint settles it as false. Only RGB888 outputs are tried, so the answer
        // says nothing about tinted blits onto ARGB8888.
        for (const std::uint32_t tint : {0x99ffffffu, 0xff80c0ffu, 0x20ff0000u, 0xfe010203u, 0xfffffffeu})
            if (!sdlBlitMatches(SDL_PIXELFORMAT_RGB888, tint)) return false;
        return true;
    }();
    return same;
}

}   // namespace eng::sdl
