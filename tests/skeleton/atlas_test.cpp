// The atlas reader on the older and the newer form of the same two-page atlas, the texture
// coordinates of upright and turned regions (page pixels counted from the top left), and the
// quad of a trimmed region.
#include <gtest/gtest.h>

#include "skeleton/atlas.h"
#include "skeleton/skeleton_draw.h"
#include "skeleton_support.h"

namespace {

using skeleton_test::LogCapture;
using skeleton_test::readFixture;

// Holds the atlas reader to tables of expected numbers. The first tests read fixture files by name
// and compare regions field by field; the next ones hand-build a region or a short atlas text and
// check the corner coordinates or degrees that come out. The quad tests go one step further: atlas
// and skeleton text are loaded together, posed, and turned into draw commands or attachment
// corners whose positions follow from the region's offsets. The last test checks which page names
// survive reading.
struct ExpectedRegion {
    const char* name;
    int page;
    float x, y, w, h, origW, origH, offX, offY;
    int degrees;
};

const ExpectedRegion kRegions[] = {
    {"plain", 0, 2, 4, 10, 6, 10, 6, 0, 0, 0},
    {"turned", 0, 20, 2, 8, 4, 8, 4, 0, 0, 90},
    {"trimmed", 0, 30, 10, 20, 10, 40, 40, 5, 25, 0},
    {"second", 1, 0, 0, 16, 16, 16, 16, 0, 0, 0},
};

// The parameter is the fixture's file name, used both to read the text and to label the report.
class AtlasForms : public ::testing::TestWithParam<const char*> {};

TEST_P(AtlasForms, BothFormsReadToTheSameRegionsWithoutComplaint) {
    LogCapture log;
    skel::LoadReport report(GetParam());
    const skel::Atlas atlas = skel::readAtlas(readFixture(GetParam()), report);
    EXPECT_EQ(report.problems(), 0) << (log.skeletonLines().empty() ? "" : log.skeletonLines().front());
    ASSERT_EQ(atlas.pages.size(), 2u);
    EXPECT_EQ(atlas.pages[0].name, "page1.png");
    EXPECT_EQ(atlas.pages[0].width, 64);
    EXPECT_EQ(atlas.pages[0].height, 32);
    EXPECT_EQ(atlas.pages[1].name, "page2.png");
    // With four distinct names in the table, an equal count plus a hit for each name below rules
    // out extra or doubled regions.
    ASSERT_EQ(atlas.regions.size(), std::size(kRegions));
    for (const ExpectedRegion& e : kRegions) {
        SCOPED_TRACE(e.name);
        const skel::AtlasRegion* r = atlas.find(e.name);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->page, e.page);
        EXPECT_EQ(r->x, e.x);
        EXPECT_EQ(r->y, e.y);
        EXPECT_EQ(r->width, e.w);
        EXPECT_EQ(r->height, e.h);
        EXPECT_EQ(r->originalWidth, e.origW);
        EXPECT_EQ(r->originalHeight, e.origH);
        EXPECT_EQ(r->offsetX, e.offX);
        EXPECT_EQ(r->offsetY, e.offY);
        EXPECT_EQ(r->degrees, e.degrees);
    }
}

INSTANTIATE_TEST_SUITE_P(OlderAndNewer, AtlasForms, ::testing::Values("forms_old.atlas", "forms_new.atlas"));

// A plain TEST that does not use the fixture class. The parameterised suite registers as
// OlderAndNewer/AtlasForms, so the two do not clash.
TEST(AtlasForms, NewerPagesCarryPremultipliedAlpha) {
    skel::LoadReport report("forms_new.atlas");
    EXPECT_TRUE(skel::readAtlas(readFixture("forms_new.atlas"), report).pages[0].premultipliedAlpha);
}

// Texture coordinates of the image's bottom-left, bottom-right, top-right and top-left corners
// for a 8 × 4 region at (20, 2) on a 64 × 32 page, for each way it can be turned. The footprint
// of a sideways region is 4 wide and 8 tall.
struct TurnCase {
    int degrees;
    eng::Vec2 uv[4];
};

// The divisors are the page size passed to regionTextureCoordinates below and must change with it.
// U(20) is 0.3125 and V(6) is 0.1875.
constexpr float U(float px) { return px / 64.0f; }
constexpr float V(float px) { return px / 32.0f; }

// Rows count down the page, so an upright image's bottom edge has the larger v: y = 2 + 4 = 6. At
// 90 and 270 the footprint spans x 20 to 24 and y 2 to 10, and the image's bottom-left lands on
// (24, 10) or (20, 2).
const TurnCase kTurns[] = {
    {0, {{U(20), V(6)}, {U(28), V(6)}, {U(28), V(2)}, {U(20), V(2)}}},
    // Turned counter-clockwise: the image's top edge runs up the footprint's left side.
    {90, {{U(24), V(10)}, {U(24), V(2)}, {U(20), V(2)}, {U(20), V(10)}}},
    {180, {{U(28), V(2)}, {U(20), V(2)}, {U(20), V(6)}, {U(28), V(6)}}},
    {270, {{U(20), V(2)}, {U(20), V(10)}, {U(24), V(10)}, {U(24), V(2)}}},
};

TEST(AtlasTextureCoordinates, PixelsCountFromTheTopLeftAndTurnedRegionsTurnTheirCorners) {
    for (const TurnCase& c : kTurns) {
        SCOPED_TRACE(c.degrees);
        skel::AtlasRegion region;
        region.x = 20;
        region.y = 2;
        // Width and height are those of the upright image, whatever the turn; swapping them for
        // sideways regions is left to the function under test.
        region.width = 8;
        region.height = 4;
        region.degrees = c.degrees;
        eng::Vec2 uv[4];
        skel::regionTextureCoordinates(region, 64, 32, uv);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(uv[i].x, c.uv[i].x) << "corner " << i;
            EXPECT_FLOAT_EQ(uv[i].y, c.uv[i].y) << "corner " << i;
        }
    }
}

TEST(AtlasTextureCoordinates, RotateAcceptsBooleansAndDegrees) {
    const char* text =
        "p.png\nsize: 8,8\na\n  rotate: true\n  xy: 0,0\n  size: 2,2\nb\nbounds:0,0,2,2\nrotate:270\n"
        "c\nbounds:0,0,2,2\nrotate:-90\n";
    skel::LoadReport report("rotations");
    const skel::Atlas atlas = skel::readAtlas(text, report);
    EXPECT_EQ(atlas.find("a")->degrees, 90);
    EXPECT_EQ(atlas.find("b")->degrees, 270);
    EXPECT_EQ(atlas.find("c")->degrees, 270);
}

TEST(AtlasQuads, ATrimmedRegionDrawsWhereItsOffsetsPlaceIt) {
    // 40 × 40 original, the 20 × 10 packed part 5 from the left and 25 from the bottom.
    const char* json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"trimmed"}],
        "skins":{"default":{"s":{"trimmed":{"width":40,"height":40}}}}})";
    skeleton_test::Loaded loaded = skeleton_test::loadTexts(json, readFixture("forms_old.atlas"));
    eng::Texture page;
    const eng::Texture* pages[] = {&page, &page};
    eng::DrawList list;
    skel::SkeletonPose pose(loaded.data);
    skel::appendQuads(pose, pages, eng::Affine::identity(), {255, 255, 255, 255}, list);
    ASSERT_EQ(list.size(), 1u);
    const eng::DrawCommand& q = list.commands()[0];
    EXPECT_NEAR(q.corners[0].pos.x, -15, 1e-4f);
    EXPECT_NEAR(q.corners[0].pos.y, 5, 1e-4f);
    EXPECT_NEAR(q.corners[2].pos.x, 5, 1e-4f);
    EXPECT_NEAR(q.corners[2].pos.y, 15, 1e-4f);
    EXPECT_TRUE(q.axisAligned);
    // The attachment's size defaults to the region's original size.
    const char* sizeless = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"trimmed"}],
        "skins":{"default":{"s":{"trimmed":{}}}}})";
    skeleton_test::Loaded defaulted = skeleton_test::loadTexts(sizeless, readFixture("forms_old.atlas"), 2);
    EXPECT_NEAR(defaulted.data->attachments[0].images.at(0).corners[0].x, -30, 1e-4f);
    EXPECT_NEAR(defaulted.data->attachments[0].images.at(0).corners[0].y, 10, 1e-4f);
    // A page packed at half scale holds its regions at half their size in skeleton units: a
    // 45 × 45 region is a 90 × 90 attachment (corners at ±45).
    skeleton_test::Loaded packed = skeleton_test::loadTexts(
        R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"cross"}],
            "skins":[{"name":"default","attachments":{"s":{"cross":{}}}}]})",
        "p.png\n\tsize: 64, 64\n\tscale: 0.5\ncross\n\tbounds: 0, 0, 45, 45\n");
    EXPECT_NEAR(packed.data->attachments.at(0).images.at(0).corners[0].x, -45, 1e-4f);
    EXPECT_NEAR(packed.data->attachments.at(0).images.at(0).corners[2].y, 45, 1e-4f);
}

TEST(AtlasQuads, OfSeveralFramesUnderOneNameTheLowestIndexIsDrawn) {
    const char* atlas =
        "p.png\nsize: 64,64\nf\nbounds:0,0,4,4\nindex:2\nf\nbounds:8,0,4,4\nindex:1\n"
        "f\nbounds:16,0,4,4\nindex:3\n";
    const char* json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"f"}],
        "skins":{"default":{"s":{"f":{}}}}})";
    skeleton_test::Loaded loaded = skeleton_test::loadTexts(json, atlas);
    EXPECT_EQ(loaded.atlas.find("f")->x, 8);
    EXPECT_FLOAT_EQ(loaded.data->attachments.at(0).images.at(0).uvs[0].x, 8 / 64.0f);
}

TEST(AtlasPaths, PageNamesThatLeaveTheAtlasFolderAreRefused) {
    LogCapture log;
    // A climb at the start, an absolute path, a climb hidden behind a folder that it outruns, and
    // a drive letter.
    for (const char* name : {"../secret.png", "/etc/passwd", "a/../../b.png", "C:\\x.png"}) {
        SCOPED_TRACE(name);
        skel::LoadReport report("paths.atlas");
        const skel::Atlas atlas = skel::readAtlas(std::string(name) + "\nsize: 4,4\nr\nbounds:0,0,1,1\n", report);
        ASSERT_EQ(atlas.pages.size(), 1u);
        // Only the name is emptied. The page entry itself stays in the list.
        EXPECT_EQ(atlas.pages[0].name, "");
        EXPECT_EQ(atlas.regions.size(), 1u);   // its regions still exist, they just draw nothing
    }
    EXPECT_TRUE(log.logged("is not a plain relative path; refused"));
    skel::LoadReport report("paths.atlas");
    // Subfolders are allowed as long as the path stays below the atlas.
    EXPECT_EQ(skel::readAtlas("sub/dir/page.png\nsize: 4,4\n", report).pages[0].name, "sub/dir/page.png");
}

}   // namespace
