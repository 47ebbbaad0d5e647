// The open fonts stay few: past the bound the one used longest ago is closed, and opened again
// when it is asked for.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sdl/font_cache.h"

namespace {

TEST(FontCache, AtMostAFewFacesStayOpenAndAClosedOneOpensAgain) {
    eng::sdl::FontCache fonts;
    eng::TextStyle style;
    style.font = "Arial Rounded MT Bold";
    std::vector<TTF_Font*> opened;
    for (int size = 10; size < 30; ++size) {
        style.size = static_cast<float>(size);
        opened.push_back(fonts.get(style));
        ASSERT_NE(opened.back(), nullptr) << size;
        EXPECT_LE(fonts.openCount(), eng::sdl::FontCache::kMostOpen);
    }
    style.size = 29;
    EXPECT_EQ(fonts.get(style), opened.back()) << "the last one is still open";
    style.size = 10;
    TTF_Font* again = fonts.get(style);   // closed long ago: opened afresh
    ASSERT_NE(again, nullptr);
    const int smallHeight = TTF_FontHeight(again);
    EXPECT_EQ(fonts.openCount(), eng::sdl::FontCache::kMostOpen);
    style.size = 29;
    EXPECT_LT(smallHeight, TTF_FontHeight(fonts.get(style))) << "each size is its own face";
}

}   // namespace
