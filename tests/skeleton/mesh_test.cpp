// Meshes of the tests' own making: a strip weighted over two bones and bent at the joint, uvs on
// a turned, trimmed region, deform keys with their curves, linked meshes that share or keep their
// own deform keys, and a premultiplied-alpha page. Every expected position is worked out by hand
// in the comments beside it.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/headless/harness.h"
#include "skeleton/skeleton_draw.h"
#include "skeleton_support.h"

namespace {

using skeleton_test::loadTexts;
using skeleton_test::poseAt;

constexpr float kTol = 1e-3f;

// A 64 × 32 page: `strip` fills its right half upright.
constexpr const char* kStripAtlas = "strip.png\n\tsize: 64, 32\nstrip\n\tbounds: 32, 0, 32, 32\n";

// Bones: root; `first` along x (length 50); `second` its child at x = 50. The strip is three
// pairs of vertices at x = 0, 50, 100 and y = ±10: the left pair bound to `first` only, the
// middle pair half to each, the right pair to `second` only.
const std::string kBentStrip = R"({
  "skeleton": {"spine": "4.2.22"},
  "bones": [{"name": "root"}, {"name": "first", "parent": "root", "length": 50},
            {"name": "second", "parent": "first", "x": 50, "length": 50}],
  "slots": [{"name": "body", "bone": "first", "attachment": "strip"}],
  "skins": [{"name": "default", "attachments": {"body": {"strip": {
    "type": "mesh", "hull": 6,
    "uvs": [0, 0, 0, 1, 0.5, 0, 0.5, 1, 1, 0, 1, 1],
    "triangles": [0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4],
    "vertices": [1, 1, 0, 10, 1,   1, 1, 0, -10, 1,
                 2, 1, 50, 10, 0.5, 2, 0, 10, 0.5,   2, 1, 50, -10, 0.5, 2, 0, -10, 0.5,
                 1, 2, 50, 10, 1,   1, 2, 50, -10, 1]}}}}],
  "animations": {"bend": {"bones": {"second": {"rotate": [{"value": 90}]}}},
    "push": {"attachments": {"default": {"body": {"strip": {"deform": [{"offset": 4, "vertices": [5, 0, 5, 0]}]}}}}},
    "bendAndPush": {"bones": {"second": {"rotate": [{"value": 90}]}},
      "attachments": {"default": {"body": {"strip": {"deform": [{"offset": 4, "vertices": [5, 0, 5, 0]}]}}}}}}
})";

struct Point {
    float x, y;
};

void expectVertices(std::span<const eng::Vertex> drawn, std::initializer_list<Point> expected) {
    ASSERT_EQ(drawn.size(), expected.size());
    std::size_t i = 0;
    for (const Point& p : expected) {
        EXPECT_NEAR(drawn[i].pos.x, p.x, kTol) << "vertex " << i;
        EXPECT_NEAR(drawn[i].pos.y, p.y, kTol) << "vertex " << i;
        ++i;
    }
}

eng::DrawList draw(const skel::SkeletonPose& pose, eng::Color4B tint = {255, 255, 255, 255}) {
    static eng::Texture page;
    page.width = 64;
    page.height = 32;
    const eng::Texture* pages[] = {&page, &page};
    eng::DrawList list;
    skel::appendQuads(pose, pages, eng::Affine::identity(), tint, list);
    return list;
}

TEST(Mesh, AStripWeightedOverTwoBonesBendsAtTheJoint) {
    const auto loaded = loadTexts(kBentStrip, kStripAtlas);
    // Setup: both bones along x, so every vertex lies where its bind position says.
    auto list = draw(poseAt(loaded.data));
    ASSERT_EQ(list.size(), 1u);
    const eng::DrawCommand& straight = list.commands()[0];
    EXPECT_EQ(straight.kind, eng::DrawCommand::Kind::Triangles);
    expectVertices(list.verticesOf(straight), {{0, 10}, {0, -10}, {50, 10}, {50, -10}, {100, 10}, {100, -10}});
    EXPECT_EQ(list.indicesOf(straight).size(), 12u);

    // `second` turned 90°: its x axis is (0, 1), its y axis (-1, 0), its origin (50, 0).
    // Right pair: (50, ±10) on `second` → (50 ∓ 10, 50). Middle pair: half of (50, ±10) on
    // `first` and half of (0, ±10) on `second` = (50 ∓ 10, 0), so (45, 5) and (55, -5).
    list = draw(poseAt(loaded.data, "bend", 0));
    expectVertices(list.verticesOf(list.commands()[0]), {{0, 10}, {0, -10}, {45, 5}, {55, -5}, {40, 50}, {60, 50}});
    // The uvs run over the region's half of the page.
    const auto vertices = list.verticesOf(list.commands()[0]);
    EXPECT_NEAR(vertices[0].u, 0.5f, kTol);
    EXPECT_NEAR(vertices[5].u, 1.0f, kTol);
    EXPECT_NEAR(vertices[5].v, 1.0f, kTol);
}

TEST(Mesh, TheHeadlessBackendCountsAMeshsCommandAndItsTriangles) {
    const auto loaded = loadTexts(kBentStrip, kStripAtlas);
    eng::headless::HeadlessRender render;
    render.present(draw(poseAt(loaded.data, "bend", 0)));
    EXPECT_EQ(render.lastFrameCommands(), 1u);
    EXPECT_EQ(render.lastFrameTriangles(), 4u);
}

TEST(Mesh, AWeightedDeformMovesEachInfluenceInItsOwnBone) {
    // Offsets 4 … 7 are the two influences of vertex 2 (vertices 0 and 1 have one each): both
    // binds move 5 along their bone's x. Straight, vertex 2 goes from (50, 10) to (55, 10).
    // With `second` turned 90°, half of (55, 10) on `first` and half of (5, 10) on `second`,
    // which is (50 − 10, 0 + 5) = (40, 5), give (47.5, 7.5).
    const auto loaded = loadTexts(kBentStrip, kStripAtlas);
    auto list = draw(poseAt(loaded.data, "push", 0));
    expectVertices(list.verticesOf(list.commands()[0]),
                   {{0, 10}, {0, -10}, {55, 10}, {50, -10}, {100, 10}, {100, -10}});
    list = draw(poseAt(loaded.data, "bendAndPush", 0));
    expectVertices(list.verticesOf(list.commands()[0]),
                   {{0, 10}, {0, -10}, {47.5f, 7.5f}, {55, -5}, {40, 50}, {60, 50}});
}

TEST(Mesh, UvsOfATurnedTrimmedRegionLandOnItsFootprint) {
    // `part` is 20 × 10 packed, stored turned 90° on a 64 × 64 page (footprint 10 × 20 at the
    // top left); 5 px were trimmed from the left of a 30 × 10 original. The uv (5/30, 0) is the
    // packed image's top-left, which a turned region keeps at its footprint's bottom-left:
    // (0, 20/64). The uv (25/30, 1) is its bottom-right, at the footprint's top-right: (10/64, 0).
    const std::string atlas =
        "p.png\n\tsize: 64, 64\npart\n\tbounds: 0, 0, 20, 10\n\toffsets: 5, 0, 30, 10\n\trotate: 90\n";
    const std::string json =
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "part"}],
      "skins": [{"name": "default", "attachments": {"s": {"part": {"type": "mesh",
        "uvs": [0.1666667, 0, 0.8333333, 1, 0.1666667, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 10, 10, 0, 10]}}}}]})";
    const auto loaded = loadTexts(json, atlas);
    const auto& uvs = loaded.data->attachments.at(0).images.at(0).meshUvs;
    ASSERT_EQ(uvs.size(), 3u);
    EXPECT_NEAR(uvs[0].x, 0, kTol);
    EXPECT_NEAR(uvs[0].y, 20 / 64.0f, kTol);
    EXPECT_NEAR(uvs[1].x, 10 / 64.0f, kTol);
    EXPECT_NEAR(uvs[1].y, 0, kTol);
    // (5/30, 1): the packed image's bottom-left, at the footprint's bottom-right.
    EXPECT_NEAR(uvs[2].x, 10 / 64.0f, kTol);
    EXPECT_NEAR(uvs[2].y, 20 / 64.0f, kTol);
}

// An unweighted triangle on the root with deform keys: vertex 1 (at x = 20) moves 10 to the
// right by t = 1, linearly, and back by t = 2 along a curve with control points (1, 0) and (2, 0).
// A linked mesh in skin `alt` shares the geometry, and inherits the keys or not. The parent shows
// the page's left half, the linked mesh its right half.
constexpr const char* kHalvesAtlas =
    "strip.png\n\tsize: 64, 32\nleft\n\tbounds: 0, 0, 32, 32\nstrip\n\tbounds: 32, 0, 32, 32\n";

std::string deformed(bool linkedInherits) {
    return std::string(R"({"skeleton": {"spine": "4.2.22"}, "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "tri"}],
      "skins": [{"name": "default", "attachments": {"s": {"tri": {"type": "mesh", "path": "left",
          "uvs": [0, 1, 1, 1, 0, 0], "triangles": [0, 1, 2], "vertices": [0, 0, 20, 0, 0, 20]}}}},
        {"name": "alt", "attachments": {"s": {"tri": {"type": "linkedmesh", "parent": "tri", "skin": "default",
          "path": "strip", "timelines": )") +
           (linkedInherits ? "true" : "false") + R"(}}}}],
      "animations": {"wobble": {"attachments": {"default": {"s": {"tri": {"deform": [
          {}, {"time": 1, "offset": 2, "vertices": [10, 0], "curve": [1, 0, 2, 0]}, {"time": 2}]}}}}}}})";
}

TEST(Mesh, DeformKeysMoveVerticesThroughTheirCurves) {
    const auto loaded = loadTexts(deformed(true), kHalvesAtlas);
    struct Case {
        float time, vertex1x;
    };
    // From 1 to 2 the curve is x(s) = 1 + s²(3 − 2s), fraction y(s) = s³: t = 1.5 is s = ½, so
    // the fraction is ⅛ and the offset 10 − 10/8 = 8.75.
    for (const Case c : {Case{0, 20}, Case{0.5f, 25}, Case{1, 30}, Case{1.5f, 28.75f}, Case{2, 20}, Case{5, 20}}) {
        auto list = draw(poseAt(loaded.data, "wobble", c.time));
        const auto v = list.verticesOf(list.commands().at(0));
        ASSERT_EQ(v.size(), 3u);
        EXPECT_NEAR(v[1].pos.x, c.vertex1x, kTol) << "at " << c.time;
        EXPECT_NEAR(v[2].pos.y, 20, kTol) << "other vertices stay";
    }
}

TEST(Mesh, LinkedMeshesShareTheGeometryAndTheDeformKeysOnlyWhenTheyInheritThem) {
    for (const bool inherits : {true, false}) {
        const auto loaded = loadTexts(deformed(inherits), kHalvesAtlas);
        skel::SkeletonPose pose(loaded.data);
        pose.setSkin(loaded.data->findSkin("alt"));
        pose.resetToRest();
        loaded.data->animations.at(0).apply(pose, 1);
        pose.updateWorldTransforms();
        auto list = draw(pose);
        const auto v = list.verticesOf(list.commands().at(0));
        ASSERT_EQ(v.size(), 3u);
        EXPECT_NEAR(v[1].pos.x, inherits ? 30 : 20, kTol) << (inherits ? "inherits" : "keeps its own");
        EXPECT_NEAR(v[0].u, 0.5f, kTol) << "the linked mesh's own region (`strip`) maps the uvs";
    }
}

TEST(Mesh, RegionsOnAPremultipliedPageAreTrianglesWithAPremultipliedTint) {
    const std::string atlas = "strip.png\n\tsize: 64, 32\n\tpma: true\nstrip\n\tbounds: 32, 0, 32, 32\n";
    const std::string json = R"({"bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "strip", "color": "ffffff80"}],
      "skins": [{"name": "default", "attachments": {"s": {"strip": {"width": 32, "height": 32}}}}]})";
    const auto loaded = loadTexts(json, atlas);
    auto list = draw(poseAt(loaded.data));
    ASSERT_EQ(list.size(), 1u);
    const eng::DrawCommand& c = list.commands()[0];
    EXPECT_EQ(c.kind, eng::DrawCommand::Kind::Triangles);
    EXPECT_TRUE(c.premultipliedAlpha);
    // Alpha 0x80 = 128/255: white premultiplied by it is 128 in every channel.
    EXPECT_EQ(c.color, (eng::Color4B{128, 128, 128, 128}));
    expectVertices(list.verticesOf(c), {{-16, -16}, {16, -16}, {16, 16}, {-16, 16}});
}

}   // namespace
