// Turns a pose into draw commands, in slot draw order: a textured, tinted quad per visible region
// attachment and textured triangles per mesh (and per region on a premultiplied-alpha page, whose
// tint is premultiplied too). A sequence shows the frame its slot is on, or its setup frame. Uses
// only the engine's draw-list and geometry types, so it runs without the node tree.
//
// Tint = slot colour × attachment colour × the given tint (which carries the node's cascaded
// colour and opacity). Fully transparent parts and parts whose page texture is missing are left
// out. A quad is marked axis-aligned only when it maps to an upright, unmirrored rectangle of an
// upright region, so a backend may draw it with a plain copy.
#pragma once

#include <span>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "skeleton/pose.h"

namespace skel {

// `skeletonToWorld` maps skeleton space to window units; `pageTextures[i]` is atlas page i (null
// when it did not load). Appends without clearing.
void appendQuads(const SkeletonPose& pose, std::span<const eng::Texture* const> pageTextures,
                 const eng::Affine& skeletonToWorld, eng::Color4B tint, eng::DrawList& out);

// The box around every linked region and mesh of the setup pose (skin-less: the default skin), in
// skeleton space; an empty rectangle at the origin when nothing is drawn.
eng::Rect setupBounds(const SkeletonDataPtr& data);

}   // namespace skel
