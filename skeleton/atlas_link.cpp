/*
 * Builds, for each attachment found in the atlas, a quad in bone space and matching texture
 * coordinates. A name index over the atlas regions comes first, then one pass over the
 * attachments. It divides by the region's original size, which readAtlas keeps positive, and can
 * be run again on the same data because `linked` is recomputed every time.
 */
#include "skeleton/atlas_link.h"

#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

namespace skel {

void linkAttachments(SkeletonData& data, const Atlas& atlas, LoadReport& report) {
    // One index up front, so linking stays linear however many parts and regions a file holds.
    // Same choice as Atlas::find: the first region without a frame index, else the lowest index.
    std::unordered_map<std::string, const AtlasRegion*> regions;
    for (const AtlasRegion& r : atlas.regions) {
        auto [it, added] = regions.try_emplace(r.name, &r);
        const AtlasRegion* kept = it->second;
        if (!added && kept->index >= 0 && (r.index < 0 || r.index < kept->index)) it->second = &r;
    }
    for (RegionAttachment& a : data.attachments) {
        a.linked = false;
        auto found = regions.find(a.regionName);
        const AtlasRegion* region = found == regions.end() ? nullptr : found->second;
        if (!region) {
            report.problem("region '" + a.regionName + "' of attachment '" + a.name + "' is not in the atlas; not drawn");
            continue;
        }
        if (region->page < 0 || static_cast<std::size_t>(region->page) >= atlas.pages.size()) continue;
        const AtlasPage& page = atlas.pages[static_cast<std::size_t>(region->page)];

        const float width = a.width > 0 ? a.width : region->originalWidth * data.metadata.loadScale;
        const float height = a.height > 0 ? a.height : region->originalHeight * data.metadata.loadScale;
        const float kx = width / region->originalWidth;
        const float ky = height / region->originalHeight;
        // The packed rectangle sits inside the original one, whose centre is the local origin.
        // With width 200, original width 100, offsetX 10 and packed width 60, kx is 2, left is
        // -100 + 20 = -80 and right is -80 + 120 = 40.
        const float left = -width / 2 + region->offsetX * kx;
        const float bottom = -height / 2 + region->offsetY * ky;
        const float right = left + region->width * kx;
        const float top = bottom + region->height * ky;

        const float r = a.rotation * std::numbers::pi_v<float> / 180.0f;
        const float cosR = std::cos(r), sinR = std::sin(r);
        // Corners run bottom-left, bottom-right, top-right, top-left, the order
        // regionTextureCoordinates writes, so corners[i] and uvs[i] belong together.
        const eng::Vec2 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        for (int i = 0; i < 4; ++i) {
            const float x = local[i].x * a.scaleX;
            const float y = local[i].y * a.scaleY;
            a.corners[i] = {x * cosR - y * sinR + a.x, x * sinR + y * cosR + a.y};
        }
        regionTextureCoordinates(*region, page.width, page.height, a.uvs);
        a.uvUnrotated = region->degrees == 0;
        a.page = region->page;
        a.linked = true;
    }
}

}  // namespace skel
