/*
 * Applies IK, transform and path constraints to a posed skeleton. IK works out its turns in the
 * space of the first bone's parent and edits applied rotation and scale directly, so the world
 * transforms are stale until they are recomputed outside these functions. Transform and path
 * constraints recompute them after each bone, because a later bone in their list may hang from an
 * earlier one. Their world-space steps edit a bone's axes and position first and then derive the
 * applied local values. Angle differences go through wrapDegrees before they are mixed, so a mix
 * takes the short way round.
 */
#include "skeleton/constraints.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "skeleton/vertices.h"

namespace skel {

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kEpsilon = 1e-5f;

struct Vec {
    float x = 0, y = 0;
};

float length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float angleOf(Vec v) { return std::atan2(v.y, v.x) * kDegrees; }

// Maps world offsets into the space in which a bone's rotation turns it: its parent's (the
// identity for a root or a bone that inherits only translation).
struct RotationSpace {
    // The inverse of the parent's 2x2 matrix with columns (a, c) and (b, d). It is applied to
    // offsets between two world points, where the parent's translation cancels out.
    float ia = 1, ib = 0, ic = 0, id = 1;
    bool valid = true;

    RotationSpace(const SkeletonPose& pose, int bone) {
        const BoneData& setup = pose.data().bones[static_cast<std::size_t>(bone)];
        if (setup.parent < 0 || setup.inherit == Inherit::OnlyTranslation) return;
        const BonePose& p = pose.bones()[static_cast<std::size_t>(setup.parent)];
        const float det = p.a * p.d - p.b * p.c;
        // The negated test also catches a determinant that is not a number. A parent scaled to
        // zero along an axis has no inverse, and both IK functions then leave the bones as they
        // are.
        if (!(std::fabs(det) > 1e-12f)) {
            valid = false;
            return;
        }
        ia = p.d / det;
        ib = -p.b / det;
        ic = -p.c / det;
        id = p.a / det;
    }
    Vec map(float dx, float dy) const { return {ia * dx + ib * dy, ic * dx + id * dy}; }
};

// From 170 towards -170 with mix 0.5 the wrapped difference is 20, so the result is 180. The sum
// itself is not wrapped.
float mixed(float value, float target, float mix) { return value + wrapDegrees(target - value) * mix; }

// The mix weighs the excess over 1: d 150, reach 100 and mix 0.5 give k = 1.25. Callers must pass
// a reach above zero, since it is the divisor.
void scaleFor(LocalTransform& l, float d, float reach, float mix, bool uniform) {
    const float k = (d / reach - 1) * mix + 1;
    l.scaleX *= k;
    if (uniform) l.scaleY *= k;
}

void applyOneBone(SkeletonPose& pose, int boneIndex, float tx, float ty, const IkConstraintData& data,
                  const IkPose& v) {
    BonePose& bone = pose.bones()[static_cast<std::size_t>(boneIndex)];
    const RotationSpace space(pose, boneIndex);
    if (!space.valid) return;
    const Vec t = space.map(tx - bone.worldX, ty - bone.worldY);
    LocalTransform& l = bone.applied;
    // The x axis points along rotation + shearX, so the shear comes off the wanted angle. A
    // negative scaleX turns that axis round, hence the half turn.
    float target = angleOf(t) - l.shearX;
    if (l.scaleX < 0) target += 180;
    l.rotation = mixed(l.rotation, target, v.mix);
    const float d = length(t);
    const float reach = pose.data().bones[static_cast<std::size_t>(boneIndex)].length * std::fabs(l.scaleX);
    if (reach > kEpsilon && ((v.compress && d < reach) || (v.stretch && d > reach))) {
        scaleFor(l, d, reach, v.mix, data.uniform);
    }
}

void applyTwoBones(SkeletonPose& pose, int parentIndex, int childIndex, float tx, float ty,
                   const IkConstraintData& data, const IkPose& v) {
    BonePose& parent = pose.bones()[static_cast<std::size_t>(parentIndex)];
    const BonePose& child = pose.bones()[static_cast<std::size_t>(childIndex)];
    const RotationSpace space(pose, parentIndex);
    if (!space.valid) return;
    const float childLength = pose.data().bones[static_cast<std::size_t>(childIndex)].length;
    const Vec t = space.map(tx - parent.worldX, ty - parent.worldY);
    const Vec c = space.map(child.worldX - parent.worldX, child.worldY - parent.worldY);
    const Vec tip = space.map(child.worldX + child.a * childLength - parent.worldX,
                              child.worldY + child.c * childLength - parent.worldY);
    // Measured to the child's origin, not taken from the parent's setup length, so a child placed
    // off the parent's x axis is covered too.
    const float l1 = length(c);
    const float l2 = length({tip.x - c.x, tip.y - c.y});
    // Without two sides of some length there is no triangle and the cosine below would divide by
    // zero, so the parent alone is aimed.
    if (l1 < kEpsilon || l2 < kEpsilon) {
        applyOneBone(pose, parentIndex, tx, ty, data, v);
        return;
    }
    const float reach = l1 + l2;
    float d = length(t);
    const float s = v.softness;
    if (s > 0 && d > reach - s) {
        // With reach 100 and softness 10, a distance of 95 gives x = 5 and becomes 90 + 5 - 25/40
        // = 94.375; from 110 on it stays at 100.
        const float x = d - (reach - s);
        d = x < 2 * s ? reach - s + x - x * x / (4 * s) : reach;
    }
    // Law of cosines with beta as the bend away from straight: sides of 50 and 50 with d = 70.71
    // give 0, a right angle, and d = reach gives 1. The clamp covers targets too near or too far
    // for the triangle to close, where acos would return NaN.
    const float cosBeta = std::clamp((d * d - l1 * l1 - l2 * l2) / (2 * l1 * l2), -1.0f, 1.0f);
    const float beta = static_cast<float>(v.bendDirection) * std::acos(cosBeta);
    // The direction to the target less the angle by which the bent tip leads the first side; with
    // equal sides and beta at 90 degrees that lead is 45 degrees.
    const float theta = std::atan2(t.y, t.x) - std::atan2(l2 * std::sin(beta), l1 + l2 * std::cos(beta));
    // Turning the parent turns the child's origin and tip about the parent's origin; turning the
    // child turns its tip about its origin, the other way round when the parent is mirrored.
    const float angleC = angleOf(c);
    const float angleTip = angleOf({tip.x - c.x, tip.y - c.y});
    const float parentTurn = wrapDegrees(theta * kDegrees - angleC);
    const LocalTransform& pl = parent.applied;
    const float mirrored = pl.scaleX * pl.scaleY < 0 ? -1.0f : 1.0f;
    const float childTurn = wrapDegrees(beta * kDegrees - (angleTip - angleC)) * mirrored;

    LocalTransform& p = parent.applied;
    LocalTransform& ch = pose.bones()[static_cast<std::size_t>(childIndex)].applied;
    p.rotation += parentTurn * v.mix;
    ch.rotation += childTurn * v.mix;
    const float distance = length(t);
    if (v.stretch && s <= 0 && distance > reach) scaleFor(p, distance, reach, v.mix, data.uniform);
}

// Turns both axes, (a, c) and (b, d), by the same angle. The old values are copied first because
// each new one is made from two of them.
void rotateAxes(BonePose& b, float degrees) {
    const float r = degrees / kDegrees;
    const float cs = std::cos(r), sn = std::sin(r);
    const float a = b.a, c = b.c, bb = b.b, d = b.d;
    b.a = cs * a - sn * c;
    b.c = sn * a + cs * c;
    b.b = cs * bb - sn * d;
    b.d = sn * bb + cs * d;
}

// The six weights are rotation, x, y, x scale, y scale and y shear. Rotation turns both axes
// together and scaling changes lengths only, so the shear step can still measure the angle between
// the axes.
void transformWorld(SkeletonPose& pose, int boneIndex, const BonePose& target, const TransformConstraintData& data,
                    const float* mix) {
    BonePose& b = pose.bones()[static_cast<std::size_t>(boneIndex)];
    const Vec xt{target.a, target.c}, yt{target.b, target.d};
    // The offsets are given along the target's own axes, so they turn and scale with it.
    const float ox = target.a * data.offsetX + target.b * data.offsetY + target.worldX;
    const float oy = target.c * data.offsetX + target.d * data.offsetY + target.worldY;
    if (mix[0] != 0) {
        const float turn = data.relative ? angleOf(xt) + data.offsetRotation
                                         : wrapDegrees(angleOf(xt) - angleOf({b.a, b.c}) + data.offsetRotation);
        rotateAxes(b, wrapDegrees(turn) * mix[0]);
    }
    if (data.relative) {
        b.worldX += ox * mix[1];
        b.worldY += oy * mix[2];
    } else {
        b.worldX += (ox - b.worldX) * mix[1];
        b.worldY += (oy - b.worldY) * mix[2];
    }
    auto rescale = [&](float& ax, float& ay, float targetLength, float offset, float m) {
        const float current = length({ax, ay});
        if (current < kEpsilon || m == 0) return;
        // Relative scaling treats a target length of 1 as no change: length 1.5 at mix 0.5
        // multiplies the axis by 1.25. Otherwise the axis moves towards the target's length: from
        // 2 towards 3 at mix 0.5 gives 2.5.
        const float wanted = data.relative ? current * ((targetLength - 1 + offset) * m + 1)
                                           : current + (targetLength - current + offset) * m;
        ax *= wanted / current;
        ay *= wanted / current;
    };
    rescale(b.a, b.c, length(xt), data.offsetScaleX, mix[3]);
    rescale(b.b, b.d, length(yt), data.offsetScaleY, mix[4]);
    if (mix[5] != 0) {
        const float between = wrapDegrees(angleOf({b.b, b.d}) - angleOf({b.a, b.c}));
        const float targetBetween = wrapDegrees(angleOf(yt) - angleOf(xt));
        // Unsheared axes lie 90 degrees apart, so the relative form adds only the target's
        // departure from that.
        const float turn = data.relative ? wrapDegrees(targetBetween - 90 + data.offsetShearY)
                                         : wrapDegrees(targetBetween - between + data.offsetShearY);
        const float newAngle = (angleOf({b.a, b.c}) + between + turn * mix[5]) / kDegrees;
        const float yLength = length({b.b, b.d});
        b.b = std::cos(newAngle) * yLength;
        b.d = std::sin(newAngle) * yLength;
    }
    // The steps above edited world values; the applied local ones must follow, or the next
    // computeWorld would lose the change.
    pose.appliedFromWorld(boneIndex);
}

void transformLocal(LocalTransform& l, const LocalTransform& t, const TransformConstraintData& data, const float* mix) {
    if (data.relative) {
        l.rotation += (t.rotation + data.offsetRotation) * mix[0];
        l.x += (t.x + data.offsetX) * mix[1];
        l.y += (t.y + data.offsetY) * mix[2];
        l.scaleX *= (t.scaleX - 1 + data.offsetScaleX) * mix[3] + 1;
        l.scaleY *= (t.scaleY - 1 + data.offsetScaleY) * mix[4] + 1;
        l.shearY += (t.shearY + data.offsetShearY) * mix[5];
        return;
    }
    l.rotation = mixed(l.rotation, t.rotation + data.offsetRotation, mix[0]);
    l.x += (t.x + data.offsetX - l.x) * mix[1];
    l.y += (t.y + data.offsetY - l.y) * mix[2];
    l.scaleX += (t.scaleX + data.offsetScaleX - l.scaleX) * mix[3];
    l.scaleY += (t.scaleY + data.offsetScaleY - l.scaleY) * mix[4];
    l.shearY = mixed(l.shearY, t.shearY + data.offsetShearY, mix[5]);
}

// A path as short straight pieces: points and the distance along the path at each.
struct Polyline {
    // Both vectors have the same length, and distances starts at 0 and does not decrease, which
    // the binary search relies on.
    std::vector<Vec> points;
    std::vector<float> distances;
    float total() const { return distances.empty() ? 0 : distances.back(); }

    // The point `s` along the path and the direction there (clamped to the ends).
    void at(float s, Vec& point, float& direction) const {
        const std::size_t n = points.size();
        if (n < 2) {
            point = n ? points[0] : Vec{};
            direction = 0;
            return;
        }
        s = std::clamp(s, 0.0f, total());
        std::size_t i =
            static_cast<std::size_t>(std::upper_bound(distances.begin(), distances.end(), s) - distances.begin());
        // With distances 0, 10 and 20, s = 10 finds index 2 and s = 20 finds 3; the clamp brings 3
        // back to 2 so that i - 1 and i name a real piece.
        i = std::clamp<std::size_t>(i, 1, n - 1);
        const Vec a = points[i - 1], b = points[i];
        const float span = distances[i] - distances[i - 1];
        const float f = span > 0 ? (s - distances[i - 1]) / span : 0.0f;
        point = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
        direction = angleOf({b.x - a.x, b.y - a.y});
    }
};

constexpr int kPiecesPerCurve = 16;

void buildPolyline(const std::vector<float>& world, bool closed, Polyline& out) {
    // A knot takes three vertices of two floats: the control point before it, the knot itself and
    // the control point after it. A curve therefore runs from vertex 3c + 1 to 3c + 4.
    const std::size_t knots = world.size() / 6;
    out.points.clear();
    out.distances.clear();
    if (knots < 2) return;
    auto vertex = [&](std::size_t i) {
        // Leads the closing curve back to the first knot: with 3 knots, vertices 9 and 10 become 0
        // and 1.
        i %= 3 * knots;
        return Vec{world[2 * i], world[2 * i + 1]};
    };
    const std::size_t curves = closed ? knots : knots - 1;
    out.points.push_back(vertex(1));
    out.distances.push_back(0);
    for (std::size_t c = 0; c < curves; ++c) {
        const Vec p0 = vertex(3 * c + 1), c1 = vertex(3 * c + 2), c2 = vertex(3 * c + 3), p3 = vertex(3 * c + 4);
        for (int k = 1; k <= kPiecesPerCurve; ++k) {
            const float s = static_cast<float>(k) / kPiecesPerCurve, u = 1 - s;
            const float w0 = u * u * u, w1 = 3 * u * u * s, w2 = 3 * u * s * s, w3 = s * s * s;
            const Vec p{w0 * p0.x + w1 * c1.x + w2 * c2.x + w3 * p3.x, w0 * p0.y + w1 * c1.y + w2 * c2.y + w3 * p3.y};
            const Vec last = out.points.back();
            out.distances.push_back(out.distances.back() + length({p.x - last.x, p.y - last.y}));
            out.points.push_back(p);
        }
    }
}

}   // namespace

float wrapDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    // 190 gives fmod(370, 360) = 10 and so -170; -190 gives -10, lifted to 350, and so 170; 180
    // itself becomes -180.
    float r = std::fmod(degrees + 180.0f, 360.0f);
    if (r < 0) r += 360.0f;
    return r - 180.0f;
}

void applyIk(SkeletonPose& pose, const IkConstraintData& data, const IkPose& values) {
    if (values.mix == 0 || data.bones.empty()) return;
    const BonePose& target = pose.bones()[static_cast<std::size_t>(data.target)];
    if (data.bones.size() == 1) applyOneBone(pose, data.bones[0], target.worldX, target.worldY, data, values);
    else applyTwoBones(pose, data.bones[0], data.bones[1], target.worldX, target.worldY, data, values);
}

void applyTransform(SkeletonPose& pose, const TransformConstraintData& data, const TransformPose& values) {
    for (const int bone : data.bones) {
        // Read afresh for each bone: an earlier bone of the list may be the target's parent.
        const BonePose target = pose.bones()[static_cast<std::size_t>(data.target)];
        if (data.local) {
            transformLocal(pose.bones()[static_cast<std::size_t>(bone)].applied, target.applied, data, values.mix);
        } else {
            transformWorld(pose, bone, target, data, values.mix);
        }
        pose.computeWorld();
    }
}

void applyPath(SkeletonPose& pose, const PathConstraintData& data, const PathPose& values) {
    const SlotPose& slot = pose.slots()[static_cast<std::size_t>(data.targetSlot)];
    if (slot.attachment < 0 || data.bones.empty()) return;
    const Attachment& path = pose.data().attachments[static_cast<std::size_t>(slot.attachment)];
    if (path.kind != AttachmentKind::Path) return;
    static thread_local std::vector<float> world;   // one frame's path; reused, never shrinks
    static thread_local Polyline line;
    worldVertices(pose, data.targetSlot, path, world);
    buildPolyline(world, path.closed, line);
    const float total = line.total();
    if (!(total > 0)) return;

    float s = data.positionMode == PathPositionMode::Percent ? values.position * total : values.position;
    auto gap = [&](int bone) {
        const BonePose& b = pose.bones()[static_cast<std::size_t>(bone)];
        switch (data.spacingMode) {
            case PathSpacingMode::Length:
                return pose.data().bones[static_cast<std::size_t>(bone)].length * length({b.a, b.c}) + values.spacing;
            case PathSpacingMode::Fixed: return values.spacing;
            case PathSpacingMode::Percent:
            case PathSpacingMode::Proportional: return values.spacing * total;
        }
        return 0.0f;
    };
    auto along = [&](float distance) {
        // A closed path wraps: with total 100, 130 becomes 30 and -10 becomes 90. On an open path
        // the clamp in Polyline::at holds the ends.
        return path.closed ? distance - std::floor(distance / total) * total : distance;
    };
    for (std::size_t i = 0; i < data.bones.size(); ++i) {
        const int boneIndex = data.bones[i];
        BonePose& b = pose.bones()[static_cast<std::size_t>(boneIndex)];
        Vec point;
        float direction = 0;
        line.at(along(s), point, direction);
        // Taken before the bone is changed, because chain scaling alters the x axis that the
        // Length gap is measured with.
        const float next = s + gap(boneIndex);
        b.worldX += (point.x - b.worldX) * values.mixX;
        b.worldY += (point.y - b.worldY) * values.mixY;
        if (data.rotateMode != PathRotateMode::Tangent) {
            Vec nextPoint;
            float unused = 0;
            line.at(along(next), nextPoint, unused);
            const Vec toNext{nextPoint.x - point.x, nextPoint.y - point.y};
            // Past the end of an open path both points are the same, and the path's own direction
            // is kept.
            if (length(toNext) > kEpsilon) direction = angleOf(toNext);
            const float boneLength = pose.data().bones[static_cast<std::size_t>(boneIndex)].length * length({b.a, b.c});
            if (data.rotateMode == PathRotateMode::ChainScale && boneLength > kEpsilon) {
                // A bone 50 long with its next point 60 away gets k = 1.2 at full mix.
                const float k = (length(toNext) / boneLength - 1) * values.mixRotate + 1;
                b.a *= k;
                b.c *= k;
            }
        }
        rotateAxes(b, wrapDegrees(direction + data.rotation - angleOf({b.a, b.c})) * values.mixRotate);
        pose.appliedFromWorld(boneIndex);
        // The next bone in the list may be a child of this one, so its world values must include
        // this move before they are read.
        pose.computeWorld();
        s = next;
    }
}

}   // namespace skel
