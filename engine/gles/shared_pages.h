// Shared pages for small pictures: a picture no larger than kLargestShared a side is placed on a
// page of kPageSide × kPageSide (rows of pictures, one pixel of clear between them), so that the
// many small pictures of a screen (bubbles, buttons, butterflies) are drawn with one texture and
// join one draw call. A place is never given to another picture: a page is dropped when the last
// of its pictures goes, and a new page is opened when none has room. Labels are not placed (their
// texts keep changing).
#pragma once

#include <memory>
#include <vector>

#include "engine/gles/gles_texture.h"

namespace eng::gles {

class SharedPages {
public:
    static constexpr int kPageSide = 1024;
    static constexpr int kLargestShared = 256;

    explicit SharedPages(std::weak_ptr<GlesState> state) : state_(std::move(state)) {}
    // Places the picture on a page when it is small enough (sets its page and place).
    void place(GlesTexture& picture);

private:
    struct Page {
        std::weak_ptr<GlesTexture> texture;
        int rowY = 0, rowHeight = 0, x = 0;   // the row being filled and how far
    };
    std::weak_ptr<GlesState> state_;
    std::vector<Page> pages_;
};

}   // namespace eng::gles
