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

bool sameVertex(const Vertex& a, const Vertex& b) { return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.u == b.u && a.v == b.v; }

bool sameCommand(const DrawCommand& a, std::uint64_t serialA, const DrawCommand& b, std::uint64_t serialB) {
    if (a.kind != b.kind) return false;
    if (a.kind == DrawCommand::Kind::Iris) {
        return a.center.x == b.center.x && a.center.y == b.center.y && a.radius == b.radius;
    }
    if (a.texture != b.texture || serialA != serialB || a.color != b.color || a.blend != b.blend ||
        a.premultipliedAlpha != b.premultipliedAlpha) {
        return false;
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
    return PixelBox{0, 0, static_cast<int>(std::ceil(fit.surfaceWidth)), static_cast<int>(std::ceil(fit.surfaceHeight))};
}

// Whether SDL draws the command as a plain copy that scales its pixels: clipped to a box, such a
// copy picks its source pixels afresh from the clipped part, which can land a pixel away from the
// whole copy's, so a box must hold all of it or none.
bool drawnAsScaledCopy(const DrawCommand& c, const ExactFit& fit) {
    const auto* texture = dynamic_cast<const SdlTexture*>(c.texture);
    if (c.kind != DrawCommand::Kind::Quad || !c.axisAligned || !texture || texture->pixelWidth() <= 0) return false;
    const float w = fit.toSurface(c.corners[1].pos).x - fit.toSurface(c.corners[3].pos).x;
    const float h = fit.toSurface(c.corners[1].pos).y - fit.toSurface(c.corners[3].pos).y;
    const float pixelsW = (c.corners[1].u - c.corners[0].u) * static_cast<float>(texture->pixelWidth());
    const float pixelsH = (c.corners[0].v - c.corners[3].v) * static_cast<float>(texture->pixelHeight());
    if (std::abs(w - pixelsW) < 0.5f && std::abs(h - pixelsH) < 0.5f) return false;
    // Drawn from the picture's copy at this scale, it is copied unscaled.
    const bool fromCopy = texture->resized && pixelsW > 0 && pixelsH > 0 &&
                          std::abs(w / pixelsW - texture->resizedScaleX) <= 1e-3f * texture->resizedScaleX &&
                          std::abs(h / pixelsH - texture->resizedScaleY) <= 1e-3f * texture->resizedScaleY;
    return !fromCopy;
}

bool contains(const PixelBox& outer, const PixelBox& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

// Whether a turned quad is turned by SDL, which turns the whole picture even when only a sliver of
// it is drawn. A picture the painter can read is sampled instead, only inside the box drawn.
bool turnedWhole(const DrawCommand& c) {
    if (c.kind != DrawCommand::Kind::Quad || c.axisAligned || !c.texture) return false;
    const auto* texture = dynamic_cast<const SdlTexture*>(c.texture);
    return !texture || !texture->readable() || texture->reduced();
}

// Boxes grown so that what SDL draws as a whole is drawn whole: a scaled copy that reaches a box
// lies inside it, and a picture SDL turns that reaches several boxes joins them, so it is turned
// once.
std::vector<PixelBox> settleAroundWholeDraws(std::vector<PixelBox> boxes, const DrawList& list, const ExactFit& fit) {
    for (bool grown = true; grown;) {
        grown = false;
        for (const DrawCommand& c : list.commands()) {
            const bool turned = turnedWhole(c);
            const bool scaled = !turned && drawnAsScaledCopy(c, fit);
            if (!turned && !scaled) continue;
            const PixelBox reach = outputBoxOf(c, fit);
            std::size_t first = boxes.size();
            for (std::size_t i = 0; i < boxes.size() && !grown; ++i) {
                if (!reach.overlaps(boxes[i])) continue;
                if (scaled && !contains(boxes[i], reach)) {
                    boxes[i] = boxes[i].unite(reach);
                    grown = true;
                } else if (turned && first != boxes.size()) {
                    boxes[first] = boxes[first].unite(boxes[i]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
                    grown = true;
                } else if (first == boxes.size()) {
                    first = i;
                }
            }
            if (grown) break;
        }
        if (grown) boxes = mergeBoxes(std::move(boxes), FrameChanges::kMostBoxes);
    }
    return boxes;
}

}  // namespace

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

std::vector<PixelBox> mergeBoxes(std::vector<PixelBox> boxes, std::size_t most) {
    std::erase_if(boxes, [](const PixelBox& b) { return b.empty(); });
    most = std::max<std::size_t>(most, 1);
    for (;;) {
        // Two boxes become one where that adds no area to draw (a sprite's places before and
        // after a short move, boxes inside boxes); a join can reach a third box.
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < boxes.size() && !joined; ++i) {
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    if (boxes[i].unite(boxes[j]).area() <= boxes[i].area() + boxes[j].area()) {
                        boxes[i] = boxes[i].unite(boxes[j]);
                        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                        joined = true;
                        break;
                    }
                }
            }
        }
        if (boxes.size() <= most) return boxes;
        std::size_t bestI = 0, bestJ = 1;
        long long bestGrowth = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const long long growth = boxes[i].unite(boxes[j]).area() - boxes[i].area() - boxes[j].area();
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        boxes[bestI] = boxes[bestI].unite(boxes[bestJ]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
}

FrameChanges::Result FrameChanges::compare(const DrawList& list, const ExactFit& fit) {
    const auto& commands = list.commands();
    Result result;
    if (!remembered_ || !sameFit(fit, lastFit_)) {
        result.whole = true;
    } else {
        const std::size_t oldCount = last_.size(), newCount = commands.size();
        auto same = [&](std::size_t oldIndex, std::size_t newIndex) {
            const Drawn& old = last_[oldIndex];
            const DrawCommand& now = commands[newIndex];
            return sameCommand(old.command, old.serial, now, textureSerialOf(now)) &&
                   (now.kind != DrawCommand::Kind::Triangles || sameTriangles(old.command, lastTriangles_, now, list));
        };
        std::vector<PixelBox> changed;
        if (oldCount == newCount) {
            // The same number of commands: each is compared with the one in its place.
            // A command's places before and after are one box where that adds nothing to draw
            // (a short move), which leaves mergeBoxes half as many.
            for (std::size_t i = 0; i < newCount; ++i) {
                if (same(i, i)) continue;
                const PixelBox before = outputBoxOf(last_[i].command, fit), after = outputBoxOf(commands[i], fit);
                if (before.unite(after).area() <= before.area() + after.area()) {
                    changed.push_back(before.unite(after));
                } else {
                    changed.push_back(before);
                    changed.push_back(after);
                }
            }
        } else {
            // Commands came or went: the common beginning and end are kept, what lies between changed.
            std::size_t head = 0;
            while (head < oldCount && head < newCount && same(head, head)) ++head;
            std::size_t tail = 0;
            while (tail < oldCount - head && tail < newCount - head && same(oldCount - 1 - tail, newCount - 1 - tail)) ++tail;
            for (std::size_t i = head; i < oldCount - tail; ++i) changed.push_back(outputBoxOf(last_[i].command, fit));
            for (std::size_t i = head; i < newCount - tail; ++i) changed.push_back(outputBoxOf(commands[i], fit));
        }
        result.boxes = settleAroundWholeDraws(mergeBoxes(std::move(changed), kMostBoxes), list, fit);
        long long area = 0;   // where boxes overlap, both draw it
        for (const PixelBox& b : result.boxes) area += b.area();
        if (static_cast<double>(area) > kWholeShare * static_cast<double>(wholeOutput(fit).area())) result.whole = true;
    }
    if (result.whole) result.boxes.clear();
    last_.clear();
    lastTriangles_.clear();
    for (const DrawCommand& c : commands) {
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
        last_.push_back(Drawn{kept, textureSerialOf(c)});
    }
    lastFit_ = fit;
    remembered_ = true;
    return result;
}

}  // namespace eng::sdl
