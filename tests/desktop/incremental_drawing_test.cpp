// Frames drawn only where they changed, on the window or on a squeezed scene's canvas, against the
// same frames drawn whole; frames that did not change are not drawn; the geometry behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <cmath>
#include <vector>

#include "desktop_test_support.h"
#include "tests/support/log_capture.h"
#include "engine/sdl/frame_changes.h"
#include "engine/sdl/sdl_render.h"
#include "engine/sdl/sdl_texture.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sdl/turned_rect.h"

namespace {

using desktop_test::fixture;
using desktop_test::Picture;
using eng::Affine;
using eng::Color4B;
using eng::DrawList;
using eng::Rect;
using eng::Vec2;
using eng::sdl::FrameChanges;
using eng::sdl::PixelBox;

Affine placeAt(Vec2 p, float degreesClockwise = 0, float scaleX = 1, float scaleY = 1) {
    const float r = -degreesClockwise * 3.14159265f / 180;
    return Affine{std::cos(r) * scaleX, std::sin(r) * scaleX, -std::sin(r) * scaleY, std::cos(r) * scaleY, p.x, p.y};
}

Rect centred(const eng::Texture& t) {
    return Rect{{-t.width / 2.0f, -t.height / 2.0f}, {static_cast<float>(t.width), static_cast<float>(t.height)}};
}

// --- turned rectangles ------------------------------------------------------------------------------

SDL_FPoint onScreen(const Affine& a, float x, float y) {
    const Vec2 p = a.apply({x, y});
    return SDL_FPoint{p.x, -p.y};   // y down
}

TEST(TurnedRect, RectanglesAreTurnedCopiesAndShearedQuadsAreNot) {
    struct Case {
        const char* what;
        Affine transform;
        bool rectangle;
        double degrees;
        SDL_RendererFlip flip;
        float width, height;
    };
    const std::vector<Case> cases{
        {"upright", placeAt({100, -100}), true, 0, SDL_FLIP_NONE, 60, 40},
        {"a quarter clockwise", placeAt({100, -100}, 90), true, 90, SDL_FLIP_NONE, 60, 40},
        {"30 degrees, stretched", placeAt({100, -100}, 30, 2, 0.5f), true, 30, SDL_FLIP_NONE, 120, 20},
        // Mirrored, then turned 40 degrees clockwise: SDL flips, then turns the same way.
        {"mirrored and turned", placeAt({100, -100}, 40, -1, 1), true, 40, SDL_FLIP_HORIZONTAL, 60, 40},
        {"upside down", placeAt({100, -100}, 180), true, 180, SDL_FLIP_NONE, 60, 40},
        {"turned, then squeezed", placeAt({0, 0}, 30).then(Affine{1, 0, 0, 0.8f, 100, -100}), false, 0, SDL_FLIP_NONE,
         0, 0},
        {"a hair of shear", placeAt({0, 0}, 30).then(Affine{1, 0, 0, 0.998f, 100, -100}), true, 30, SDL_FLIP_NONE, 60,
         40},
        {"collapsed", placeAt({100, -100}, 30, 0, 1), false, 0, SDL_FLIP_NONE, 0, 0},
    };
    for (const Case& c : cases) {
        // A 60 × 40 image centred on its place: bottom-left, bottom-right, top-right, top-left.
        const SDL_FPoint corners[4] = {onScreen(c.transform, -30, -20), onScreen(c.transform, 30, -20),
                                       onScreen(c.transform, 30, 20), onScreen(c.transform, -30, 20)};
        const auto turned = eng::sdl::turnedRectOf(corners);
        ASSERT_EQ(turned.has_value(), c.rectangle) << c.what;
        if (!turned) continue;
        EXPECT_NEAR(std::remainder(turned->degrees - c.degrees, 360.0), 0, 0.05) << c.what;
        EXPECT_EQ(turned->flip, c.flip) << c.what;
        EXPECT_NEAR(turned->dst.x + turned->dst.w / 2, 100, 0.01) << c.what;
        EXPECT_NEAR(turned->dst.y + turned->dst.h / 2, 100, 0.01) << c.what;
        EXPECT_NEAR(turned->dst.w, c.width, 0.1) << c.what;
        EXPECT_NEAR(turned->dst.h, c.height, 0.1) << c.what;
    }
}

// --- boxes and frame changes -------------------------------------------------------------------

TEST(FrameBoxes, BoxesJoinWhereThatAddsNothingAndDownToTheMost) {
    using eng::sdl::mergeBoxes;
    // Nested and nearly equal boxes join; two far apart stay apart; empties go.
    auto boxes =
        mergeBoxes({{0, 0, 100, 100}, {10, 10, 50, 50}, {2, 0, 102, 100}, {300, 300, 310, 310}, {5, 5, 5, 9}}, 8);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (PixelBox{0, 0, 102, 100}));
    EXPECT_EQ(boxes[1], (PixelBox{300, 300, 310, 310}));
    // Two overlapping only at a corner would draw more joined: they stay two.
    EXPECT_EQ(mergeBoxes({{0, 0, 100, 100}, {90, 90, 190, 190}}, 8).size(), 2u);
    // Too many: the pairs that grow least join first.
    boxes = mergeBoxes({{0, 0, 10, 10}, {20, 0, 30, 10}, {500, 500, 510, 510}}, 2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (PixelBox{0, 0, 30, 10}));
}

TEST(FrameBoxes, ManyBoxesEndAsAtMostTheMostThatHoldEveryOne) {
    using eng::sdl::mergeBoxes;
    // Enough scattered boxes that they are first gathered on a grid: whatever joins, every pixel
    // of every box is still drawn, and a box inside another leaves no box of its own.
    for (const int count : {40, 300, 2000}) {
        std::vector<PixelBox> boxes;
        unsigned seed = 12345;
        auto next = [&](int below) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(below));
        };
        for (int i = 0; i < count; ++i) {
            const int x = next(740), y = next(1020), w = 1 + next(40), h = 1 + next(40);
            boxes.push_back({x, y, x + w, y + h});
        }
        const auto merged = mergeBoxes(boxes, 16);
        ASSERT_LE(merged.size(), 16u) << count;
        ASSERT_FALSE(merged.empty()) << count;
        for (const PixelBox& b : boxes) {
            const bool held = std::any_of(merged.begin(), merged.end(), [&](const PixelBox& m) {
                return m.x0 <= b.x0 && m.y0 <= b.y0 && m.x1 >= b.x1 && m.y1 >= b.y1;
            });
            ASSERT_TRUE(held) << count << " boxes: one is lost";
        }
        for (std::size_t i = 0; i < merged.size(); ++i) {
            for (std::size_t j = i + 1; j < merged.size(); ++j) {
                EXPECT_GT(merged[i].unite(merged[j]).area(), merged[i].area() + merged[j].area())
                    << count << " boxes: two that join for nothing stayed apart";
            }
        }
    }
}

class FrameChangesTest : public ::testing::Test {
protected:
    // Textures without pixels: only their identity matters here.
    std::shared_ptr<eng::sdl::SdlTexture> texture() {
        auto t = std::make_shared<eng::sdl::SdlTexture>(nullptr, alive);
        t->width = t->height = 20;
        return t;
    }
    eng::ExactFit fit{{746, 1024}, 746, 1024};
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

TEST_F(FrameChangesTest, OnlyTheBoxesOfChangedCommandsBeforeAndAfterAreRedrawn) {
    auto a = texture(), b = texture();
    auto frame = [&](float bx, Color4B tint, bool withThird) {
        DrawList list;
        list.addQuad(a.get(), Rect{{0, 0}, {746, 1024}}, Affine::identity(), Color4B{});
        list.addQuad(b.get(), Rect{{-10, -10}, {20, 20}}, placeAt({bx, 500}), tint);
        list.addQuad(a.get(), Rect{{-10, -10}, {20, 20}}, placeAt({600, 100}), Color4B{});
        if (withThird) list.addQuad(b.get(), Rect{{-10, -10}, {20, 20}}, placeAt({300, 900}), Color4B{});
        return list;
    };
    FrameChanges changes;
    EXPECT_TRUE(changes.compare(frame(100, {}, false), fit).whole) << "nothing drawn yet";
    EXPECT_TRUE(changes.compare(frame(100, {}, false), fit).unchanged());

    // The middle sprite moves: its old and new places, padded, and nothing else.
    auto moved = changes.compare(frame(104, {}, false), fit);
    ASSERT_FALSE(moved.whole);
    ASSERT_EQ(moved.boxes.size(), 1u);
    EXPECT_EQ(moved.boxes[0], (PixelBox{88, 512, 116, 536}));

    // A tint is a change too; a sprite coming at the end adds its own box only.
    EXPECT_EQ(changes.compare(frame(104, {255, 0, 0, 255}, false), fit).boxes.size(), 1u);
    auto added = changes.compare(frame(104, {255, 0, 0, 255}, true), fit);
    ASSERT_EQ(added.boxes.size(), 1u);
    EXPECT_EQ(added.boxes[0], (PixelBox{288, 112, 312, 136}));

    // Another picture at the same address is not the same picture.
    DrawList list = frame(104, {255, 0, 0, 255}, true);
    const eng::Texture* before = b.get();
    b = texture();   // the old one may or may not be reused: compare by serial either way
    DrawList again;
    for (auto c : list.commands()) {
        if (c.texture == before) c.texture = b.get();
        again.add(c);
    }
    EXPECT_FALSE(changes.compare(again, fit).unchanged());

    // A new output, or one that lost its pixels, is drawn whole.
    EXPECT_TRUE(changes.compare(again, eng::ExactFit{{746, 1024}, 373, 512}).whole);
    changes.forget();
    EXPECT_TRUE(changes.compare(again, eng::ExactFit{{746, 1024}, 373, 512}).whole);
}

TEST_F(FrameChangesTest, TrianglesChangeWithAnyVertexOrIndexAndRedrawTheirWholeBox) {
    auto a = texture();
    auto frame = [&](float lastX, std::uint16_t lastIndex) {
        const eng::Vertex vertices[] = {
            {{100, 100}, 0, 0}, {{200, 100}, 1, 0}, {{200, 200}, 1, 1}, {{lastX, 200}, 0, 1}};
        const std::uint16_t indices[] = {0, 1, 2, 0, 2, lastIndex};
        DrawList list;
        list.addQuad(a.get(), Rect{{0, 0}, {746, 1024}}, Affine::identity(), Color4B{});
        list.addTriangles(a.get(), vertices, indices, Color4B{});
        return list;
    };
    FrameChanges changes;
    EXPECT_TRUE(changes.compare(frame(100, 3), fit).whole);
    EXPECT_TRUE(changes.compare(frame(100, 3), fit).unchanged());
    // One vertex moves: the box around the mesh before and after, padded.
    auto moved = changes.compare(frame(90, 3), fit);
    ASSERT_EQ(moved.boxes.size(), 1u);
    EXPECT_EQ(moved.boxes[0], (PixelBox{88, 822, 202, 926}));
    // Another index over the same vertices changes the picture too.
    EXPECT_FALSE(changes.compare(frame(90, 1), fit).unchanged());
}

TEST_F(FrameChangesTest, ACommandThatCameOrWentLeavesTheOthersUnchanged) {
    // A sprite appears before two still ones while the last one moves: only the newcomer and the
    // mover's places are drawn, not the still ones between them.
    auto a = texture(), b = texture(), c = texture();
    auto frame = [&](bool withNewcomer, float lastX) {
        DrawList list;
        if (withNewcomer) list.addQuad(c.get(), Rect{{-10, -10}, {20, 20}}, placeAt({100, 100}), Color4B{});
        list.addQuad(a.get(), Rect{{-10, -10}, {20, 20}}, placeAt({300, 500}), Color4B{});
        list.addQuad(b.get(), Rect{{-10, -10}, {20, 20}}, placeAt({500, 500}), Color4B{});
        list.addQuad(a.get(), Rect{{-10, -10}, {20, 20}}, placeAt({lastX, 900}), Color4B{});
        return list;
    };
    FrameChanges changes;
    changes.compare(frame(false, 600), fit);
    for (const bool withNewcomer : {true, false}) {
        const auto result = changes.compare(frame(withNewcomer, withNewcomer ? 604 : 600), fit);
        ASSERT_FALSE(result.whole);
        ASSERT_EQ(result.boxes.size(), 2u) << (withNewcomer ? "came" : "went");
        for (const PixelBox& box : result.boxes) {
            EXPECT_FALSE(box.overlaps(PixelBox{290, 514, 310, 534})) << "the first still sprite";
            EXPECT_FALSE(box.overlaps(PixelBox{490, 514, 510, 534})) << "the second still sprite";
        }
    }
}

// --- drawing ------------------------------------------------------------------------------------

// Two offscreen windows side by side: one draws only what changed, the other every frame whole.
class IncrementalDrawingTest : public ::testing::Test {
protected:
    struct Side {
        std::unique_ptr<eng::sdl::SdlWindow> window;
        std::unique_ptr<eng::sdl::SdlRender> render;
        eng::TexturePtr square, red, halves;
    };

    void SetUp() override {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        for (Side* side : {&changed, &whole}) {
            eng::sdl::WindowOptions options;
            options.offscreen = true;
            options.width = 746;
            options.height = 1024;
            std::string error;
            side->window = eng::sdl::SdlWindow::create(options, error);
            ASSERT_TRUE(side->window) << error;
            side->render = std::make_unique<eng::sdl::SdlRender>(side->window->renderer(), eng::Size{746, 1024});
            side->square = side->render->loadTexture(fixture("blue_square_on_clear.png"));
            side->red = side->render->loadTexture(fixture("opaque_red.png"));
            side->halves = side->render->loadTexture(fixture("green_yellow.png"));
            ASSERT_TRUE(side->square && side->red && side->halves);
        }
    }
    void TearDown() override {
        for (Side* side : {&changed, &whole}) {
            side->render.reset();
            side->window.reset();
        }
        SDL_Quit();
    }

    // Frame i of a little scene seen through the scene's own transform: a background, a sprite
    // sliding and turning, one pulsing, one that comes and goes, a still one, a sheared one.
    // `band`: the background is an opaque picture stretched over a band across the middle, with
    // black above and below it.
    static DrawList frame(const Side& s, int i, const Affine& scene = Affine::identity(), bool band = false) {
        DrawList list;
        auto add = [&](const eng::TexturePtr& t, const Affine& place, Color4B tint) {
            list.addQuad(t.get(), centred(*t), place.then(scene), tint);
        };
        if (band) {
            list.addQuad(s.red.get(), Rect{{0, 260.3f}, {746, 551.4f}}, scene, Color4B{});
        } else {
            list.addQuad(nullptr, Rect{{0, 0}, {746, 1024}}, scene, Color4B{250, 240, 220, 255});
        }
        add(s.square, placeAt({150.0f + 9 * i, 300}, 7.0f * i, 1.5f, 1.5f), Color4B{});
        const float pulse = 1 + 0.05f * static_cast<float>(i % 4);
        add(s.red, placeAt({500, 700}, 0, pulse, pulse), Color4B{255, 255, 255, 200});
        if (i % 3 != 1) add(s.red, placeAt({230, 640}, 20), Color4B{});
        add(s.halves, placeAt({400, 200}), Color4B{});
        add(s.square, placeAt({0, 0}, 25.0f + static_cast<float>(i)).then(Affine{1.4f, 0, 0, 0.7f, 600, 450}),
            Color4B{});
        return list;
    }

    static std::unique_ptr<Picture> readBack(const Side& s) { return desktop_test::readBack(s.window->renderer()); }
    static int differingPixels(const Picture& a, const Picture& b) {
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) differing += (a.argb(x, y) & 0xffffff) != (b.argb(x, y) & 0xffffff);
        }
        return differing;
    }

    // Draws frames 0..count-1 on both sides and checks every picture; true when all agreed.
    void drawAndCompare(int count, const Affine& scene, bool band = false) {
        int boxedFrames = 0;
        for (int i = 0; i < count; ++i) {
            for (Side* side : {&changed, &whole}) {
                if (side == &whole) side->render->invalidate();
                ASSERT_TRUE(side->render->drawFrame(frame(*side, i, scene, band))) << "frame " << i;
            }
            boxedFrames += changed.render->lastStats().boxes > 0;
            const auto a = readBack(changed), b = readBack(whole);
            EXPECT_EQ(differingPixels(*a, *b), 0) << "frame " << i;
        }
        EXPECT_GT(boxedFrames, count / 2) << "most frames were drawn in boxes";
    }

    Side changed, whole;
};

TEST_F(IncrementalDrawingTest, FramesDrawnWhereTheyChangedMatchFramesDrawnWhole) {
    drawAndCompare(12, Affine::identity());
}

TEST_F(IncrementalDrawingTest, ASqueezedSceneIsPaintedStraightOntoTheWindowWithSampledPictures) {
    // The scene squeezed to 0.91 of its height about its centre: every turned picture is a
    // parallelogram on the window, drawn box by box with the same pixels as drawn whole.
    const Affine squeeze{1, 0, 0, 0.91f, 0, 512 * (1 - 0.91f)};
    drawAndCompare(12, squeeze);

    // Every turned picture, the sheared one too, is sampled: no triangles.
    changed.render->invalidate();
    ASSERT_TRUE(changed.render->drawFrame(frame(changed, 2, squeeze)));
    EXPECT_EQ(changed.render->lastStats().turnedCopies, 3);
    EXPECT_EQ(changed.render->lastStats().geometryCalls, 0);
}

TEST_F(IncrementalDrawingTest, BoxesAreClearedOnlyAroundAnOpaqueBackgroundAndMatchFramesDrawnWhole) {
    // Sprites cross the band's edges, so boxes hold both the picture and the black around it.
    drawAndCompare(12, Affine::identity(), true);
    drawAndCompare(12, Affine{1, 0, 0, 0.91f, 0, 512 * (1 - 0.91f)}, true);
}

TEST_F(IncrementalDrawingTest, AnUnchangedFrameIsNotDrawnUntilTheWindowIsSpoilt) {
    const DrawList list = frame(changed, 3);
    EXPECT_TRUE(changed.render->drawFrame(list));
    const auto first = readBack(changed);
    EXPECT_FALSE(changed.render->drawFrame(list));
    EXPECT_FALSE(changed.render->drawFrame(frame(changed, 3)));
    EXPECT_EQ(changed.render->framesSkipped(), 2u);
    const auto kept = readBack(changed);
    EXPECT_EQ(differingPixels(*first, *kept), 0) << "a skipped frame leaves the picture as it was";
    changed.render->invalidate();   // an expose, a resize, a switch to fullscreen
    EXPECT_TRUE(changed.render->drawFrame(list));
    EXPECT_EQ(changed.render->lastStats().boxes, 0) << "drawn whole";
}

TEST_F(IncrementalDrawingTest, PicturesCopiedUnscaledThatMoveLessThanAPixelChangeNothing) {
    // A picture at its own size and one with transparency drawn larger (through the scratch) drift
    // a third of a pixel a frame over a still background: a frame is drawn only when one of them
    // lands on other whole pixels, and then matches the frame drawn whole.
    auto drifting = [](const Side& s, int i) {
        DrawList list;
        list.addQuad(nullptr, Rect{{0, 0}, {746, 1024}}, Affine::identity(), Color4B{250, 240, 220, 255});
        const float step = 0.34f * static_cast<float>(i);
        list.addQuad(s.halves.get(), centred(*s.halves), placeAt({400.2f + step, 200}), Color4B{});
        list.addQuad(s.square.get(), centred(*s.square), placeAt({200.1f, 600 + step}, 0, 1.5f, 1.5f), Color4B{});
        return list;
    };
    int drawn = 0;
    for (int i = 0; i < 12; ++i) {
        whole.render->invalidate();
        ASSERT_TRUE(whole.render->drawFrame(drifting(whole, i)));
        drawn += changed.render->drawFrame(drifting(changed, i));
        EXPECT_EQ(differingPixels(*readBack(changed), *readBack(whole)), 0) << "frame " << i;
    }
    EXPECT_GT(drawn, 1) << "frames where a picture lands on other pixels are drawn";
    EXPECT_LT(drawn, 10) << "frames where neither does are not";
}

TEST_F(IncrementalDrawingTest, PicturesOnlyTheCacheHoldsGiveBackTheirPixelsAndComeBackWhenDrawn) {
    eng::sdl::SdlRender& render = *changed.render;
    auto held = render.loadTexture(fixture("opaque_red.png"));   // the cache's reference only
    auto shared = render.loadTexture(fixture("blue_square_on_clear.png"));
    auto sprite = shared;   // and a sprite's
    render.finishDecoding();
    auto* heldSdl = dynamic_cast<eng::sdl::SdlTexture*>(held.get());
    ASSERT_TRUE(heldSdl && heldSdl->handle());
    // Every picture held once is let go: `held` and the three the fixture keeps.
    EXPECT_EQ(render.releaseUnusedPictures(), 4);
    EXPECT_EQ(heldSdl->handle(), nullptr);
    EXPECT_NE(dynamic_cast<eng::sdl::SdlTexture*>(shared.get())->handle(), nullptr);

    DrawList list;
    list.addQuad(held.get(), centred(*held), placeAt({200, 800}), Color4B{});
    render.invalidate();
    ASSERT_TRUE(render.drawFrame(list));
    EXPECT_NE(heldSdl->handle(), nullptr) << "loaded again from its file";
    const auto shot = readBack(changed);
    EXPECT_TRUE(shot->at(200, 224).near({255, 0, 0})) << shot->at(200, 224);
}

// A picture whose file was swapped after its pixels were let go is not decoded again: its header
// no longer gives the size it had. The swap here is a 54-byte BMP that claims 30000 x 30000, which
// a decoder would try to allocate 2.7 GB for.
TEST_F(IncrementalDrawingTest, APictureWhoseFileChangedSizeIsNotLoadedAgain) {
    eng::sdl::SdlRender& render = *changed.render;
    desktop_test::TempFolder temp;
    const std::string file = temp.file("swapped.png");
    std::filesystem::copy_file(fixture("opaque_red.png"), file);
    auto held = render.loadTexture(file);
    render.finishDecoding();
    auto* heldSdl = dynamic_cast<eng::sdl::SdlTexture*>(held.get());
    ASSERT_TRUE(heldSdl && heldSdl->handle());
    render.releaseUnusedPictures();
    ASSERT_EQ(heldSdl->handle(), nullptr);
    {
        auto le = [](std::ofstream& out, std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "BM";
        le(out, 54, 4), le(out, 0, 4), le(out, 54, 4);                 // file size, reserved, pixel offset
        le(out, 40, 4), le(out, 30000, 4), le(out, 30000, 4);          // header size, width, height
        le(out, 1, 2), le(out, 24, 2), le(out, 0, 4), le(out, 0, 4);   // planes, bits, no compression, size
        le(out, 2835, 4), le(out, 2835, 4), le(out, 0, 4), le(out, 0, 4);
    }

    test_support::LogCapture log;
    DrawList list;
    list.addQuad(held.get(), centred(*held), placeAt({200, 800}), Color4B{});
    render.invalidate();
    render.drawFrame(list);
    EXPECT_EQ(heldSdl->handle(), nullptr);
    EXPECT_TRUE(log.has("cannot load the picture")) << "named once";
}

TEST_F(IncrementalDrawingTest, ASmallerCopyReplacesAPictureUntilItIsDrawnLarger) {
    eng::sdl::SdlRender& render = *changed.render;
    auto red = render.loadTexture(fixture("opaque_red.png"));
    auto* sdl = dynamic_cast<eng::sdl::SdlTexture*>(red.get());
    auto drawAt = [&](float scale) {
        DrawList list;
        list.addQuad(red.get(), centred(*red), placeAt({200, 800}, 0, scale, scale), Color4B{});
        render.invalidate();
        render.drawFrame(list);
        return readBack(changed);
    };
    for (int i = 0; i < 4; ++i) drawAt(0.95f);
    EXPECT_EQ(sdl->pixelWidth(), 61) << "the 61-pixel copy took the 64-pixel picture's place";
    EXPECT_EQ(red->width, 64) << "its size in window units stays";
    auto shot = drawAt(3.0f);
    EXPECT_EQ(sdl->pixelWidth(), 64) << "drawn larger than the copy: the picture's own pixels came back";
    EXPECT_TRUE(shot->at(200, 224).near({255, 0, 0}));
    EXPECT_TRUE(shot->at(200 + 92, 224).near({255, 0, 0})) << "three times the size";
}

}   // namespace
