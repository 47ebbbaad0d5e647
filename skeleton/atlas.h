// The texture atlas (libgdx-style text): the page images and the named regions packed on them.
//
// The reader takes both forms of the format: the older one (`xy`, `size`, `orig`, `offset`,
// `rotate: true|false`) and the newer one (`bounds`, `offsets`, `rotate: true|false|degrees`),
// region properties indented or not. A property line is any line with a colon: it belongs to the
// region above it, or to the page when no region has started yet.
//
// Coordinates: page pixels start at the page image's top left, x right, y down. A region's x, y is
// the top-left pixel of its footprint on the page; width and height are its packed size in the
// image's own (unrotated) orientation. A region stored with `rotate: true` (or 90) is turned 90°
// counter-clockwise on the page: its footprint is height × width, the image's top-left corner
// lies at the footprint's bottom-left and its top edge runs up the footprint's left side. 180 and
// 270 (90° clockwise) are read too. Offsets count from the bottom left of the original image.
//
// Page image names are resolved relative to the atlas file. A page name that is absolute or steps
// out of the atlas's folder ("..") is refused (logged, the page draws nothing), so a file cannot
// point the loader at arbitrary paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "skeleton/report.h"

namespace skel {

struct AtlasPage {
    std::string name;              // image file, relative to the atlas; empty when refused
    float width = 0, height = 0;   // from `size`; 0 when absent (the loaded image's size is used)
    bool premultipliedAlpha = false;
    float scale = 1;   // the page was packed at this scale of the skeleton's units
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    float x = 0, y = 0;            // top-left of the footprint, page pixels
    float width = 0, height = 0;   // packed size, unrotated
    float originalWidth = 0, originalHeight = 0;
    float offsetX = 0, offsetY = 0;   // from the original image's bottom left
    int degrees = 0;                  // 0, 90, 180 or 270: how the region is turned on the page
    int index = -1;
};

class Atlas {
public:
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;

    // The region named `name` (the first one when several frames share it); null when absent.
    const AtlasRegion* find(std::string_view name) const;
};

inline constexpr std::size_t kMaxAtlasBytes = 4u << 20;

// Reads what it can; every fault is one line of `report`.
Atlas readAtlas(std::string_view text, LoadReport& report);

// The texture coordinates (0..1, v = 0 at the top) of the region image's bottom-left,
// bottom-right, top-right and top-left corners, on a page of the given pixel size.
void regionTextureCoordinates(const AtlasRegion& region, float pageWidth, float pageHeight, eng::Vec2 out[4]);

}   // namespace skel
