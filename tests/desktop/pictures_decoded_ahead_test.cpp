// The desktop renderer's pictures decoded ahead of their first draw: a frame that draws a picture
// always has its pixels (or waits a few frames for them in real time, never the first frame nor a
// frame read back), a picture whose data does not decode is named once and left undrawn, one let
// go before its decode ended comes back from its file, and a renderer closed with decodes under
// way closes cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop_test_support.h"
#include "engine/sdl/sdl_render.h"
#include "engine/sdl/sdl_texture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using desktop_test::fixture;
using eng::Affine;
using eng::Color4B;
using eng::DrawList;
using eng::Rect;
using eng::sdl::SdlRender;
using eng::sdl::SdlTexture;

class PicturesDecodedAhead : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = desktop_test::offscreenWindow(746, 1024, error);
        ASSERT_TRUE(window) << error;
    }
    void TearDown() override {
        window.reset();
        SDL_Quit();
    }

    // The picture drawn at its own size with its bottom left corner at (x, y), over white.
    static DrawList showing(const eng::TexturePtr& picture, float x, float y) {
        DrawList list;
        list.addQuad(nullptr, Rect{{0, 0}, {746, 1024}}, Affine::identity(), Color4B{255, 255, 255, 255});
        if (picture) {
            list.addQuad(picture.get(), Rect{{0, 0}, {float(picture->width), float(picture->height)}},
                         Affine{1, 0, 0, 1, x, y}, Color4B{});
        }
        return list;
    }
    // The colour at (x, y) in window units, y up.
    desktop_test::Rgb at(float x, float y) const {
        return desktop_test::readBack(window->renderer())->at(int(x), int(1024 - y));
    }

    std::unique_ptr<eng::sdl::SdlWindow> window;
};

TEST_F(PicturesDecodedAhead, AFrameThatDrawsAPictureStillDecodingWaitsAFewFramesAtMostAndNeverTheFirst) {
    // No workers: a picture is decoded only when a frame takes it, so every wait here is certain.
    SdlRender render(window->renderer(), {746, 1024}, 0);
    render.setHoldForPictures(true);
    const eng::TexturePtr first = render.loadTexture(fixture("opaque_red.png"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 64) << "sized from its header at once";
    ASSERT_TRUE(render.drawFrame(showing(first, 100, 100))) << "the first frame never waits";
    render.show();
    EXPECT_TRUE(at(130, 130).near({255, 0, 0}));

    const eng::TexturePtr second = render.loadTexture(fixture("blue_square_on_clear.png"));
    const DrawList next = showing(second, 400, 400);
    for (int i = 0; i < SdlRender::kMostHeldFrames; ++i) EXPECT_FALSE(render.drawFrame(next)) << "held " << i;
    EXPECT_EQ(render.framesHeld(), std::uint64_t(SdlRender::kMostHeldFrames));
    EXPECT_TRUE(at(130, 130).near({255, 0, 0})) << "the window keeps the last frame";
    ASSERT_TRUE(render.drawFrame(next)) << "then the frame takes its picture itself";
    render.show();
    EXPECT_TRUE(at(432, 432).near({0, 0, 255}));
    EXPECT_TRUE(dynamic_cast<SdlTexture&>(*second).handle());

    const eng::TexturePtr third = render.loadTexture(fixture("green_yellow.png"));
    EXPECT_TRUE(render.drawFrame(showing(third, 100, 600), true)) << "a frame read back never waits";
    EXPECT_EQ(render.framesHeld(), std::uint64_t(SdlRender::kMostHeldFrames));
}

TEST_F(PicturesDecodedAhead, AHeldFrameMakesTheTexturesOfPicturesDecodedMeanwhile) {
    SdlRender render(window->renderer(), {746, 1024}, 2);
    render.setHoldForPictures(true);
    ASSERT_TRUE(render.drawFrame(showing(nullptr, 0, 0)));
    render.show();
    const eng::TexturePtr picture = render.loadTexture(fixture("opaque_red.png"));
    auto& texture = dynamic_cast<SdlTexture&>(*picture);
    ASSERT_TRUE(texture.decoding);
    for (int i = 0; i < 2000 && !texture.decoding->ready(); ++i) SDL_Delay(1);
    ASSERT_TRUE(texture.decoding->ready());
    // Decoded but not a texture yet: the frame is held and makes it, and the next one draws it.
    EXPECT_FALSE(render.drawFrame(showing(picture, 100, 100)));
    EXPECT_NE(texture.handle(), nullptr);
    EXPECT_TRUE(render.drawFrame(showing(picture, 100, 100)));
    render.show();
    EXPECT_TRUE(at(130, 130).near({255, 0, 0}));
}

TEST_F(PicturesDecodedAhead, APictureWhoseDataDoesNotDecodeIsNamedOnceAndLeftUndrawn) {
    std::ifstream in(fixture("opaque_red.png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t data = bytes.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    for (std::size_t i = data + 4; i < bytes.find("IEND"); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    test_support::TempFolder temp;
    const std::string garbled = temp.file("garbled.png");
    std::ofstream(garbled, std::ios::binary) << bytes;

    for (int workers : {0, 2}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        SdlRender render(window->renderer(), {746, 1024}, workers);
        test_support::LogCapture log;
        const eng::TexturePtr picture = render.loadTexture(garbled);
        ASSERT_TRUE(picture) << "its header is sound";
        for (int frame = 0; frame < 3; ++frame) {
            render.invalidate();
            render.drawFrame(showing(picture, 100, 100), true);
        }
        EXPECT_TRUE(at(130, 130).near({255, 255, 255})) << "nothing drawn in its place";
        ASSERT_EQ(log.tagged("engine").size(), 1u);
        EXPECT_TRUE(log.logged("engine", "cannot load the picture " + garbled + ": does not decode"));
        EXPECT_EQ(dynamic_cast<SdlTexture&>(*picture).handle(), nullptr);
    }
}

TEST_F(PicturesDecodedAhead, APictureLetGoBeforeItsDecodeEndedComesBackFromItsFile) {
    SdlRender render(window->renderer(), {746, 1024}, 2);
    const eng::TexturePtr held = render.loadTexture(fixture("opaque_red.png"));   // the cache's reference only
    ASSERT_TRUE(held);
    EXPECT_EQ(render.releaseUnusedPictures(), 1);
    auto& texture = dynamic_cast<SdlTexture&>(*held);
    EXPECT_EQ(texture.decoding, nullptr) << "its decode is dropped";
    render.reused(held);   // a new screen asks for it again: it is decoded ahead once more
    EXPECT_NE(texture.decoding, nullptr);
    render.releaseUnusedPictures();   // and let go again before any frame drew it
    ASSERT_TRUE(render.drawFrame(showing(held, 100, 100), true));
    EXPECT_TRUE(at(130, 130).near({255, 0, 0}));
    EXPECT_NE(texture.handle(), nullptr);
}

TEST_F(PicturesDecodedAhead, ARendererClosedWithDecodesUnderWayClosesCleanly) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TUMBLEROOT_DEFAULT_RESOURCES))
        if (entry.path().extension() == ".png" && files.size() < 40) files.push_back(entry.path().string());
    ASSERT_FALSE(files.empty()) << "the game's resources are built";
    std::vector<eng::TexturePtr> kept;
    {
        SdlRender render(window->renderer(), {746, 1024}, 2);
        for (const std::string& file : files) kept.push_back(render.loadTexture(file));
        render.drawFrame(showing(kept.front(), 0, 0), true);
    }
    // The textures outlive the renderer: letting them go frees nothing twice and waits for nothing.
    kept.clear();
}

}   // namespace
