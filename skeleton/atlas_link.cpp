/*
 * Resolves each attachment's region names against the atlas and stores what is needed to draw
 * them. linkAttachments indexes the regions by name, then gives every attachment other than a path
 * one image per sequence frame, or a single image without a sequence. linkRegion fills in quad
 * corners and their texture coordinates, while linkMesh remaps the mesh's own coordinates onto the
 * page. Both rely on regionTextureCoordinates for the turn of the region, so the page sizes must
 * be set beforehand.
 */
#include "skeleton/atlas_link.h"

#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

namespace skel {

namespace {

void linkRegion(const Attachment& a, const AtlasRegion& region, const AtlasPage& page, float loadScale,
                AttachmentImage& image) {
    const float packing = page.scale > 0 ? page.scale : 1.0f;
    // An original width of 50 on a page packed at 0.5 gives 100 units before the load scale. Width
    // and height fall back separately.
    const float width = a.width > 0 ? a.width : region.originalWidth / packing * loadScale;
    const float height = a.height > 0 ? a.height : region.originalHeight / packing * loadScale;
    const float kx = width / region.originalWidth;
    const float ky = height / region.originalHeight;
    // Trimmed margins stay empty space in the quad. With width 200, original width 100, offset 10
    // and packed width 60, kx is 2, left is -100 + 20 = -80 and right is -80 + 120 = 40.
    const float left = -width / 2 + region.offsetX * kx;
    const float bottom = -height / 2 + region.offsetY * ky;
    const float right = left + region.width * kx;
    const float top = bottom + region.height * ky;

    const float r = a.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cosR = std::cos(r), sinR = std::sin(r);
    // Same corner order as the texture coordinates below, since corners[i] and uvs[i] belong
    // together.
    const eng::Vec2 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (int i = 0; i < 4; ++i) {
        const float x = local[i].x * a.scaleX;
        const float y = local[i].y * a.scaleY;
        // Scale comes first, then rotation, then the move; another order would skew an unevenly
        // scaled quad or turn its position too.
        image.corners[i] = {x * cosR - y * sinR + a.x, x * sinR + y * cosR + a.y};
    }
    regionTextureCoordinates(region, page.width, page.height, image.uvs);
    image.uvUnrotated = region.degrees == 0;
}

void linkMesh(const Attachment& a, const AtlasRegion& region, const AtlasPage& page, AttachmentImage& image) {
    eng::Vec2 corners[4];   // the packed image's bottom-left, bottom-right, top-right, top-left on the page
    regionTextureCoordinates(region, page.width, page.height, corners);
    const eng::Vec2 topLeft = corners[3];
    const eng::Vec2 across{corners[2].x - topLeft.x, corners[2].y - topLeft.y};   // towards the top-right
    const eng::Vec2 down{corners[0].x - topLeft.x, corners[0].y - topLeft.y};     // towards the bottom-left
    // Coordinates come in u, v pairs, so there is one result for every two floats.
    image.meshUvs.resize(a.uvs.size() / 2);
    for (std::size_t i = 0; i < image.meshUvs.size(); ++i) {
        const float px = a.uvs[2 * i] * region.originalWidth - region.offsetX;
        const float py =
            a.uvs[2 * i + 1] * region.originalHeight - (region.originalHeight - region.offsetY - region.height);
        // Not clamped: a vertex over a trimmed margin falls below 0 or above 1 and so lands
        // outside the region on the page.
        const float s = px / region.width, t = py / region.height;
        image.meshUvs[i] = {topLeft.x + s * across.x + t * down.x, topLeft.y + s * across.y + t * down.y};
    }
}

}   // namespace

std::string sequenceRegionName(const std::string& base, const Sequence& sequence, int frame) {
    std::string number = std::to_string(sequence.start + frame);
    // Pads but never shortens: start 1, frame 0 and 3 digits give "001", while 100 with 2 digits
    // stays "100". The signed comparison also keeps the subtraction below from wrapping.
    if (static_cast<int>(number.size()) < sequence.digits) {
        number.insert(0, static_cast<std::size_t>(sequence.digits) - number.size(), '0');
    }
    return base + number;
}

void linkAttachments(SkeletonData& data, const Atlas& atlas, LoadReport& report) {
    // One index up front, so linking stays linear however many parts and regions a file holds.
    // Same choice as Atlas::find: the first region without a frame index, else the lowest index.
    std::unordered_map<std::string, const AtlasRegion*> regions;
    for (const AtlasRegion& r : atlas.regions) {
        // The map points into atlas.regions, which stays unchanged for the whole call.
        auto [it, added] = regions.try_emplace(r.name, &r);
        const AtlasRegion* kept = it->second;
        if (!added && kept->index >= 0 && (r.index < 0 || r.index < kept->index)) it->second = &r;
    }
    for (Attachment& a : data.attachments) {
        // Clearing before the resize drops the results of an earlier link, so calling this again
        // starts from default images.
        a.images.clear();
        if (a.kind == AttachmentKind::Path) continue;
        const int frames = a.sequence.count > 0 ? a.sequence.count : 1;
        a.images.resize(static_cast<std::size_t>(frames));
        for (int f = 0; f < frames; ++f) {
            AttachmentImage& image = a.images[static_cast<std::size_t>(f)];
            image.regionName = a.sequence.count > 0 ? sequenceRegionName(a.regionName, a.sequence, f) : a.regionName;
            auto found = regions.find(image.regionName);
            const AtlasRegion* region = found == regions.end() ? nullptr : found->second;
            if (!region) {
                report.problem("region '" + image.regionName + "' of attachment '" + a.name +
                               "' is not in the atlas; not drawn");
                // The image keeps its place and region name, so frame numbers still match
                // positions in images.
                continue;
            }
            if (region->page < 0 || static_cast<std::size_t>(region->page) >= atlas.pages.size()) continue;
            const AtlasPage& page = atlas.pages[static_cast<std::size_t>(region->page)];
            if (a.kind == AttachmentKind::Mesh) linkMesh(a, *region, page, image);
            else linkRegion(a, *region, page, data.metadata.loadScale, image);
            image.page = region->page;
            image.premultipliedAlpha = page.premultipliedAlpha;
            // Set last, so an image that left the loop early is not marked as linked.
            image.linked = true;
        }
    }
}

}   // namespace skel
