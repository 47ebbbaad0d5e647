// Drawing the engine's draw list with SDL's software renderer on an offscreen window, read back
// pixel by pixel. The window is half the design size, so every position also goes through the
// exact fit.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "desktop_test_support.h"
#include "engine/sdl/draw_list_painter.h"
#include "engine/sdl/sdl_render.h"
#include "engine/sdl/sdl_window.h"

namespace {

using desktop_test::fixture;
using desktop_test::Picture;
using desktop_test::Rgb;
using eng::Affine;
using eng::Color4B;
using eng::DrawCommand;
using eng::DrawList;
using eng::Rect;
using eng::Vec2;

// Black doubles as the colour of the cleared window, so a black pixel can also mean that nothing
// was drawn there.
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

Affine placeAt(Vec2 p, float degreesClockwise = 0, float scale = 1) {
    const float r = -degreesClockwise * 3.14159265f / 180;
    return Affine{std::cos(r) * scale, std::sin(r) * scale, -std::sin(r) * scale, std::cos(r) * scale, p.x, p.y};
}

// Gives each test its own offscreen window and renderer, so the counters, cached pictures and
// remembered sizes of one test cannot leak into the next. The tests build a draw list, pass it
// through draw(), then check pixels with at() and the way of drawing with lastStats().
class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = desktop_test::offscreenWindow(373, 512, error);
        ASSERT_TRUE(window) << error;
        // The pixel values and the counts of copies below are those of the software renderer, so a
        // window with any other kind stops the test here.
        ASSERT_TRUE(window->software());
        // The second argument is the design size that positions are given in. The output has half
        // as many pixels each way, so one pixel is two units.
        render = std::make_unique<eng::sdl::SdlRender>(window->renderer(), eng::Size{746, 1024});
    }
    void TearDown() override {
        // The order matters: render works on the renderer that belongs to the window, and both
        // need SDL running. Left to the members' own destructors, they would be released after
        // SDL_Quit.
        render.reset();
        window.reset();
        SDL_Quit();
    }

    // Draws the whole list (not only what changed since the last draw) and reads the output back.
    std::unique_ptr<Picture> draw(const DrawList& list) {
        // Without this, drawing an equal list again could leave most of the window alone, and the
        // counters would then describe that partial draw. The tests that repeat one list to count
        // its copies rely on full draws.
        render->invalidate();
        render->drawFrame(list);
        return desktop_test::readBack(window->renderer());
    }
    // The pixel of a point in window units (the output is half the design size).
    static Rgb at(const Picture& p, Vec2 units) {
        // Units count up from the bottom left and picture rows count down from the top, hence the
        // flip. The point {200, 800} is read at pixel (100, 112). Halves are cut off, so 373 lands
        // on column 186.
        return p.at(static_cast<int>(units.x / 2), static_cast<int>((1024 - units.y) / 2));
    }
    // A quad without a texture is a solid box. A white one behind the scene makes transparent
    // parts and gaps tell apart from black that was really drawn.
    void fillWindow(DrawList& list, Color4B c) {
        list.addQuad(nullptr, Rect{{0, 0}, {746, 1024}}, Affine::identity(), c);
    }
    // The rectangle lies around the origin, so that placeAt turns and scales a picture about its
    // middle. A 64 by 64 picture runs from -32 to 32 both ways, which the sample points in the
    // tests are chosen by.
    static Rect centred(const eng::Texture& t) {
        return Rect{{-t.width / 2.0f, -t.height / 2.0f}, {static_cast<float>(t.width), static_cast<float>(t.height)}};
    }

    std::unique_ptr<eng::sdl::SdlWindow> window;
    std::unique_ptr<eng::sdl::SdlRender> render;
};

TEST_F(PainterTest, BrokenPicturesAndUnwritableScreenshotsFailWithoutCrashing) {
    std::ifstream in(fixture("opaque_red.png"), std::ios::binary);
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Both the cut and the garbling below start at byte 40, so there must be data beyond it for
    // them to differ from the good file.
    ASSERT_GT(png.size(), 60u);
    std::vector<unsigned char> corrupt = png;
    for (std::size_t i = 40; i < corrupt.size(); ++i) corrupt[i] ^= 0x5a;   // header kept, data garbled
    // The four inputs are nothing at all, text, a file cut off at byte 40 and a garbled one. A
    // PNG's signature and header chunk take the first 33 bytes, so the last two still announce a
    // proper size and fail later than the others.
    const std::vector<std::vector<unsigned char>> broken{
        {}, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, {png.begin(), png.begin() + 40}, corrupt};
    // The refusal has to show in the returned pointer at once; it must not wait for
    // finishDecoding.
    for (const auto& bytes : broken) EXPECT_FALSE(render->loadTextureData("broken", bytes)) << bytes.size() << " bytes";
    // A file that exists but holds sound, then a file that does not exist.
    EXPECT_FALSE(render->loadTexture(fixture("beep.mp3")));
    EXPECT_FALSE(render->loadTexture(fixture("no_such_picture.png")));

    DrawList list;
    fillWindow(list, Color4B{255, 255, 255, 255});
    // A frame is drawn first so that the missing folder is what makes the screenshot fail. Nobody
    // can create files under /proc, so this holds for root as well.
    render->drawFrame(list);
    EXPECT_FALSE(render->saveScreenshot("/proc/no-such-folder/shot.png"));
}

TEST_F(PainterTest, AnUnrotatedOpaqueImageIsOnePlainCopyWithoutBlending) {
    auto red = render->loadTexture(fixture("opaque_red.png"));
    auto clear = render->loadTexture(fixture("blue_square_on_clear.png"));
    ASSERT_TRUE(red && clear);
    render->finishDecoding();   // opacity is known from the pixels
    EXPECT_TRUE(red->opaque);
    EXPECT_FALSE(clear->opaque);
    EXPECT_EQ(red->width, 64);
    EXPECT_EQ(red->height, 64);

    DrawList list;
    // The picture is 64 units wide, so here it covers 168 to 232 across and 768 to 832 up. The
    // points 28 units from the middle fall inside it and those 40 units away fall outside.
    list.addQuad(red.get(), centred(*red), placeAt({200, 800}), Color4B{});
    const auto shot = draw(list);
    // The counters describe the latest frame, so they have to be read before the next draw.
    EXPECT_EQ(render->lastStats().plainCopies, 1);
    EXPECT_EQ(render->lastStats().geometryCalls, 0);
    EXPECT_TRUE(at(*shot, {200, 800}).near(kRed)) << at(*shot, {200, 800});
    EXPECT_TRUE(at(*shot, {200 + 28, 800 - 28}).near(kRed));
    EXPECT_TRUE(at(*shot, {200 + 40, 800}).near(kBlack));   // outside: the cleared window
    EXPECT_TRUE(at(*shot, {200, 800 + 40}).near(kBlack));
}

TEST_F(PainterTest, OpacityAndTransparentPixelsBlendWithWhatIsBelow) {
    auto red = render->loadTexture(fixture("opaque_red.png"));
    auto square = render->loadTexture(fixture("blue_square_on_clear.png"));
    DrawList list;
    fillWindow(list, Color4B{255, 255, 255, 255});
    // An opaque picture with a see-through tint still has to be blended. At alpha 128 the white
    // below keeps 127 parts of 255, so green and blue come out at 127 while red stays 255 from
    // both layers.
    list.addQuad(red.get(), centred(*red), placeAt({200, 800}), Color4B{255, 255, 255, 128});
    list.addQuad(square.get(), centred(*square), placeAt({500, 300}), Color4B{});
    list.addQuad(nullptr, Rect{{0, 0}, {100, 100}}, Affine::identity(), Color4B{0, 0, 0, 128});   // a fade
    const auto shot = draw(list);
    EXPECT_TRUE(at(*shot, {200, 800}).near({255, 127, 127})) << at(*shot, {200, 800});
    EXPECT_TRUE(at(*shot, {500, 300}).near(kBlue));
    // The blue square reaches 16 units from the middle and the picture 32, so a point 26 units out
    // each way lies in the transparent border.
    EXPECT_TRUE(at(*shot, {500 + 26, 300 + 26}).near(kWhite)) << "the clear corner of the image shows the white below";
    EXPECT_TRUE(at(*shot, {50, 50}).near({127, 127, 127})) << at(*shot, {50, 50});
}

TEST_F(PainterTest, TintsMultiplyTheImage) {
    auto red = render->loadTexture(fixture("opaque_red.png"));
    DrawList list;
    list.addQuad(red.get(), centred(*red), placeAt({200, 800}), Color4B{128, 255, 255, 255});
    // The same tint on a turned picture, which is drawn in a different way from an upright one but
    // must give the same colour: red 255 times 128/255 is 128, and the other channels have nothing
    // to multiply.
    list.addQuad(red.get(), centred(*red), placeAt({400, 800}, 30), Color4B{128, 255, 255, 255});
    const auto shot = draw(list);
    EXPECT_TRUE(at(*shot, {200, 800}).near({128, 0, 0})) << at(*shot, {200, 800});
    EXPECT_TRUE(at(*shot, {400, 800}).near({128, 0, 0})) << at(*shot, {400, 800});
}

// A turn followed by a squeeze on one axis: a parallelogram.
Affine sheared(Vec2 p, float degreesClockwise) {
    // The turn comes first, about the origin, and the squeeze and move follow. Squeezing before
    // turning would give an ordinary turned rectangle, and moving before squeezing would shrink
    // the height p.y along with the picture.
    Affine a = placeAt({0, 0}, degreesClockwise);
    return a.then(Affine{1, 0, 0, 0.6f, p.x, p.y});
}

// The image turned at `p` with its top-right corner pulled 12 units out: no parallelogram, which
// only triangles draw.
void addBent(DrawList& list, const eng::Texture* t, Vec2 p) {
    // A scratch list lets addQuad work out the corners and texture coordinates. The finished
    // command is copied out, one corner is moved, and the copy goes into the real list.
    DrawList one;
    one.addQuad(
        t, Rect{{-t->width / 2.0f, -t->height / 2.0f}, {static_cast<float>(t->width), static_cast<float>(t->height)}},
        placeAt(p, 30), Color4B{});
    DrawCommand c = one.commands().front();
    // Corner 2 is the top right one. Moving a single corner leaves opposite sides no longer
    // parallel, which rules out both kinds of copy.
    c.corners[2].pos.x += 12;
    list.add(c);
}

TEST_F(PainterTest, TurnedAndShearedImagesAreCopiesAndBentOnesTriangleBatchesPerTextureRun) {
    auto square = render->loadTexture(fixture("blue_square_on_clear.png"));
    auto red = render->loadTexture(fixture("opaque_red.png"));
    DrawList list;
    for (int i = 0; i < 10; ++i)
        list.addQuad(square.get(), centred(*square), placeAt({80.0f + 60 * i, 500}, 45), Color4B{});
    auto shot = draw(list);
    EXPECT_EQ(render->lastStats().turnedCopies, 10);
    EXPECT_EQ(render->lastStats().geometryCalls, 0);
    EXPECT_EQ(render->lastStats().plainCopies, 0);
    // Turned by 45 degrees, the blue square reaches 16 times the square root of 2, about 22.6
    // units, along the axes. The point 15 units out both ways needs 15 + 15 = 30 of that reach, so
    // it lies outside, though the unturned square would contain it.
    EXPECT_TRUE(at(*shot, {80, 500}).near(kBlue)) << at(*shot, {80, 500});
    // A corner of the unrotated square lies outside the turned one: still the cleared black.
    EXPECT_TRUE(at(*shot, {80 + 15, 500 + 15}).near(kBlack)) << at(*shot, {95, 515});

    // Sheared pictures are turned copies too: the 32-unit blue square turned 20 degrees, squeezed to 0.6 of its
    // height is blue 6 units above its middle and black 12 units above, inside its unsqueezed outline.
    list.clear();
    list.addQuad(square.get(), centred(*square), sheared({300, 300}, 20), Color4B{});
    list.addQuad(red.get(), centred(*red), sheared({500, 300}, 30), Color4B{});
    shot = draw(list);
    EXPECT_EQ(render->lastStats().turnedCopies, 2);
    EXPECT_EQ(render->lastStats().geometryCalls, 0);
    // Undoing the squeeze turns heights of 6 and 12 units into 10 and 20. Straight above its
    // middle, a square turned by 20 degrees ends at 16 / cos 20, about 17 units, so the first
    // point is blue and the second is not.
    EXPECT_TRUE(at(*shot, {300, 300}).near(kBlue)) << at(*shot, {300, 300});
    EXPECT_TRUE(at(*shot, {300, 300 + 6}).near(kBlue)) << at(*shot, {300, 306});
    EXPECT_TRUE(at(*shot, {300, 300 + 12}).near(kBlack)) << at(*shot, {300, 312});
    EXPECT_TRUE(at(*shot, {500, 300}).near(kRed)) << at(*shot, {500, 300});

    // Bent quads: one call per run of a texture; a plain copy in between also ends the run.
    list.clear();
    addBent(list, square.get(), {100, 100});
    addBent(list, square.get(), {200, 100});
    addBent(list, red.get(), {300, 100});
    list.addQuad(red.get(), centred(*red), placeAt({400, 100}), Color4B{});
    addBent(list, red.get(), {500, 100});
    // Turned images too small for a copy to pay off share the triangles of their texture.
    list.addQuad(red.get(), Rect{{-5, -5}, {10, 10}}, placeAt({520, 100}, 30), Color4B{});
    shot = draw(list);
    // The two bent squares share the first call and the bent red picture makes the second. The
    // plain copy ends that run, so the next bent red one starts a third call, which the tiny
    // turned picture joins.
    EXPECT_EQ(render->lastStats().geometryCalls, 3);
    EXPECT_EQ(render->lastStats().plainCopies, 1);
    // The tiny picture went to the triangles, so it must not show up here.
    EXPECT_EQ(render->lastStats().turnedCopies, 0);
    EXPECT_TRUE(at(*shot, {100, 100}).near(kBlue)) << at(*shot, {100, 100});
    EXPECT_TRUE(at(*shot, {300, 100}).near(kRed)) << at(*shot, {300, 100});
}

TEST_F(PainterTest, TrianglesDrawTheirOwnVerticesAndShareBatchesWithQuadsOfTheirTexture) {
    auto halves = render->loadTexture(fixture("green_yellow.png"));   // left green, right yellow
    ASSERT_TRUE(halves);
    // A fan of two triangles mapping the image's left half (green) onto a bent outline and a
    // third mapping its right half (yellow) on the right; the top-left vertex is pulled outwards.
    const eng::Vertex vertices[] = {{{100, 100}, 0, 1}, {{300, 100}, 0.5f, 1}, {{300, 400}, 0.5f, 0},
                                    {{60, 440}, 0, 0},  {{500, 100}, 1, 1},    {{500, 400}, 1, 0}};
    // Each three indices make one triangle. Vertices 0 and 2 are shared by the fan, and vertex 1
    // by the fan and the yellow triangle, which works because the picture's middle, u = 0.5, sits
    // at the same place in both.
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3, 1, 4, 5};
    DrawList list;
    list.addTriangles(halves.get(), vertices, indices, Color4B{});
    list.addQuad(halves.get(), centred(*halves), placeAt({600, 800}, 10, 0.5f), Color4B{});   // small: joins the batch
    auto shot = draw(list);
    // The triangles and the quad use one texture and nothing drawn in another way lies between
    // them, so they go out in a single call.
    EXPECT_EQ(render->lastStats().geometryCalls, 1);
    const Rgb green{0, 255, 0}, yellow{255, 255, 0};
    EXPECT_TRUE(at(*shot, {200, 200}).near(green)) << at(*shot, {200, 200});
    // With the corner at {100, 400} this point would be outside the shape. Pulled to {60, 440},
    // the left edge passes x = 65 at this height, so the point is covered.
    EXPECT_TRUE(at(*shot, {90, 400}).near(green)) << "the pulled corner is drawn: " << at(*shot, {90, 400});
    EXPECT_TRUE(at(*shot, {480, 150}).near(yellow)) << at(*shot, {480, 150});
    // The slanted edge runs from {300, 100} to {500, 400}. It is at height 250 where x is 400,
    // well below this point, and at 370 where x is 480, above the yellow one.
    EXPECT_TRUE(at(*shot, {400, 380}).near(kBlack)) << "outside the third triangle: " << at(*shot, {400, 380});

    // Tinted and faded like a quad; untextured triangles are solid; a mesh off the window is culled.
    list.clear();
    fillWindow(list, Color4B{255, 255, 255, 255});
    list.addTriangles(halves.get(), vertices, indices, Color4B{255, 255, 255, 128});
    // The first three vertices and indices alone: the fan's lower right triangle, in blue on top
    // of the faded mesh. Having no texture, it ignores the texture coordinates.
    list.addTriangles(nullptr, std::span(vertices).first(3), std::span(indices).first(3), Color4B{0, 0, 255, 255});
    const eng::Vertex far[] = {{{-900, 0}, 0, 0}, {{-800, 0}, 1, 0}, {{-800, 100}, 1, 1}};
    list.addTriangles(halves.get(), far, std::span(indices).first(3), Color4B{});
    shot = draw(list);
    // The mesh that lies between x = -900 and -800 is the one counted.
    EXPECT_EQ(render->lastStats().culled, 1);
    EXPECT_TRUE(at(*shot, {250, 130}).near(kBlue)) << at(*shot, {250, 130});
    // Alpha 128 over white lifts the channels the picture lacks to 127: green gains red and blue,
    // yellow gains blue alone.
    EXPECT_TRUE(at(*shot, {90, 400}).near({127, 255, 127})) << at(*shot, {90, 400});
    EXPECT_TRUE(at(*shot, {480, 150}).near({255, 255, 127})) << at(*shot, {480, 150});
}

// A plain test without the fixture, since building a list needs no window. A bad set of triangles
// is refused as a whole; no part of it is kept.
TEST(DrawListTriangles, MalformedTrianglesAreNotAdded) {
    const eng::Vertex three[] = {{{0, 0}, 0, 0}, {{10, 0}, 1, 0}, {{0, 10}, 0, 1}};
    // With three vertices the valid indices are 0 to 2, so the 3 points past the end. The second
    // list does not fill a triangle, and the third is fine but is first offered with no vertices.
    const std::uint16_t pastTheEnd[] = {0, 1, 3}, notThree[] = {0, 1}, fine[] = {0, 1, 2};
    DrawList list;
    list.addTriangles(nullptr, three, pastTheEnd, Color4B{});
    list.addTriangles(nullptr, three, notThree, Color4B{});
    list.addTriangles(nullptr, {}, fine, Color4B{});
    EXPECT_EQ(list.size(), 0u);
    list.addTriangles(nullptr, three, fine, Color4B{});
    // Has to stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(list.size(), 1u);
    const DrawCommand& c = list.commands().front();
    EXPECT_EQ(list.verticesOf(c).size(), 3u);
    EXPECT_EQ(list.triangleCount(), 1u);
    // The box around the vertices stands in the corners.
    EXPECT_EQ(c.corners[0].pos.x, 0);
    // Corner 2 is the box's far corner, {10, 10}, where the triangle itself has no vertex.
    EXPECT_EQ(c.corners[2].pos.x, 10);
    EXPECT_EQ(c.corners[2].pos.y, 10);
    // A command added by hand that claims vertices the list lacks reads as empty.
    DrawCommand forged = c;
    // The list holds three vertices, so a range that starts at 100 lies wholly outside it. The
    // lookup must check the range itself, since add() takes a command with whatever numbers it
    // carries.
    forged.firstVertex = 100;
    EXPECT_TRUE(list.verticesOf(forged).empty());
}

TEST_F(PainterTest, ImagesKeepTheirOrientationAndSubRectangles) {
    auto halves = render->loadTexture(fixture("green_yellow.png"));   // left green, right yellow
    DrawList list;
    list.addQuad(halves.get(), centred(*halves), placeAt({200, 800}), Color4B{});
    // The right half only, as an atlas region: uv from (0.5, 0) to (1, 1).
    list.addQuad(halves.get(), Rect{{-16, -16}, {32, 32}}, placeAt({500, 800}), Color4B{}, {0.5f, 0}, {1, 1});
    // Turned upside down: the halves swap sides.
    list.addQuad(halves.get(), centred(*halves), placeAt({200, 400}, 180), Color4B{});
    const auto shot = draw(list);
    const Rgb green{0, 255, 0}, yellow{255, 255, 0};
    // The sample points lie 16 units either side of the middle, the centre of each half, so
    // rounding at the seam between the colours cannot affect them.
    EXPECT_TRUE(at(*shot, {200 - 16, 800}).near(green));
    EXPECT_TRUE(at(*shot, {200 + 16, 800}).near(yellow));
    // Had the texture coordinates been ignored, the left one of these two points would show the
    // picture's green half.
    EXPECT_TRUE(at(*shot, {500 - 12, 800}).near(yellow));
    EXPECT_TRUE(at(*shot, {500 + 12, 800}).near(yellow));
    EXPECT_TRUE(at(*shot, {200 - 16, 400}).near(yellow));
    EXPECT_TRUE(at(*shot, {200 + 16, 400}).near(green));
}

TEST_F(PainterTest, AnImageDrawnAtOneSizeFrameAfterFrameIsResizedOnceAndLooksTheSame) {
    auto square = render->loadTexture(fixture("blue_square_on_clear.png"));
    auto red = render->loadTexture(fixture("opaque_red.png"));
    DrawList list;
    fillWindow(list, Color4B{255, 255, 255, 255});
    list.addQuad(square.get(), centred(*square), placeAt({200, 700}, 0, 3.3f), Color4B{255, 255, 255, 200});
    list.addQuad(red.get(), centred(*red), placeAt({550, 300}, 0, 2.1f), Color4B{});
    std::vector<std::unique_ptr<Picture>> frames;
    std::vector<int> resized;
    for (int i = 0; i < 5; ++i) {
        frames.push_back(draw(list));
        resized.push_back(render->lastStats().resizedCopies);
    }
    // The first two frames scale the pictures while their size proves steady. From the third on
    // both are drawn from resized copies, and the count is of copies used in that frame, so it
    // stays at 2.
    EXPECT_EQ(resized, (std::vector<int>{0, 0, 2, 2, 2})) << "a copy once the size has held for three frames";
    int differing = 0;
    for (int y = 0; y < frames[0]->height(); ++y) {
        for (int x = 0; x < frames[0]->width(); ++x) {
            // The first frame was drawn by scaling and the last from the resized copies; a
            // difference of up to 2 per channel is allowed for.
            if (!frames[0]->at(x, y).near(frames[4]->at(x, y), 2)) ++differing;
        }
    }
    // This is 746 of the 190976 pixels, enough for a thin edge but far too few for a picture that
    // is shifted or wrongly coloured.
    EXPECT_LT(differing, frames[0]->width() * 2) << "at most a seam of a pixel where rounding differs";
    // Blue at alpha 200 leaves white 55 parts of 255, so red and green come to 55.
    EXPECT_TRUE(at(*frames[4], {200, 700}).near({55, 55, 255}, 4)) << at(*frames[4], {200, 700});

    // An image whose size changes every frame keeps being scaled as it is drawn.
    for (int i = 0; i < 5; ++i) {
        list.clear();
        // The scale goes 1.5, 1.6 and so on up to 1.9. No size repeats, so a copy made for one
        // frame would be of no use in the next.
        list.addQuad(red.get(), centred(*red), placeAt({550, 300}, 0, 1.5f + 0.1f * i), Color4B{});
        draw(list);
        EXPECT_EQ(render->lastStats().resizedCopies, 0);
        EXPECT_EQ(render->lastStats().plainCopies, 1);
    }
}

TEST_F(PainterTest, QuadsOutsideTheWindowAreSkipped) {
    auto red = render->loadTexture(fixture("opaque_red.png"));
    DrawList list;
    list.addQuad(red.get(), centred(*red), placeAt({100000, 100000}), Color4B{});
    // The same far place with a turn, since turned pictures are drawn in another way and have to
    // be skipped as well.
    list.addQuad(red.get(), centred(*red), placeAt({100000, 100000}, 20), Color4B{});
    list.addQuad(red.get(), centred(*red), placeAt({-40, 500}), Color4B{});
    list.addQuad(red.get(), centred(*red), placeAt({-20, 500}), Color4B{});                   // partly inside: drawn
    list.addQuad(red.get(), centred(*red), placeAt({300, 300}), Color4B{255, 255, 255, 0});   // invisible
    const auto shot = draw(list);
    // The two far pictures and the one at x = -40, which ends at -40 + 32 = -8. The one at -20
    // reaches x = 12 and is drawn. The invisible one appears in neither count.
    EXPECT_EQ(render->lastStats().culled, 3);
    EXPECT_EQ(render->lastStats().plainCopies, 1);
    EXPECT_TRUE(at(*shot, {4, 500}).near(kRed));
}

TEST_F(PainterTest, BlendModes) {
    DrawList list;
    list.addQuad(nullptr, Rect{{0, 0}, {200, 200}}, Affine::identity(), Color4B{255, 0, 0, 255});
    list.addQuad(nullptr, Rect{{0, 0}, {200, 200}}, Affine::identity(), Color4B{0, 0, 255, 255}, {0, 0}, {1, 1},
                 eng::BlendMode::Additive);
    list.addQuad(nullptr, Rect{{300, 0}, {200, 200}}, Affine::identity(), Color4B{255, 255, 0, 255});
    list.addQuad(nullptr, Rect{{300, 0}, {200, 200}}, Affine::identity(), Color4B{255, 0, 255, 255}, {0, 0}, {1, 1},
                 eng::BlendMode::Multiply);
    const auto shot = draw(list);
    // Adding blue to red gives magenta. Multiplying yellow by magenta keeps only the channel both
    // have at full, which is red.
    EXPECT_TRUE(at(*shot, {100, 100}).near({255, 0, 255})) << at(*shot, {100, 100});
    EXPECT_TRUE(at(*shot, {400, 100}).near({255, 0, 0})) << at(*shot, {400, 100});
}

TEST_F(PainterTest, TheRoundFadeBlacksOutEverythingOutsideTheCircle) {
    // Builds a round fade with its opening in the middle of the window; the radius is in design
    // units, so 300 means 150 pixels.
    auto iris = [](float radius) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Iris;
        c.center = {373, 512};
        c.radius = radius;
        c.color = Color4B{0, 0, 0, 255};
        return c;
    };
    DrawList list;
    fillWindow(list, Color4B{255, 255, 255, 255});
    list.add(iris(300));
    auto shot = draw(list);
    EXPECT_TRUE(at(*shot, {373, 512}).near(kWhite));
    EXPECT_TRUE(at(*shot, {373 + 280, 512}).near(kWhite));
    EXPECT_TRUE(at(*shot, {373, 512 + 280}).near(kWhite));
    // This point is about 325 units from the centre, beyond the radius of 300, though it is only
    // 230 away along each axis. A fade that left a square opening would fail here.
    EXPECT_TRUE(at(*shot, {373 + 230, 512 + 230}).near(kBlack)) << "inside the square, outside the circle";
    EXPECT_TRUE(at(*shot, {373, 512 + 320}).near(kBlack));
    EXPECT_TRUE(at(*shot, {373 + 320, 512}).near(kBlack));
    EXPECT_TRUE(at(*shot, {5, 5}).near(kBlack));
    EXPECT_TRUE(at(*shot, {740, 1020}).near(kBlack));

    // Off-pixel centres and radii: no seam of the scene may show between the mask and the black.
    for (float radius : {100.3f, 151.7f, 233.9f}) {
        list.clear();
        fillWindow(list, Color4B{255, 255, 255, 255});
        DrawCommand c = iris(radius);
        c.center = {371.3f, 515.6f};
        list.add(c);
        shot = draw(list);
        // The same conversion as in at(): the centre falls in column 185, row 254.
        const int cx = static_cast<int>(371.3f / 2), cy = static_cast<int>((1024 - 515.6f) / 2);
        // Two pixels beyond the radius leave room for the soft or rounded edge of the circle. For
        // radius 100.3 that is 50 + 2 = 52, so the scan to the right starts at column 237.
        const int reach = static_cast<int>(radius / 2) + 2;
        int lit = 0;
        // Four scans run from just outside the circle to the window's edges, along the row and the
        // column of the centre. Each pixel that is not black counts as scene showing through.
        for (int x = cx + reach; x < shot->width(); ++x) lit += !shot->at(x, cy).near(kBlack);
        for (int x = 0; x <= cx - reach; ++x) lit += !shot->at(x, cy).near(kBlack);
        for (int y = cy + reach; y < shot->height(); ++y) lit += !shot->at(cx, y).near(kBlack);
        for (int y = 0; y <= cy - reach; ++y) lit += !shot->at(cx, y).near(kBlack);
        EXPECT_EQ(lit, 0) << "radius " << radius;
    }

    list.clear();
    fillWindow(list, Color4B{255, 255, 255, 255});
    list.add(iris(0));   // closed: all black
    shot = draw(list);
    EXPECT_TRUE(at(*shot, {373, 512}).near(kBlack));

    list.clear();
    fillWindow(list, Color4B{255, 255, 255, 255});
    // The corners are about 633.5 units from the centre, so a radius of 640 takes them all in.
    list.add(iris(640));   // open past every corner: nothing to paint
    shot = draw(list);
    // The white background is the one fill; black painted around the circle would add to the
    // count.
    EXPECT_EQ(render->lastStats().fills, 1);
    EXPECT_TRUE(at(*shot, {2, 2}).near(kWhite));

    // Bad numbers leave the scene uncovered; a centre far beyond int range still draws black.
    list.clear();
    fillWindow(list, Color4B{255, 255, 255, 255});
    list.add(iris(std::nanf("")));
    shot = draw(list);
    EXPECT_TRUE(at(*shot, {373, 512}).near(kWhite));
    list.clear();
    fillWindow(list, Color4B{255, 255, 255, 255});
    // The window is 4e9 units from this centre and the radius is 3e9, so all of it lies outside
    // the circle. Both numbers are beyond what a 32-bit int can hold.
    DrawCommand far = iris(3e9f);
    far.center = {373, 4e9f};
    list.add(far);
    shot = draw(list);
    EXPECT_TRUE(at(*shot, {373, 512}).near(kBlack));
}

TEST_F(PainterTest, ASmallPictureDrawnAtSeveralSizesAtOnceGetsACopyAtEach) {
    // Bubbles of one picture at three sizes, each held for a few frames: each is then copied
    // unscaled from a copy of its own, with the pixels the first frames drew by scaling it.
    auto square = render->loadTexture(fixture("blue_square_on_clear.png"));
    ASSERT_TRUE(square);
    DrawList list;
    fillWindow(list, Color4B{255, 255, 255, 255});
    // Shown at half size, the 64-unit picture becomes 80, 96 and 112 pixels wide. The middles are
    // at x = 125, 190 and 255, so the three overlap and their order matters too.
    for (const float scale : {2.5f, 3.0f, 3.5f}) {
        list.addQuad(square.get(), centred(*square), placeAt({130 * scale - 200, 500}, 0, scale), Color4B{});
    }
    // The first draw is kept as the reference, as no size has been held long enough for a copy
    // yet.
    const auto scaled = draw(list);
    EXPECT_EQ(render->lastStats().resizedCopies, 0);
    std::unique_ptr<Picture> copied;
    // Three more draws bring each size past the three frames it has to hold; the last one is
    // compared.
    for (int frame = 0; frame < 3; ++frame) copied = draw(list);
    // One copy for each size. A picture that remembered just its latest size would keep replacing
    // the others' and not get there.
    EXPECT_EQ(render->lastStats().resizedCopies, 3);
    int differing = 0;
    for (int y = 0; y < copied->height(); ++y) {
        for (int x = 0; x < copied->width(); ++x) differing += !copied->at(x, y).near(scaled->at(x, y));
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(PainterTest, WhatTheRoundFadeCoversWhollyIsNotDrawn) {
    auto red = render->loadTexture(fixture("opaque_red.png"));
    ASSERT_TRUE(red);
    // Builds a white window, the picture at twice its size, which is 64 pixels here, and the fade
    // on top. Only the fade's radius and the picture's place differ between the cases.
    auto frame = [&](float radius, Vec2 picture) {
        DrawList list;
        fillWindow(list, Color4B{255, 255, 255, 255});
        list.addQuad(red.get(), centred(*red), placeAt(picture, 0, 2), Color4B{});
        DrawCommand iris;
        iris.kind = DrawCommand::Kind::Iris;
        iris.center = {373, 512};
        iris.radius = radius;
        list.add(iris);
        return list;
    };
    // Copies drawn: the picture and the circle's mask, or the mask alone.
    auto shot = draw(frame(150, {373, 512}));
    EXPECT_EQ(render->lastStats().plainCopies, 2) << "inside the opening";
    EXPECT_TRUE(at(*shot, {373, 512}).near(kRed));
    // The picture reaches from 36 to 164 both ways. Its corner nearest the centre is still about
    // 406 units away, far outside the radius of 150, so it can be left out without changing a
    // pixel.
    shot = draw(frame(150, {100, 100}));
    EXPECT_EQ(render->lastStats().plainCopies, 1) << "a corner the fade covers";
    EXPECT_TRUE(at(*shot, {100, 100}).near(kBlack));
    // With no opening there is no circle to mask either, so the picture and the mask both drop
    // out.
    draw(frame(0, {373, 512}));
    EXPECT_EQ(render->lastStats().plainCopies, 0) << "closed: nothing but black";
    shot = draw(frame(640, {100, 100}));
    EXPECT_EQ(render->lastStats().plainCopies, 1) << "open past every corner: the picture alone";
    EXPECT_TRUE(at(*shot, {100, 100}).near(kRed));
}

TEST_F(PainterTest, TextsAreRenderedOnceAndMeasuredLikeTheHeadlessBackend) {
    eng::TextStyle style;
    style.font = "Arial Rounded MT Bold";
    style.size = 40;
    style.bold = true;
    auto a = render->renderText("Privacy Policy", style);
    auto again = render->renderText("Privacy Policy", style);
    auto other = render->renderText("Privacy", style);
    ASSERT_TRUE(a && other);
    // The same text in the same style must return the very same texture, which is what spares a
    // new rendering when a text is asked for again.
    EXPECT_EQ(a.get(), again.get());
    EXPECT_NE(a.get(), other.get());
    EXPECT_GT(a->width, other->width);
    EXPECT_GT(a->height, 20);
    // Empty text gives no texture, so callers have to expect a null pointer.
    EXPECT_FALSE(render->renderText("", style));

    DrawList list;
    list.addQuad(a.get(), centred(*a), placeAt({373, 512}), Color4B{});
    const auto shot = draw(list);
    int lit = 0;
    // Scans one pixel row across the text's width. Row 256 is height 512, the middle of the text,
    // and the halving turns units into pixels.
    for (int x = (373 - a->width / 2) / 2; x < (373 + a->width / 2) / 2; ++x) {
        if (shot->at(x, 256).r > 128) ++lit;
    }
    EXPECT_GT(lit, 5) << "the text shows white strokes";
}

TEST_F(PainterTest, AScreenshotIsTheDrawnFrame) {
    desktop_test::TempFolder temp;
    DrawList list;
    fillWindow(list, Color4B{0, 128, 255, 255});
    render->drawFrame(list);
    ASSERT_TRUE(render->saveScreenshot(temp.file("shot.png")));
    Picture shot(temp.file("shot.png"));
    ASSERT_TRUE(shot.loaded());
    // The file has the size of the output in pixels, not the design size of 746 by 1024.
    EXPECT_EQ(shot.width(), 373);
    EXPECT_EQ(shot.height(), 512);
    EXPECT_TRUE(shot.at(100, 100).near({0, 128, 255}));
    EXPECT_EQ(shot.alphaAt(100, 100), 255);
    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(render->saveScreenshot(temp.file("no/such/folder/shot.png")));
}

TEST_F(PainterTest, OneDecisionSaysHowEachCommandIsDrawnAndWhatSdlDrawsWhole) {
    using Way = eng::sdl::DrawListPainter::Way;
    using eng::sdl::WholeDraw;
    // A second painter on the same window, asked directly. It remembers sizes on its own, so the
    // frames painted at the end are the first it has seen.
    eng::sdl::DrawListPainter painter(window->renderer(), true);
    const eng::ExactFit fit{{746, 1024}, 373, 512};
    auto red = render->loadTexture(fixture("opaque_red.png"));                // 64 × 64, opaque
    auto square = render->loadTexture(fixture("blue_square_on_clear.png"));   // 64 × 64, with transparency
    ASSERT_TRUE(red && square);
    render->finishDecoding();   // the decision reads the pixels' layout and opacity
    // Returns a copy of the command, because the list that made it ends with the call. The command
    // refers to the texture, which the pointers above keep alive.
    auto quad = [](const eng::TexturePtr& t, const Affine& place, Color4B tint = {},
                   eng::BlendMode blend = eng::BlendMode::Normal) {
        DrawList list;
        list.addQuad(t.get(), centred(*t), place, tint, {0, 0}, {1, 1}, blend);
        return list.commands().front();
    };
    DrawCommand iris;
    iris.kind = DrawCommand::Kind::Iris;
    iris.center = {373, 512};
    iris.radius = 100;
    DrawList solid;
    solid.addQuad(nullptr, Rect{{0, 0}, {100, 100}}, Affine::identity(), Color4B{10, 20, 30, 255});
    // One row of the table: the way the painter picks for the command, and which draw, if there is
    // one, it hands to SDL as a whole.
    struct Case {
        const char* what;
        DrawCommand command;
        Way way;
        WholeDraw whole;
    };
    // The output is half the design size: a picture placed at scale 2 is drawn at its own size.
    const std::vector<Case> cases{
        {"a picture at its own size", quad(red, placeAt({200, 200}, 0, 2)), Way::UprightCopy, WholeDraw::None},
        {"an opaque picture scaled", quad(red, placeAt({200, 200}, 0, 3)), Way::UprightCopy, WholeDraw::ScaledCopy},
        {"a see-through picture scaled (through the scratch)", quad(square, placeAt({200, 200}, 0, 3)),
         Way::UprightCopy, WholeDraw::None},
        {"an opaque picture scaled, see-through", quad(red, placeAt({200, 200}, 0, 3), Color4B{255, 255, 255, 128}),
         Way::UprightCopy, WholeDraw::None},
        {"a turned picture", quad(square, placeAt({200, 200}, 30, 2)), Way::Sampled, WholeDraw::None},
        {"a turned picture, multiplied", quad(square, placeAt({200, 200}, 30, 2), {}, eng::BlendMode::Multiply),
         Way::TurnedCopy, WholeDraw::TurnedCopy},
        {"a mirrored picture", quad(square, Affine{-2, 0, 0, 2, 200, 200}, {}, eng::BlendMode::Multiply),
         Way::TurnedCopy, WholeDraw::TurnedCopy},
        {"a tiny turned picture", quad(square, placeAt({200, 200}, 30, 0.2f), {}, eng::BlendMode::Multiply),
         Way::Triangles, WholeDraw::None},
        {"a sheared picture", quad(square, Affine{2, 0, 1, 2, 200, 200}), Way::Sampled, WholeDraw::None},
        {"a sheared picture, multiplied", quad(square, Affine{2, 0, 1, 2, 200, 200}, {}, eng::BlendMode::Multiply),
         Way::Triangles, WholeDraw::None},
        {"an invisible picture", quad(red, placeAt({200, 200}, 0, 3), Color4B{255, 255, 255, 0}), Way::Skip,
         WholeDraw::None},
        {"a solid box", solid.commands().front(), Way::Fill, WholeDraw::None},
        {"the round fade", iris, Way::Iris, WholeDraw::None},
    };
    // The blend mode alone can change the answer: a turned or sheared picture is sampled when
    // blended normally, but not when multiplied. This loop has to come before the painting below,
    // since a resized copy would change the answer for the scaled opaque picture.
    for (const Case& c : cases) {
        EXPECT_EQ(painter.wayOf(c.command, fit), c.way) << c.what;
        EXPECT_EQ(painter.howDrawnOf(c.command, fit).whole, c.whole) << c.what;
    }
    // Drawn at the same scale a few frames in a row, the opaque picture gets a copy at that size,
    // which is then copied unscaled: no longer a whole draw.
    DrawList scaled;
    // Taken by its place in the table, so the scaled opaque picture has to stay the second case.
    scaled.add(cases[1].command);
    // The copy comes once the size has held for three frames, so the fourth is drawn from it and
    // the answer asked for afterwards takes it into account.
    for (int frame = 0; frame < 4; ++frame) painter.paint(scaled, fit);
    EXPECT_EQ(painter.howDrawnOf(cases[1].command, fit).whole, WholeDraw::None);
    EXPECT_EQ(painter.lastStats().resizedCopies, 1);
}

}   // namespace
