// The GL ES renderer on small frames whose pixels can be worked out by hand: the blend modes,
// the exact fit at any surface size, turned quads, atlas regions, the round fade, the batching,
// textures freed when let go, a lost context, and sizes and files that make no sense.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/gles/gles_render.h"
#include "tests/gles/gles_run.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace glestest {
namespace {

using eng::BlendMode;
using eng::Color4B;
using eng::DrawCommand;
using eng::DrawList;

// One number serves as the side of the context, the first surface and the default window. With all
// three at 64, a unit is a pixel until a test calls setDesignSize or surfaceChanged, which is why
// quads given in units can be checked at pixel positions directly.
constexpr int kSide = 64;

// The order of the members matters. The context is built before the renderer and destroyed after
// it, and ready calls surfaceCreated only when the context came up. The constructor body then
// gives the size in any case, so each test asserts ready before it draws.
struct Rig {
    EglContext context{kSide, kSide};
    eng::gles::GlesRender render{{kSide, kSide}, desktopFonts()};
    bool ready = context.ok() && render.surfaceCreated();
    Rig() { render.surfaceChanged(kSide, kSide); }
    // Presents the list and reads the context back at once. The list is left as it was, so a test
    // can add to it and call again; what was drawn before is then drawn once more under the
    // additions.
    std::vector<std::uint8_t> frame(const DrawList& list) {
        render.present(list);
        return context.read();
    }
};

// Rows count from the top while units count upwards, so in the default window unit y shows in row
// 63 − y: a quad over y 0 to 8 is looked for at row kSide - 4 = 60. Alpha is dropped, and x and y
// must lie inside the picture because nothing checks them.
std::array<int, 3> at(const std::vector<std::uint8_t>& rgba, int x, int y, int width = kSide) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// A quad over units [x0, x1] × [y0, y1] (y up), whole texture.
DrawCommand quad(const eng::Texture* texture, float x0, float y0, float x1, float y1, Color4B color,
                 BlendMode blend = BlendMode::Normal) {
    DrawCommand c;
    c.texture = texture;
    // The corners go round from the bottom left, counter-clockwise. v is 1 along the lower edge
    // and 0 along the upper one, because a picture's first row is its top; swapping them would
    // turn every picture upside down.
    c.corners[0] = {{x0, y0}, 0, 1};
    c.corners[1] = {{x1, y0}, 1, 1};
    c.corners[2] = {{x1, y1}, 1, 0};
    c.corners[3] = {{x0, y1}, 0, 0};
    c.color = color;
    c.blend = blend;
    return c;
}

// Two levels of slack cover the rounding to bytes: normal blending of red gives 100 · 128/255 +
// 200 · 127/255 = 149.8, which no byte can hold.
void expectNear(std::array<int, 3> got, std::array<double, 3> want, const char* what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 2.0) << what << " channel " << c;
}

TEST(GlesRender, EachBlendModeMixesAsItsFormulaSays) {
    Rig rig;
    ASSERT_TRUE(rig.ready) << rig.context.problem();
    const Color4B dst{200, 100, 50, 255};
    const Color4B src{100, 150, 250, 128};
    const BlendMode modes[] = {BlendMode::Normal, BlendMode::Additive, BlendMode::Multiply, BlendMode::Screen};
    DrawList list;
    // An opaque ground comes first, so that each mode has a known colour to mix with. The four
    // strips above it are 16 wide and do not overlap, and each is read in its middle column: 8,
    // 24, 40 and 56.
    list.add(quad(nullptr, 0, 0, kSide, kSide, dst));
    for (int i = 0; i < 4; ++i) list.add(quad(nullptr, i * 16.0f, 0, i * 16.0f + 16, kSide, src, modes[i]));
    const auto pixels = rig.frame(list);
    const double a = 128 / 255.0;
    std::array<std::array<double, 3>, 4> want;
    for (int c = 0; c < 3; ++c) {
        const double d = (&dst.r)[c], s = (&src.r)[c];
        // In red, d is 200 and s is 100, so the four results are about 149.8, 250.2, 178.0 and
        // 210.8, far enough apart that a mix-up of modes fails. Multiply takes the source colour
        // without its alpha; only the share of the ground that is kept depends on a.
        want[0][c] = s * a + d * (1 - a);
        want[1][c] = std::min(255.0, d + s * a);
        want[2][c] = s * d / 255 + d * (1 - a);
        want[3][c] = d + s * a * (1 - d / 255);
    }
    const char* names[] = {"normal", "additive", "multiply", "screen"};
    for (int i = 0; i < 4; ++i) expectNear(at(pixels, i * 16 + 8, 32), want[i], names[i]);
}

TEST(GlesRender, TheDesignWindowFillsTheWholeSurfaceAtAnySize) {
    Rig rig;
    ASSERT_TRUE(rig.ready) << rig.context.problem();
    // 100 × 50 units on 64 × 64 pixels scale by 0.64 across and 1.28 up, each axis on its own.
    // Unit x = 50 falls on column 32 and unit y = 25 on row 32, so the checks at columns 31 and 33
    // and at row 31 sit right beside the edges.
    rig.render.setDesignSize({100, 50});
    DrawList list;
    list.add(quad(nullptr, 0, 0, 50, 50, {255, 0, 0, 255}));      // the left half
    list.add(quad(nullptr, 50, 25, 100, 50, {0, 255, 0, 255}));   // the top right quarter
    auto pixels = rig.frame(list);
    expectNear(at(pixels, 2, 2), {255, 0, 0}, "top left");
    expectNear(at(pixels, 31, 62), {255, 0, 0}, "bottom left");
    expectNear(at(pixels, 33, 2), {0, 255, 0}, "top right");
    expectNear(at(pixels, 33, 31), {0, 255, 0}, "just above the middle");
    expectNear(at(pixels, 62, 62), {0, 0, 0}, "nothing drawn: black");
    // Turned to a wide surface: the fit follows (drawn in its bottom-left 64 × 16 pixels).
    rig.render.surfaceChanged(kSide, 16);
    // The design size stays 100 × 50, now over rows 48 to 63. The green quad covers the upper half
    // of these, rows 48 to 55, so row 52 is green and row 60 is black.
    pixels = rig.frame(list);
    expectNear(at(pixels, 40, kSide - 12), {0, 255, 0}, "wide: top right");
    expectNear(at(pixels, 40, kSide - 4), {0, 0, 0}, "wide: bottom right");
    expectNear(at(pixels, 10, kSide - 12), {255, 0, 0}, "wide: left");
}

TEST(GlesRender, TurnedQuadsAtlasRegionsAndTheRoundFade) {
    Rig rig;
    ASSERT_TRUE(rig.ready) << rig.context.problem();
    // A 2 × 2 page: red, green / blue, white.
    const Rgba page{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    const eng::TexturePtr texture = rig.render.loadTextureData("page", pngBytes(page));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 2);
    DrawList list;
    // The top-right region (green) over the left half.
    DrawCommand region = quad(texture.get(), 0, 0, 32, kSide, {255, 255, 255, 255});
    for (auto& v : region.corners) {
        // Squeezes the whole-texture corners into one quarter: u from 0 and 1 to 0.5 and 1, v from
        // 0 and 1 to 0 and 0.5. As v = 0 is the top row, that is the page's second pixel.
        v.u = v.u < 0.5f ? 0.5f : 1.0f;
        v.v = v.v < 0.5f ? 0.0f : 0.5f;
    }
    list.add(region);
    // A diamond (a square turned 45°) of solid blue around (48, 32).
    DrawCommand diamond = quad(nullptr, 0, 0, 0, 0, {0, 0, 255, 255});
    // Bottom, right, top, left: the same way round as in quad(), whose zero-sized box only
    // supplied the colour and texture coordinates. The point read later at (38, 22) is about 19
    // from the centre in |x| + |y|, beyond the diamond's 12, yet inside its bounding box.
    const eng::Vec2 corners[4] = {{48, 20}, {60, 32}, {48, 44}, {36, 32}};
    for (int i = 0; i < 4; ++i) diamond.corners[i].pos = corners[i];
    list.add(diamond);
    auto pixels = rig.frame(list);
    expectNear(at(pixels, 16, 16), {0, 255, 0}, "region");
    expectNear(at(pixels, 48, 32), {0, 0, 255}, "diamond centre");
    expectNear(at(pixels, 38, 22), {0, 0, 0}, "outside the diamond, inside its box");

    // The round fade: black outside the circle.
    DrawCommand iris;
    // The fade is added last because it covers what was drawn before it. With radius 16 about (32,
    // 32), pixel 44 is 12 away and keeps the diamond's blue, while (16, 16) is about 22 away and
    // loses the green it had in the frame before.
    iris.kind = DrawCommand::Kind::Iris;
    iris.center = {32, 32};
    iris.radius = 16;
    list.add(iris);
    pixels = rig.frame(list);
    expectNear(at(pixels, 28, 32), {0, 255, 0}, "inside the circle");
    expectNear(at(pixels, 44, 32), {0, 0, 255}, "inside the circle, on the diamond");
    expectNear(at(pixels, 16, 16), {0, 0, 0}, "outside the circle");
    expectNear(at(pixels, 2, 62), {0, 0, 0}, "far outside");
    list.clear();
    iris.radius = 0;
    list.add(quad(nullptr, 0, 0, kSide, kSide, {255, 255, 255, 255}));
    list.add(iris);
    pixels = rig.frame(list);
    expectNear(at(pixels, 32, 32), {0, 0, 0}, "a closed circle covers everything");
}

// A picture too large for the shared pages: a texture of its own.
Rgba wide() {
    Rgba p{300, 1, {}};
    p.pixels.assign(300 * 4, 200);
    return p;
}

TEST(GlesRender, OneDrawCallPerRunOfTextureAndBlend) {
    Rig rig;
    ASSERT_TRUE(rig.ready) << rig.context.problem();
    const eng::TexturePtr a = rig.render.loadTextureData("a", pngBytes(wide()));
    const eng::TexturePtr b = rig.render.loadTextureData("b", pngBytes(wide()));
    DrawList list;
    // The texture is uploaded at its first draw, not when it is loaded, so the upload shows up in
    // this frame's stats.
    for (int i = 0; i < 10; ++i) list.add(quad(a.get(), i, 0, i + 1.0f, 1, {255, 255, 255, 255}));
    rig.frame(list);
    EXPECT_EQ(rig.render.lastStats().drawCalls, 1);
    EXPECT_EQ(rig.render.lastStats().uploads, 1);
    // The ten quads from before are still in the list and form the first run. The change of blend
    // starts the second and the change of texture the third. Thirteen quads are drawn, hence 26
    // triangles; the two skipped ones must not open runs of their own, and only the one off the
    // window counts as culled.
    list.add(quad(a.get(), 0, 0, 1, 1, {255, 255, 255, 255}, BlendMode::Additive));
    list.add(quad(b.get(), 0, 0, 1, 1, {255, 255, 255, 255}, BlendMode::Additive));
    list.add(quad(b.get(), 0, 0, 1, 1, {255, 255, 255, 255}, BlendMode::Additive));
    list.add(quad(b.get(), 1000, 1000, 1001, 1001, {255, 255, 255, 255}));   // off the window: skipped
    list.add(quad(a.get(), 0, 0, 1, 1, {255, 255, 255, 0}));                 // no opacity: skipped
    rig.frame(list);
    EXPECT_EQ(rig.render.lastStats().drawCalls, 3);
    EXPECT_EQ(rig.render.lastStats().triangles, 26);
    EXPECT_EQ(rig.render.lastStats().culled, 1);
    EXPECT_EQ(rig.render.lastStats().uploads, 1) << "a is uploaded once, b now";
    rig.frame(list);
    EXPECT_EQ(rig.render.lastStats().uploads, 0);

    // Small pictures share a page, and solid quads the page's white pixel: one call for all.
    const eng::TexturePtr c = rig.render.loadTextureData("c", pngBytes(Rgba{1, 1, {255, 0, 0, 255}}));
    const eng::TexturePtr d = rig.render.loadTextureData("d", pngBytes(Rgba{2, 1, {0, 255, 0, 255, 0, 255, 0, 255}}));
    list.clear();
    // No two neighbours in this list have the same source, so with separate textures the twelve
    // quads would take twelve calls.
    for (int i = 0; i < 4; ++i) {
        list.add(quad(c.get(), i * 16.0f, 0, i * 16.0f + 8, 8, {255, 255, 255, 255}));
        list.add(quad(d.get(), i * 16.0f + 8, 0, i * 16.0f + 16, 8, {255, 255, 255, 255}));
        list.add(quad(nullptr, i * 16.0f, 8, i * 16.0f + 16, 16, {0, 0, 255, 255}));
    }
    const auto pixels = rig.frame(list);
    EXPECT_EQ(rig.render.lastStats().drawCalls, 1);
    expectNear(at(pixels, 4, kSide - 4), {255, 0, 0}, "c from its place on the page");
    expectNear(at(pixels, 12, kSide - 4), {0, 255, 0}, "d from its place on the page");
    expectNear(at(pixels, 4, kSide - 12), {0, 0, 255}, "a solid quad");
}

TEST(GlesRender, MeshesAreDrawnWithTheirOwnIndicesAndPremultipliedBlending) {
    Rig rig;
    ASSERT_TRUE(rig.ready) << rig.context.problem();
    // A page of one premultiplied half-transparent white pixel.
    const eng::TexturePtr page = rig.render.loadTextureData("page", pngBytes(Rgba{1, 1, {128, 128, 128, 128}}));
    DrawList list;
    list.add(quad(nullptr, 0, 0, kSide, kSide, {0, 0, 200, 255}));
    // Two triangles of a strip over the left half, with an unused vertex between.
    const eng::Vertex vertices[] = {
        {{0, 0}, 0, 0}, {{32, 0}, 0, 0}, {{99, 99}, 0, 0}, {{32, kSide}, 0, 0}, {{0, kSide}, 0, 0}};
    // The indices pass over vertex 2, which lies outside the window at (99, 99). Taking the
    // vertices in plain order would pull a triangle out there.
    const std::uint16_t indices[] = {0, 1, 3, 0, 3, 4};
    list.addTriangles(page.get(), vertices, indices, {255, 255, 255, 255}, BlendMode::Normal, true);
    list.addTriangles(page.get(), vertices, indices, {255, 255, 255, 255}, BlendMode::Normal, true);
    const auto pixels = rig.frame(list);
    // The background is one call and both premultiplied meshes are the other.
    EXPECT_EQ(rig.render.lastStats().drawCalls, 2) << "the two meshes share one run";
    EXPECT_EQ(rig.render.lastStats().triangles, 2 + 4);
    // Premultiplied: 128 + dst · (1 − 128/255), twice over the blue background.
    const auto over = [](double dst) { return 128 + dst * (1 - 128 / 255.0); };
    expectNear(at(pixels, 16, 32), {over(over(0)), over(over(0)), over(over(200))}, "mesh");
    expectNear(at(pixels, 48, 32), {0, 0, 200}, "beside the mesh");
}

TEST(GlesRender, ATextureLetGoFreesItsGlTexture) {
    Rig rig;
    ASSERT_TRUE(rig.ready) << rig.context.problem();
    GLint before = 0;
    eng::TexturePtr t = rig.render.loadTextureData("t", pngBytes(wide()));
    DrawList list;
    list.add(quad(t.get(), 0, 0, 8, 8, {255, 255, 255, 255}));
    rig.frame(list);
    // This relies on the frame leaving its last texture bound. The only quad uses t, whose picture
    // is large enough for a texture of its own, so the name read here is t's; a small picture
    // would give the name of a shared page.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
    ASSERT_NE(before, 0);
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(before)));
    // The list's command points at t's texture, so the list is emptied first. The GL texture must
    // be gone as soon as the last owner lets go, with no further frame drawn.
    list.clear();
    t.reset();
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(before)));
}

TEST(GlesRender, AfterALostContextTheNextFrameIsTheSame) {
    Rig rig;
    ASSERT_TRUE(rig.ready) << rig.context.problem();
    const eng::TexturePtr page =
        rig.render.loadTextureData("page", pngBytes(Rgba{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}}));
    eng::TextStyle style;
    style.size = 20;
    const eng::TexturePtr label = rig.render.renderText("Hi", style);
    ASSERT_NE(label, nullptr);
    DrawList list;
    list.add(quad(page.get(), 0, 0, 40, 40, {255, 255, 255, 255}));
    list.add(quad(label.get(), 10, 10, 10.0f + label->width, 10.0f + label->height, {255, 255, 255, 200}));
    const auto before = rig.frame(list);
    // The order is that of a real loss: the renderer is told, a frame comes while there is no
    // context, then a new context is made and surfaceCreated runs again. surfaceChanged is not
    // repeated, so the size has to survive.
    rig.render.contextLost();
    rig.render.present(list);   // nothing to draw into: harmless
    ASSERT_TRUE(rig.context.create());
    ASSERT_TRUE(rig.render.surfaceCreated());
    const auto after = rig.frame(list);
    // The test loads neither the page nor the label again, so the renderer has to bring both back
    // itself. The frames are then compared byte for byte, without slack.
    EXPECT_EQ(rig.render.lastStats().uploads, 2);
    EXPECT_TRUE(before == after);
}

TEST(GlesRender, SizesAndFilesThatMakeNoSenseAreHarmless) {
    Rig rig;
    ASSERT_TRUE(rig.ready) << rig.context.problem();
    test_support::LogCapture log;
    DrawList list;
    list.add(quad(nullptr, 0, 0, kSide, kSide, {255, 255, 255, 255}));
    // Zero, negative and huge sizes come in turn, and the product of the huge pair would overflow
    // an int. The usable size stands last so that the steps below have a surface to draw on.
    for (auto [w, h] : {std::pair{0, 0}, {-5, 10}, {10, -1}, {1 << 30, 1 << 30}, {kSide, kSide}}) {
        rig.render.surfaceChanged(w, h);
        rig.render.present(list);
        EXPECT_LE(rig.render.surfaceWidth(), 16384);
    }
    EXPECT_TRUE(log.logged("engine", "a surface of 0 x 0 pixels shows nothing"));
    EXPECT_EQ(rig.render.loadTexture("/nonexistent/picture.png"), nullptr);
    EXPECT_TRUE(log.logged("engine", "/nonexistent/picture.png"));
    const std::vector<unsigned char> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_EQ(rig.render.loadTextureData("junk", junk), nullptr);
    EXPECT_EQ(rig.render.renderText("", {}), nullptr);
    // A frame with commands that hold no numbers.
    DrawCommand bad = quad(nullptr, NAN, 0, INFINITY, 1, {255, 255, 255, 255});
    DrawCommand iris;
    iris.kind = DrawCommand::Kind::Iris;
    iris.radius = NAN;
    list.add(bad);
    list.add(iris);
    rig.render.present(list);
}

// Picture files are sized from their headers when they load and decoded on a worker, to be taken
// at their first draw; one whose data does not decode is named once and left undrawn.
TEST(GlesRender, PictureFilesAreDecodedAheadAndOneThatDoesNotDecodeIsNamedOnce) {
    Rig rig;
    ASSERT_TRUE(rig.ready) << rig.context.problem();
    test_support::TempFolder temp;
    const auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        // The stream is a temporary, so the file is closed and complete when this statement ends,
        // before anything loads it.
        std::ofstream(temp.file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    std::vector<unsigned char> bytes =
        pngBytes(Rgba{2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}});
    write("red.png", bytes);
    // A PNG's signature and IHDR chunk take its first 33 bytes, so the width and height stay
    // readable; the last 12 bytes are kept as well. red.png has to be written before this loop, as
    // both files come from the same buffer.
    for (std::size_t i = 41; i + 12 < bytes.size(); ++i) bytes[i] ^= 0x5a;   // the image data, not its header
    write("garbled.png", bytes);

    test_support::LogCapture log;
    const eng::TexturePtr good = rig.render.loadTexture(temp.file("red.png"));
    const eng::TexturePtr garbled = rig.render.loadTexture(temp.file("garbled.png"));
    ASSERT_TRUE(good && garbled) << "both headers are sound";
    EXPECT_EQ(good->width, 2);
    DrawList list;
    // The white ground tells the cases apart: an undrawn picture leaves white, a drawn one red.
    list.add(quad(nullptr, 0, 0, kSide, kSide, {255, 255, 255, 255}));
    list.add(quad(garbled.get(), 0, 0, kSide / 2.0f, kSide, {255, 255, 255, 255}));
    list.add(quad(good.get(), kSide / 2.0f, 0, kSide, kSide, {255, 255, 255, 255}));
    // The first frame must already show the red picture, so a decode still under way may not be
    // passed over. The second frame is there to show that the failure is not logged again: the
    // count below allows one engine line for both.
    for (int i = 0; i < 2; ++i) {
        const auto pixels = rig.frame(list);
        expectNear(at(pixels, 48, 32), {255, 0, 0}, "the picture decoded ahead");
        expectNear(at(pixels, 16, 32), {255, 255, 255}, "nothing in the garbled one's place");
    }
    ASSERT_EQ(log.tagged("engine").size(), 1u);
    EXPECT_TRUE(log.logged("engine", "cannot load the picture " + temp.file("garbled.png")));
}

}   // namespace
}   // namespace glestest
