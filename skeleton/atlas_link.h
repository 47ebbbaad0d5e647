// Binds a skeleton's attachments to the atlas: finds the region of each attachment (one per frame
// for a sequence: the base name followed by the frame's number, zero-padded to `digits`) and
// turns it into what is drawn.
//
// A region attachment becomes a quad in bone space plus the texture coordinates of its corners.
// The quad follows the region's trimming: with kx = width / originalWidth and
// ky = height / originalHeight, the local corners are left = -width/2 + offsetX·kx,
// bottom = -height/2 + offsetY·ky, right = left + packedWidth·kx, top = bottom + packedHeight·ky;
// they are scaled by the attachment's scale, rotated by its rotation (counter-clockwise) and moved
// to its (x, y). An attachment without a size takes its region's original size (divided by the
// page's packing scale, times the load scale).
//
// A mesh's uvs run over the untrimmed image (v down); each is moved into the packed part
// (px = u·originalWidth − offsetX, py = v·originalHeight − (originalHeight − offsetY − height),
// over the packed size) and then onto the page through the region's corners, however it is turned.
#pragma once

#include "skeleton/atlas.h"
#include "skeleton/report.h"
#include "skeleton/skeleton_data.h"

namespace skel {

// A region the atlas lacks is reported and its image stays unlinked (drawn as nothing).
// Pages must know their pixel size by now (from `size`, or filled in from the loaded image).
void linkAttachments(SkeletonData& data, const Atlas& atlas, LoadReport& report);

// The region name of frame `frame` of a sequence on `base`.
std::string sequenceRegionName(const std::string& base, const Sequence& sequence, int frame);

}   // namespace skel
