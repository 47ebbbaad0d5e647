// The constraints a pose applies after its animated bones have their world transforms. Each
// changes only the applied local values of the bones it constrains (see BonePose), and the pose
// recomputes the world transforms after each one.
//
// IK works in the space of the first bone's parent, from world positions: one bone turns so that
// its x axis points at the target (and, with compress or stretch, scales along it to reach it);
// two bones, a parent and its child, turn so that the child's tip lies on the target, bending to
// the side the bend direction gives (+1 counter-clockwise). Softness slows the bones as the
// target nears full reach: from reach - softness the distance used grows as
// d' = reach - s + x - x²/(4s) (x the distance past reach - s), so they straighten exactly when
// the target is `softness` beyond reach. Stretch scales the parent when the target is out of
// reach (not with softness). Every turn and scale is mixed: r + wrap(r_ik - r) · mix.
//
// Transform constraints move each bone towards the target's transform plus the offsets, mixed
// per channel: in world space (axes, position, axis lengths and the angle between the axes) or
// in local space (the bones' own values); relative ones add the target's values instead.
//
// Path constraints place the bones one after another along the path the target slot shows
// (its Bézier curves measured as short straight pieces), turned to the path's direction
// (tangent) or towards the next bone (chain, chainScale, which also stretches the bone to it).
#pragma once

#include "skeleton/pose.h"

namespace skel {

void applyIk(SkeletonPose& pose, const IkConstraintData& data, const IkPose& values);
void applyTransform(SkeletonPose& pose, const TransformConstraintData& data, const TransformPose& values);
void applyPath(SkeletonPose& pose, const PathConstraintData& data, const PathPose& values);

// An angle in degrees wrapped into [-180, 180).
float wrapDegrees(float degrees);

}   // namespace skel
