#include "engine/sdl/alpha_runs.h"

#include <algorithm>
#include <cstring>

#include "engine/sdl/pixel_blend.h"

namespace eng::sdl {
namespace {

// Clear or solid runs shorter than this are blended with their neighbours.
constexpr int kShortestRun = 16;

}   // namespace

AlphaRuns::AlphaRuns(const void* pixels, int pitch, int width, int height) : width_(std::max(width, 0)) {
    rowFirst_.reserve(static_cast<std::size_t>(std::max(height, 0)) + 1);
    std::vector<Run> row;
    int left = width_, right = 0, top = height, bottom = 0;
    for (int y = 0; y < height; ++y) {
        rowFirst_.push_back(static_cast<int>(runs_.size()));
        const auto* line = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                                  static_cast<std::ptrdiff_t>(y) * pitch);
        row.clear();
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t a = line[x] >> 24;
            const Kind kind = a == 0 ? Kind::Clear : a == 255 ? Kind::Solid : Kind::Mixed;
            if (row.empty() || row.back().kind != kind) row.push_back(Run{x, kind});
        }
        for (const Run& run : row) {
            if (run.kind == Kind::Clear) continue;
            left = std::min(left, run.start);
            top = std::min(top, y);
            bottom = y + 1;
        }
        for (std::size_t i = row.size(); i-- > 0;) {
            if (row[i].kind == Kind::Clear) continue;
            right = std::max(right, i + 1 < row.size() ? row[i + 1].start : width_);
            break;
        }
        // Short clear and solid runs join the blended ones beside them.
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int end = i + 1 < row.size() ? row[i + 1].start : width_;
            Run run = row[i];
            if (end - run.start < kShortestRun) run.kind = Kind::Mixed;
            if (runs_.size() > static_cast<std::size_t>(rowFirst_.back()) && runs_.back().kind == run.kind) continue;
            runs_.push_back(run);
        }
    }
    rowFirst_.push_back(static_cast<int>(runs_.size()));
    if (left < right && top < bottom) visible_ = Box{left, top, right - left, bottom - top};
}

bool AlphaRuns::solid(int y, int x0, int x1) const {
    if (y < 0 || y >= height() || x0 < 0 || x1 > width_ || x0 >= x1) return false;
    const auto first = runs_.begin() + rowFirst_[static_cast<std::size_t>(y)];
    const auto last = runs_.begin() + rowFirst_[static_cast<std::size_t>(y) + 1];
    auto run = std::upper_bound(first, last, x0, [](int column, const Run& r) { return column < r.start; });
    if (run == first) return false;
    --run;
    const int end = run + 1 != last ? (run + 1)->start : width_;
    return run->kind == Kind::Solid && end >= x1;
}

void AlphaRuns::blendRow(const std::uint32_t* row, int y, int x, int count, std::uint32_t* out,
                         std::uint32_t tint) const {
    const auto first = runs_.begin() + rowFirst_[static_cast<std::size_t>(y)];
    const auto last = runs_.begin() + rowFirst_[static_cast<std::size_t>(y) + 1];
    // The run holding column x: the last that starts at or before it.
    auto run = std::upper_bound(first, last, x, [](int column, const Run& r) { return column < r.start; });
    if (run != first) --run;
    const int end = x + count;
    for (; run != last && run->start < end; ++run) {
        const int from = std::max(run->start, x);
        const int to = std::min(run + 1 != last ? (run + 1)->start : width_, end);
        if (to <= from) continue;
        switch (run->kind) {
            case Kind::Clear: break;
            case Kind::Solid:
                if (tint == kUntinted) {
                    std::memcpy(out + (from - x), row + from, static_cast<std::size_t>(to - from) * 4);
                    break;
                }
                [[fallthrough]];
            case Kind::Mixed: blendPixels(out + (from - x), row + from, to - from, tint); break;
        }
    }
}

}   // namespace eng::sdl
