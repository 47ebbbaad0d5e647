// Bad input, as a table: each case gives a log line under the "skeleton" tag and a skeleton that
// keeps what could be read, never a crash and never a hang.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "skeleton/animation_state.h"
#include "skeleton/skeleton_draw.h"
#include "skeleton_support.h"

namespace {

using skeleton_test::LogCapture;
using skeleton_test::readFixture;

// One page holding the single region `upperImg`, 100 × 20 at the origin. The arm skeleton also
// names `lowerImg`, so rows that pair it with this atlas load with attachments that have no image.
const char* kArmAtlas = "arm.png\nsize: 256,128\nupperImg\n  xy: 0,0\n  size: 100,20\n";

// The byte count usually comes from a find() in the same fixture, so the searched text has to
// occur there. For a search that finds nothing, substr would clamp the count and return the whole
// file, with no cut at all.
std::string armPrefix(std::size_t bytes) { return readFixture("arm.json").substr(0, bytes); }

// Brackets are balanced, as in [[]] for a depth of 2, so the depth is the only thing wrong with
// the text.
std::string deeplyNested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// One row of the table. The JSON is a function, so fixtures are read and very large texts built
// only when their row runs, not while the table is initialised at program start.
struct BadInput {
    const char* name;
    std::function<std::string()> json;
    std::string atlas;
    // A fragment of one expected log line, not the whole line; other lines may be logged beside
    // it.
    const char* logged;
    // Checks what survived the fault; it is called only once the data is known to be non-null.
    std::function<void(const skel::SkeletonData&)> kept;
};

void bonesAre(const skel::SkeletonData& d, std::size_t n) { EXPECT_EQ(d.bones.size(), n); }

// Looks at the first attachment of that name. False means either that it has no region or that no
// such attachment exists, so a negative check does not tell the two apart.
bool linked(const skel::SkeletonData& d, const std::string& attachment) {
    for (const auto& a : d.attachments) {
        if (a.name == attachment) return a.linked();
    }
    return false;
}

const BadInput kBadInputs[] = {
    {"empty file", [] { return std::string(); }, kArmAtlas, "empty file",
     [](const skel::SkeletonData& d) { bonesAre(d, 0); }},
    {"truncated in the animations", [] { return armPrefix(readFixture("arm.json").find("\"scale\"") + 20); }, kArmAtlas,
     "not valid JSON (truncated or malformed)",
     [](const skel::SkeletonData& d) {
         // The cut lies 20 bytes past the first "scale" in the fixture, behind the bones, slots
         // and skins, so these three sections arrive whole.
         bonesAre(d, 3);
         EXPECT_EQ(d.slots.size(), 2u);
         EXPECT_EQ(d.skins.size(), 3u);
         EXPECT_GE(d.findAnimation("translate"), 0);   // complete animations before the cut stay
         EXPECT_LT(d.findAnimation("scale"), 0);       // the one cut in half is dropped
     }},
    {"truncated in the bones", [] { return armPrefix(readFixture("arm.json").find("\"lower\"")); }, kArmAtlas,
     "truncated", [](const skel::SkeletonData& d) { bonesAre(d, 2); }},
    {"malformed", [] { return std::string(R"({"bones": [ {"name": "a"}, }, "slots": 3 })"); }, kArmAtlas,
     "not valid JSON", [](const skel::SkeletonData& d) { bonesAre(d, 1); }},
    {"not an object at the top", [] { return std::string("[1, 2, 3]"); }, kArmAtlas, "the top level is not an object",
     [](const skel::SkeletonData& d) { bonesAre(d, 0); }},
    {"unknown field", [] { return std::string(R"({"bones":[{"name":"a","wobble":1}],"colour":1})"); }, kArmAtlas,
     "bone 'a': unknown field 'wobble'", [](const skel::SkeletonData& d) { bonesAre(d, 1); }},
    {"wrong type of a number", [] { return std::string(R"({"bones":[{"name":"a","x":"12","y":3}]})"); }, kArmAtlas,
     "bone 'a': field 'x' should be a number",
     [](const skel::SkeletonData& d) {
         // A failed ASSERT returns from this lambda only: it protects the indexing below, while
         // the test carries on with posing and drawing.
         ASSERT_EQ(d.bones.size(), 1u);
         // The string "12" is not converted. Only that field falls back to 0; its neighbour y is
         // still read as 3.
         EXPECT_EQ(d.bones[0].x, 0);
         EXPECT_EQ(d.bones[0].y, 3);
     }},
    {"wrong type of a section", [] { return std::string(R"({"bones":{"name":"a"},"slots":"none"})"); }, kArmAtlas,
     "field 'bones' has the wrong type", [](const skel::SkeletonData& d) { bonesAre(d, 0); }},
    {"a number out of range", [] { return std::string(R"({"bones":[{"name":"a","rotation":1e300}]})"); }, kArmAtlas,
     "is out of range", [](const skel::SkeletonData& d) { EXPECT_EQ(d.bones.at(0).rotation, 0); }},
    {"a parent that is not an earlier bone",
     [] { return std::string(R"({"bones":[{"name":"a","parent":"b"},{"name":"b"}]})"); }, kArmAtlas,
     "parent 'b' is not an earlier bone",
     [](const skel::SkeletonData& d) {
         // `a` is dropped rather than turned into a root, because its parent comes later in the
         // list. `b` then moves up to index 0.
         bonesAre(d, 1);
         EXPECT_EQ(d.bones[0].name, "b");
     }},
    {"bones and slots that are no objects, have no name or repeat one",
     [] {
         // Of the four bones one is a number, one has no name and one repeats `a`. Of the three
         // slots one repeats `s` and one is an array, and the first skin has no name. One entry of
         // each kind should remain.
         return std::string(
             R"({"bones":[{"name":"a"},3,{"x":1},{"name":"a","x":9}],"slots":[{"name":"s","bone":"a"},{"name":"s","bone":"a"},[]],"skins":[{"attachments":{}},{"name":"default"}]})");
     },
     kArmAtlas, "bone 'a' is defined twice; the second is skipped",
     [](const skel::SkeletonData& d) {
         bonesAre(d, 1);
         EXPECT_EQ(d.bones[0].x, 0);   // the first of the two stays
         EXPECT_EQ(d.slots.size(), 1u);
         EXPECT_EQ(d.skins.size(), 1u);
     }},
    {"a slot on an unknown bone",
     [] {
         return std::string(R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"x"},{"name":"t","bone":"a"}]})");
     },
     kArmAtlas, "slot 's': bone 'x' is unknown", [](const skel::SkeletonData& d) { EXPECT_EQ(d.slots.size(), 1u); }},
    {"a region the atlas lacks", [] { return readFixture("arm.json"); }, kArmAtlas,
     "region 'lowerImg' of attachment 'lowerImg' is not in the atlas",
     [](const skel::SkeletonData& d) {
         // A missing region does not remove an attachment: all five stay in the data, and just one
         // of them is linked.
         EXPECT_EQ(d.attachments.size(), 5u);
         int count = 0;
         for (const auto& a : d.attachments) count += a.linked() ? 1 : 0;
         EXPECT_EQ(count, 1);
         EXPECT_TRUE(linked(d, "upperImg"));   // still draws
     }},
    {"a bad colour",
     [] { return std::string(R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","color":"zz00zzff"}]})"); },
     kArmAtlas, "is not a colour",
     [](const skel::SkeletonData& d) { EXPECT_EQ(d.slots.at(0).color, skel::Color4f{}); }},
    {"a curve of the wrong length",
     [] {
         // The first key has no time and so starts at 0. Its three numbers fit no curve form,
         // since a rotation takes four.
         return std::string(
             R"({"bones":[{"name":"a"}],"animations":{"m":{"bones":{"a":{"rotate":[{"curve":[1,2,3]},{"time":1,"angle":9}]}}}}})");
     },
     kArmAtlas, "a curve of 3 numbers does not fit",
     [](const skel::SkeletonData& d) {
         // The key itself survives, and the segment that leaves it falls back to linear.
         EXPECT_EQ(d.animations.at(0).bones.at(0).curve.curve(0), skel::CurveKind::Linear);
     }},
    {"keys out of order",
     [] {
         return std::string(
             R"({"bones":[{"name":"a"}],"animations":{"m":{"bones":{"a":{"rotate":[{"time":1,"angle":9},{"time":0}]}}}}})");
     },
     kArmAtlas, "keys are not in time order; sorted",
     [](const skel::SkeletonData& d) { EXPECT_EQ(d.animations.at(0).bones.at(0).curve.time(0), 0); }},
    {"timelines of unknown bones and slots, unsupported kinds",
     [] {
         return std::string(
             R"({"bones":[{"name":"a"}],"animations":{"m":{"bones":{"x":{"rotate":[{}]},"a":{"shear":[{"time":3}],"rotate":[{}]}},"slots":{"y":{}}}}})");
     },
     kArmAtlas, "bone 'x': unknown bone; skipped",
     [](const skel::SkeletonData& d) {
         // The single entry is the rotate timeline of `a`; neither the unknown bone `x` nor the
         // unsupported shear leaves one behind.
         EXPECT_EQ(d.animations.at(0).bones.size(), 1u);
         // The rotate key carries no time, so the 3 can come only from the shear key.
         EXPECT_EQ(d.animations.at(0).duration, 3);   // unplayed keys still count towards the length
     }},
    {"an attachment type that is not supported",
     [] {
         return std::string(
             R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","attachment":"m"}],"skins":{"default":{"s":{"m":{"type":"hologram","uvs":[]}}}}})");
     },
     kArmAtlas, "'hologram' attachments are not supported; skipped",
     [](const skel::SkeletonData& d) { EXPECT_TRUE(d.attachments.empty()); }},
    {"nesting deeper than the cap", [] { return "{\"bones\":[{\"name\":\"a\"}],\"x\":" + deeplyNested(100000) + "}"; },
     kArmAtlas, "nested deeper than", [](const skel::SkeletonData& d) { bonesAre(d, 1); }},
    {"a file over the size cap", [] { return std::string(skel::kMaxJsonBytes + 1, ' '); }, kArmAtlas, "bytes; not read",
     [](const skel::SkeletonData& d) { bonesAre(d, 0); }},
    {"atlas numbers no integer can hold", [] { return readFixture("arm.json"); },
     "arm.png\nupperImg\n  xy: 0,0\n  size: 100,20\n  rotate: 1e30\n  index: -3e38\n", "bad value '-3e38' for 'index'",
     [](const skel::SkeletonData& d) { EXPECT_TRUE(linked(d, "upperImg")); }},
    {"a malformed atlas", [] { return readFixture("arm.json"); },
     "arm.png\nsize: wide,tall\nupperImg\n  xy: 0,0\n  size: 100,20\n  twist: 3\nlowerImg\n  rotate: true\n",
     "bad value 'wide,tall' for 'size'",
     [](const skel::SkeletonData& d) {
         // The unreadable page size and the unknown field `twist` cost this region nothing, as its
         // own position and size are good.
         EXPECT_TRUE(linked(d, "upperImg"));
         EXPECT_FALSE(linked(d, "lowerImg"));   // a region without position or size is skipped
     }},
};

TEST(MalformedInput, EachFaultIsLoggedAndWhatCouldBeReadIsKept) {
    for (const BadInput& c : kBadInputs) {
        SCOPED_TRACE(c.name);
        // Has to exist before the load, since the messages are written while the texts are being
        // read.
        LogCapture log;
        skeleton_test::Loaded loaded = skeleton_test::loadTexts(c.json(), c.atlas);
        // Ends the whole test on failure, later rows included, because everything below
        // dereferences the data.
        ASSERT_NE(loaded.data, nullptr);
        EXPECT_TRUE(log.logged(c.logged))
            << (log.skeletonLines().empty() ? "(nothing logged)" : log.skeletonLines()[0]);
        // A load reads two texts, the skeleton and the atlas. Each may log up to kMaxLines
        // problems plus one closing line, hence the factor of two.
        EXPECT_LE(log.skeletonLines().size(), static_cast<std::size_t>(2 * (skel::LoadReport::kMaxLines + 1)));
        c.kept(*loaded.data);

        // Whatever was kept can be posed, animated and drawn.
        skel::SkeletonPose pose(loaded.data);
        skel::AnimationState state(loaded.data);
        for (const auto& animation : loaded.data->animations) state.addAnimation(0, animation.name, false, 0);
        // 120 steps of 1/30 s play 4 s, enough to pass the end of the 3 s animation in the shear
        // row.
        for (int i = 0; i < 120; ++i) state.update(1.0f / 30);
        state.apply(pose);
        // World transforms depend on the pose just applied, so they are computed after it and
        // before the drawing.
        pose.updateWorldTransforms();
        eng::Texture page;
        // One page is enough, as every atlas in the table names a single image.
        const eng::Texture* pages[] = {&page};
        eng::DrawList list;
        skel::appendQuads(pose, pages, eng::Affine::identity(), {255, 255, 255, 255}, list);
        skel::setupBounds(loaded.data);
    }
}

// Gives one text far more faults than the report will print, and checks that the limit applies to
// the log and not to the data.
TEST(MalformedInput, AFloodOfFaultsIsCutShortInTheLog) {
    std::string json = R"({"bones":[)";
    // Each bone is good apart from one unknown field, which makes 500 separate problems.
    for (int i = 0; i < 500; ++i) json += R"({"name":"b)" + std::to_string(i) + R"(","junk":1},)";
    // Closes the list with a bone that has no trailing comma, so the text stays valid JSON and the
    // unknown fields remain the only faults.
    json += R"({"name":"last"}]})";
    LogCapture log;
    skeleton_test::Loaded loaded = skeleton_test::loadTexts(json, "");
    // The 500 faulty bones and the last one: reading goes on after the log has gone quiet.
    EXPECT_EQ(loaded.data->bones.size(), 501u);
    // An exact count, unlike the upper bound in the table test: kMaxLines problems, then the one
    // line saying that more were left out.
    EXPECT_EQ(log.skeletonLines().size(), static_cast<std::size_t>(skel::LoadReport::kMaxLines + 1));
    EXPECT_TRUE(log.logged("further problems not logged"));
}

}   // namespace
