/*
 * Gives small pictures a place on a common page, filling it row by row from the top. The picture
 * owns its page through a shared pointer and the list here merely watches it, so a page ends with
 * its last picture.
 */
#include "engine/gles/shared_pages.h"

#include <algorithm>

namespace eng::gles {

void SharedPages::place(GlesTexture& picture) {
    const int w = picture.width + 1, h = picture.height + 1;   // with a clear pixel after it
    if (picture.width <= 0 || picture.height <= 0 || picture.width > kLargestShared || picture.height > kLargestShared)
        return;
    std::erase_if(pages_, [](const Page& p) { return p.texture.expired(); });
    for (Page& page : pages_) {
        if (page.x + w > kPageSide) {   // the next row
            page.rowY += page.rowHeight;
            page.x = 0;
            page.rowHeight = 0;
        }
        if (page.rowY + h > kPageSide) continue;
        picture.page = page.texture.lock();
        picture.pageX = page.x;
        picture.pageY = page.rowY;
        page.x += w;
        page.rowHeight = std::max(page.rowHeight, h);
        return;
    }
    auto texture = std::make_shared<GlesTexture>(state_);
    texture->key = "(shared page)";
    texture->width = texture->height = kPageSide;
    // The new page's first row already counts this picture: height h, next free x at w.
    pages_.push_back({texture, 0, h, w});
    picture.page = std::move(texture);
    picture.pageX = picture.pageY = 0;
}

}   // namespace eng::gles
