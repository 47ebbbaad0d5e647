#include "engine/sdl/pixel_blend.h"

#include <SDL.h>

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl {

std::uint32_t blendPixel(std::uint32_t output, std::uint32_t source) {
    const std::uint32_t a = source >> 24;
    if (a == 0) return output;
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
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        if (_mm_movemask_epi8(solid) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(output + i), s);
            continue;
        }
        const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));   // a in both halves of each pixel
        const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
        auto mix = [&](__m128i s16, __m128i d16, __m128i a4) {
            const __m128i sw = _mm_or_si128(a4, alphaLanes), dw = _mm_xor_si128(a4, low);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sw), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(d16, dw), 8));
        };
        const __m128i lo = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), aLo);
        const __m128i hi = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), aHi);
        __m128i blended = _mm_packus_epi16(lo, hi);
        blended = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, solid), blended),
                               _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(solid, s)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(output + i), blended);
    }
#endif
    for (; i < count; ++i) output[i] = blendPixel(output[i], source[i]);
}

namespace {

// Whether SDL blends every alpha over a few outputs in `outputFormat` as blendPixels does.
bool sdlBlendsLikeThisOnto(Uint32 outputFormat) {
    constexpr int kWidth = 256, kHeight = 6;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* output = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, outputFormat);
    bool same = source && output && !SDL_MUSTLOCK(source) && !SDL_MUSTLOCK(output);
    std::vector<std::uint32_t> expected;
    if (same) {
        for (int y = 0; y < kHeight; ++y) {
            auto* from =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(source->pixels) + y * source->pitch);
            auto* onto =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(output->pixels) + y * output->pitch);
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                const std::uint32_t seed = (x * 2654435761u) ^ (static_cast<std::uint32_t>(y) * 40503u);
                from[x] = (x << 24) | ((seed >> 8) & 0xffffff);
                onto[x] = y == 0 ? 0xffffffffu : y == 1 ? 0 : seed;
            }
            expected.insert(expected.end(), onto, onto + kWidth);
            blendPixels(expected.data() + expected.size() - kWidth, from, kWidth);
        }
        same = SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND) == 0 &&
               SDL_BlitSurface(source, nullptr, output, nullptr) == 0;
    }
    for (int y = 0; same && y < kHeight; ++y) {
        const auto* onto = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(output->pixels) +
                                                                  y * output->pitch);
        for (int x = 0; same && x < kWidth; ++x) same = onto[x] == expected[static_cast<std::size_t>(y * kWidth + x)];
    }
    if (source) SDL_FreeSurface(source);
    if (output) SDL_FreeSurface(output);
    return same;
}

}   // namespace

bool sdlBlendsLikeThis() {
    static const bool same = sdlBlendsLikeThisOnto(SDL_PIXELFORMAT_ARGB8888) &&
                             sdlBlendsLikeThisOnto(SDL_PIXELFORMAT_RGB888);
    return same;
}

}   // namespace eng::sdl
