/*
 * Keeps one constant row per object count and serves both public functions through a single
 * range-checked lookup. The positions are handed out as a view into the table, not a copy; the
 * table lives as long as the program, so the view stays valid.
 */
#include "learn/count_layout.h"

#include <array>
#include <cstddef>
#include <string>

#include "engine/log.h"

namespace learn {

namespace {

struct CountLayout {
    float growth;
    std::array<eng::Vec2, kMaxCountObjects> positions;
};

// Row n − 1: the growth factor and the positions of objects 1 … n (the rest unused).
constexpr std::array<CountLayout, kMaxCountObjects> kLayouts{{
    {0.6f, {{{529, 329}}}},
    {0.6f, {{{557, 279}, {409, 207}}}},
    {0.55f, {{{521, 334}, {386, 275}, {508, 190}}}},
    {0.5f, {{{534, 409}, {416, 350}, {530, 278}, {409, 217}}}},
    {0.45f, {{{525, 461}, {421, 400}, {531, 342}, {428, 276}, {534, 222}}}},
    {0.4f, {{{493, 494}, {491, 385}, {601, 387}, {379, 382}, {442, 281}, {553, 283}}}},
    {0.4f, {{{478, 496}, {480, 391}, {367, 390}, {591, 391}, {429, 285}, {541, 283}, {490, 178}}}},
    {0.4f, {{{493, 494}, {498, 387}, {387, 385}, {610, 388}, {444, 280}, {559, 279}, {389, 180}, {615, 172}}}},
    {0.4f,
     {{{483, 495}, {488, 389}, {377, 387}, {599, 385}, {437, 278}, {549, 279}, {370, 185}, {491, 175}, {606, 175}}}},
    {0.4f,
     {{{487, 495},
       {490, 390},
       {378, 389},
       {601, 388},
       {493, 282},
       {384, 281},
       {605, 279},
       {498, 175},
       {386, 173},
       {609, 172}}}},
}};

// The check comes before the index is formed, so n = 0 never wraps to a huge row number. Each call
// logs for itself: asking for both positions and growth with a bad n gives two lines.
const CountLayout* layoutFor(int n) {
    if (n >= 1 && n <= kMaxCountObjects) return &kLayouts[static_cast<std::size_t>(n - 1)];
    eng::logLine("main", "no count layout for " + std::to_string(n) + " objects");
    return nullptr;
}

}   // namespace

std::span<const eng::Vec2> countObjectPositions(int n) {
    const CountLayout* layout = layoutFor(n);
    if (layout == nullptr) return {};
    // The view is cut to n: for n = 3 it covers the three points of row 2 and leaves out the seven
    // unused slots.
    return std::span<const eng::Vec2>(layout->positions.data(), static_cast<std::size_t>(n));
}

float countObjectGrowth(int n) {
    const CountLayout* layout = layoutFor(n);
    return layout != nullptr ? layout->growth : 0.0f;
}

}   // namespace learn
