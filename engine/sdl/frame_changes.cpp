#include "engine/sdl/frame_changes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/sdl/sdl_texture.h"

namespace eng::sdl {
namespace {

// Rounding of copies, rotated copies and triangle edges stays within this many pixels of the
// corners.
constexpr float kPadding = 2;
// Past this share of the output, one pass over everything is cheaper than many clipped ones.
constexpr double kWholeShare = 0.85;

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.u == b.u && a.v == b.v;
}

bool sameCommand(const DrawCommand& a, std::uint64_t serialA, const HowDrawn& howA, const DrawCommand& b,
                 std::uint64_t serialB, const HowDrawn& howB) {
    if (a.kind != b.kind) return false;
    if (a.kind == DrawCommand::Kind::Iris) {
        return a.center.x == b.center.x && a.center.y == b.center.y && a.radius == b.radius;
    }
    if (a.texture != b.texture || serialA != serialB || a.color != b.color || a.blend != b.blend ||
        a.premultipliedAlpha != b.premultipliedAlpha) {
        return false;
    }
    if (howA.unscaled && howB.unscaled) {
        // Copied unscaled: the same part of the picture to the same whole pixels.
        if (*howA.unscaled != *howB.unscaled) return false;
        for (int i = 0; i < 4; ++i) {
            if (a.corners[i].u != b.corners[i].u || a.corners[i].v != b.corners[i].v) return false;
        }
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        if (!sameVertex(a.corners[i], b.corners[i])) return false;
    }
    return true;
}

bool sameTriangles(const DrawCommand& a, const DrawList& listA, const DrawCommand& b, const DrawList& listB) {
    const auto va = listA.verticesOf(a), vb = listB.verticesOf(b);
    const auto ia = listA.indicesOf(a), ib = listB.indicesOf(b);
    return va.size() == vb.size() && ia.size() == ib.size() && std::equal(ia.begin(), ia.end(), ib.begin()) &&
           std::equal(va.begin(), va.end(), vb.begin(), sameVertex);
}

bool sameFit(const ExactFit& a, const ExactFit& b) {
    return a.design.width == b.design.width && a.design.height == b.design.height && a.surfaceWidth == b.surfaceWidth &&
           a.surfaceHeight == b.surfaceHeight;
}

PixelBox wholeOutput(const ExactFit& fit) {
    return PixelBox{0, 0, static_cast<int>(std::ceil(fit.surfaceWidth)),
                    static_cast<int>(std::ceil(fit.surfaceHeight))};
}

bool contains(const PixelBox& outer, const PixelBox& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

// Boxes grown so that what SDL draws as a whole is drawn whole: a scaled copy that reaches a box
// lies inside it, and a picture SDL turns that reaches several boxes joins them, so it is turned
// once. Each pass looks at every such command; passes go on while one grew a box.
std::vector<PixelBox> settleAroundWholeDraws(std::vector<PixelBox> boxes, const DrawList& list, const ExactFit& fit,
                                             const std::vector<HowDrawn>& how) {
    if (boxes.empty()) return boxes;
    struct Whole {
        PixelBox reach;
        WholeDraw way;
    };
    std::vector<Whole> wholes;
    for (std::size_t i = 0; i < how.size(); ++i) {
        const WholeDraw way = how[i].whole;
        if (way == WholeDraw::None) continue;
        if (const PixelBox reach = outputBoxOf(list.commands()[i], fit); !reach.empty()) wholes.push_back({reach, way});
    }
    for (bool grown = !wholes.empty(); grown;) {
        grown = false;
        for (const Whole& whole : wholes) {
            std::size_t first = boxes.size();
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (!whole.reach.overlaps(boxes[i])) continue;
                if (whole.way == WholeDraw::ScaledCopy) {
                    if (contains(boxes[i], whole.reach)) continue;
                    boxes[i] = boxes[i].unite(whole.reach);
                    grown = true;
                } else if (first == boxes.size()) {
                    first = i;
                } else {
                    boxes[first] = boxes[first].unite(boxes[i]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i--));
                    grown = true;
                }
            }
        }
        if (grown) boxes = mergeBoxes(std::move(boxes), FrameChanges::kMostBoxes);
    }
    return boxes;
}

}   // namespace

PixelBox PixelBox::unite(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return PixelBox{std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

std::uint64_t textureSerialOf(const DrawCommand& c) {
    const auto* texture = dynamic_cast<const SdlTexture*>(c.texture);
    return texture ? texture->serial() : 0;
}

PixelBox outputBoxOf(const DrawCommand& c, const ExactFit& fit) {
    const PixelBox whole = wholeOutput(fit);
    if (c.kind == DrawCommand::Kind::Iris) return whole;
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const Vertex& v : c.corners) {
        const Vec2 p = fit.toSurface(v.pos);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return whole;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Clamped before converting, so a quad parked far away does not overflow int.
    auto clampX = [&](float x) { return static_cast<int>(std::clamp(x, 0.0f, static_cast<float>(whole.x1))); };
    auto clampY = [&](float y) { return static_cast<int>(std::clamp(y, 0.0f, static_cast<float>(whole.y1))); };
    return PixelBox{clampX(std::floor(minX - kPadding)), clampY(std::floor(minY - kPadding)),
                    clampX(std::ceil(maxX + kPadding)), clampY(std::ceil(maxY + kPadding))};
}

namespace {

// Past this many boxes, the boxes whose centres share a cell of a coarse grid are joined first:
// the exact greedy join below costs the square of the boxes it starts from.
constexpr std::size_t kMostExactBoxes = 128;

long long growthOf(const PixelBox& a, const PixelBox& b) { return a.unite(b).area() - a.area() - b.area(); }

// Joins the boxes whose centres fall in the same cell of a grid of about `most` cells over all of
// them, keeping the order of each cell's first box.
std::vector<PixelBox> joinByGrid(const std::vector<PixelBox>& boxes, std::size_t most) {
    PixelBox reach;
    for (const PixelBox& b : boxes) reach = reach.unite(b);
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(most))));
    const long long w = std::max(1, reach.x1 - reach.x0), h = std::max(1, reach.y1 - reach.y0);
    std::vector<int> cellBox(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), -1);
    std::vector<PixelBox> joined;
    for (const PixelBox& b : boxes) {
        const long long cx = (static_cast<long long>(b.x0) + b.x1) / 2 - reach.x0;
        const long long cy = (static_cast<long long>(b.y0) + b.y1) / 2 - reach.y0;
        const auto cell = static_cast<std::size_t>(std::min<long long>(side - 1, cy * side / h) * side +
                                                   std::min<long long>(side - 1, cx * side / w));
        if (cellBox[cell] < 0) {
            cellBox[cell] = static_cast<int>(joined.size());
            joined.push_back(b);
        } else {
            PixelBox& into = joined[static_cast<std::size_t>(cellBox[cell])];
            into = into.unite(b);
        }
    }
    return joined;
}

}   // namespace

std::vector<PixelBox> mergeBoxes(std::vector<PixelBox> boxes, std::size_t most) {
    std::erase_if(boxes, [](const PixelBox& b) { return b.empty(); });
    most = std::max<std::size_t>(most, 1);
    if (boxes.size() > kMostExactBoxes) boxes = joinByGrid(boxes, kMostExactBoxes);
    // Greedy: the pair that grows least joins, while a join adds nothing to draw (a sprite's places
    // before and after a short move, boxes inside boxes) or there are too many. Each box keeps the
    // partner it grows least with, so a join looks again only at the boxes it concerns.
    const std::size_t n = boxes.size();
    std::vector<bool> alive(n, true);
    std::vector<std::size_t> partner(n, 0);
    std::vector<long long> growth(n, std::numeric_limits<long long>::max());
    auto findPartner = [&](std::size_t i) {
        growth[i] = std::numeric_limits<long long>::max();
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || !alive[j]) continue;
            const long long g = growthOf(boxes[i], boxes[j]);
            if (g < growth[i]) {
                growth[i] = g;
                partner[i] = j;
            }
        }
    };
    for (std::size_t i = 0; i < n; ++i) findPartner(i);
    for (std::size_t count = n; count > 1;) {
        std::size_t best = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (alive[i] && (best == n || growth[i] < growth[best])) best = i;
        }
        if (growth[best] > 0 && count <= most) break;
        const std::size_t a = std::min(best, partner[best]), b = std::max(best, partner[best]);
        boxes[a] = boxes[a].unite(boxes[b]);
        alive[b] = false;
        --count;
        for (std::size_t i = 0; i < n; ++i) {
            if (!alive[i] || i == a) continue;
            const long long g = growthOf(boxes[i], boxes[a]);
            // The others stay as they were: the joined box is the best partner when it is at least
            // as good as the best before, and only a box whose partner is gone or grew worse looks
            // at all of them again.
            if (g < growth[i] || (partner[i] == a && g <= growth[i])) {
                growth[i] = g;
                partner[i] = a;
            } else if (partner[i] == a || partner[i] == b) {
                findPartner(i);
            }
        }
        findPartner(a);
    }
    std::vector<PixelBox> left;
    for (std::size_t i = 0; i < n; ++i) {
        if (alive[i]) left.push_back(boxes[i]);
    }
    return left;
}

FrameChanges::Result FrameChanges::compare(const DrawList& list, const ExactFit& fit, const HowDrawnOf& howDrawnOf) {
    const auto& commands = list.commands();
    how_.clear();
    for (const DrawCommand& c : commands) how_.push_back(howDrawnOf ? howDrawnOf(c) : HowDrawn{});
    Result result;
    if (!remembered_ || !sameFit(fit, lastFit_)) {
        result.whole = true;
    } else {
        const std::size_t oldCount = last_.size(), newCount = commands.size();
        auto same = [&](std::size_t oldIndex, std::size_t newIndex) {
            const Drawn& old = last_[oldIndex];
            const DrawCommand& now = commands[newIndex];
            return sameCommand(old.command, old.serial, old.how, now, textureSerialOf(now), how_[newIndex]) &&
                   (now.kind != DrawCommand::Kind::Triangles || sameTriangles(old.command, lastTriangles_, now, list));
        };
        std::vector<PixelBox> changed;
        // Commands are paired in order: the common beginning and end, then between them the same
        // picture in both lists, taken for one command that may have moved. A pair that differs
        // changes its places before and after (one box where that adds nothing to draw, a short
        // move); a command left without a partner came or went. Every pixel outside the boxes is
        // then reached only by equal pairs, in the same order, so it is already right.
        auto samePicture = [&](std::size_t oldIndex, std::size_t newIndex) {
            const DrawCommand& a = last_[oldIndex].command;
            const DrawCommand& b = commands[newIndex];
            return a.kind == b.kind && a.texture == b.texture && last_[oldIndex].serial == textureSerialOf(b);
        };
        auto pair = [&](std::size_t oldIndex, std::size_t newIndex) {
            if (same(oldIndex, newIndex)) return;
            const PixelBox before = outputBoxOf(last_[oldIndex].command, fit),
                           after = outputBoxOf(commands[newIndex], fit);
            if (before.unite(after).area() <= before.area() + after.area()) {
                changed.push_back(before.unite(after));
            } else {
                changed.push_back(before);
                changed.push_back(after);
            }
        };
        std::size_t head = 0;
        while (head < oldCount && head < newCount && same(head, head)) ++head;
        std::size_t tail = 0;
        while (tail < oldCount - head && tail < newCount - head && same(oldCount - 1 - tail, newCount - 1 - tail))
            ++tail;
        std::size_t i = head, j = head;
        const std::size_t oldEnd = oldCount - tail, newEnd = newCount - tail;
        while (i < oldEnd && j < newEnd) {
            if (samePicture(i, j) || oldEnd - i == newEnd - j) {
                pair(i++, j++);
            } else if (oldEnd - i > newEnd - j) {
                changed.push_back(outputBoxOf(last_[i++].command, fit));
            } else {
                changed.push_back(outputBoxOf(commands[j++], fit));
            }
        }
        for (; i < oldEnd; ++i) changed.push_back(outputBoxOf(last_[i].command, fit));
        for (; j < newEnd; ++j) changed.push_back(outputBoxOf(commands[j], fit));
        result.boxes = settleAroundWholeDraws(mergeBoxes(std::move(changed), kMostBoxes), list, fit, how_);
        long long area = 0;   // where boxes overlap, both draw it
        for (const PixelBox& b : result.boxes) area += b.area();
        if (static_cast<double>(area) > kWholeShare * static_cast<double>(wholeOutput(fit).area())) result.whole = true;
    }
    if (result.whole) result.boxes.clear();
    last_.clear();
    lastTriangles_.clear();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        DrawCommand kept = c;
        if (c.kind == DrawCommand::Kind::Triangles) {
            // Copied into a list of its own: its places there replace those in the frame's list.
            const std::size_t before = lastTriangles_.size();
            lastTriangles_.addTriangles(c.texture, list.verticesOf(c), list.indicesOf(c), c.color, c.blend,
                                        c.premultipliedAlpha);
            if (lastTriangles_.size() > before) {
                const DrawCommand& copy = lastTriangles_.commands().back();
                kept.firstVertex = copy.firstVertex;
                kept.firstIndex = copy.firstIndex;
            }
        }
        last_.push_back(Drawn{kept, textureSerialOf(c), how_[i]});
    }
    lastFit_ = fit;
    remembered_ = true;
    return result;
}

}   // namespace eng::sdl
