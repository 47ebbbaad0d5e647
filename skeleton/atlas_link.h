// Binds a skeleton's region attachments to the atlas: finds each attachment's region and turns
// it into a quad in bone space plus the texture coordinates of its corners.
//
// The quad follows the region's trimming: with kx = width / originalWidth and
// ky = height / originalHeight, the local corners are left = -width/2 + offsetX·kx,
// bottom = -height/2 + offsetY·ky, right = left + packedWidth·kx, top = bottom + packedHeight·ky;
// they are scaled by the attachment's scale, rotated by its rotation (counter-clockwise) and moved
// to its (x, y). An attachment without a size takes its region's original size (times the load
// scale).
#pragma once

#include "skeleton/atlas.h"
#include "skeleton/report.h"
#include "skeleton/skeleton_data.h"

namespace skel {

// A region the atlas lacks is reported and its attachment stays unlinked (drawn as nothing).
// Pages must know their pixel size by now (from `size`, or filled in from the loaded image).
void linkAttachments(SkeletonData& data, const Atlas& atlas, LoadReport& report);

}  // namespace skel
