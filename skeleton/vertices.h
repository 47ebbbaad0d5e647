// Where a mesh's or a path's vertices lie in skeleton space for a pose: unweighted vertices
// through the slot bone's world transform, weighted ones as the weighted sum of each influence's
// bind position through its bone; the slot's deform offsets are added first (in the bone's space
// of each vertex or influence) when it holds one for this attachment.
#pragma once

#include <vector>

#include "skeleton/pose.h"

namespace skel {

// Two floats a vertex, x then y; `out` is resized to fit.
void worldVertices(const SkeletonPose& pose, int slot, const Attachment& attachment, std::vector<float>& out);

}   // namespace skel
