// Bad input in the parts of artists' exports beyond regions, as a table: every count, index and
// reference is checked, a fault gives one log line and drops what it spoils (an attachment, a
// key, a constraint), the rest of the file is kept, and posing and drawing what is left is safe.
#include <gtest/gtest.h>

#include <string>

#include "skeleton/animation_state.h"
#include "skeleton/skeleton_draw.h"
#include "skeleton_support.h"

namespace {

using skeleton_test::LogCapture;
using skeleton_test::loadTexts;

// Loads small skeletons with one deliberate fault and checks both the complaint and what survives.
// skeletonWith wraps a faulty attachment, or a faulty top-level field, in an otherwise good
// skeleton; the table pairs each such text with a piece of the expected log line and says whether
// `m` stays. The first test loads every row, counts the default skin's attachments, plays any
// animations and draws. The second checks that skipped features are not reported once per item.
// This atlas has the single region `ok`, which the good mesh and the plain attachments name as
// their path.
constexpr const char* kAtlas = "p.png\n\tsize: 64, 64\nok\n\tbounds: 0, 0, 8, 8\n";

// Bones root, a (child of root) and b (child of a); slot s on a shows attachment `m` from the
// default skin, beside a good mesh `good` on slot t. `mesh` is the JSON of `m`; `extra` adds
// top-level fields.
std::string skeletonWith(const std::string& mesh, const std::string& extra = "") {
    // `mesh` must be a complete JSON value. `extra` lands just before the closing brace, so it has
    // to begin with a comma; left empty, the text is still valid JSON.
    return R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "b", "parent": "a"}],
      "slots": [{"name": "s", "bone": "a", "attachment": "m"}, {"name": "t", "bone": "a", "attachment": "good"}],
      "skins": [{"name": "default", "attachments": {"s": {"m": )" +
           mesh + R"(},
        "t": {"good": {"type": "mesh", "path": "ok", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 0, 1]}}}}])" +
           extra + "}";
}

// Three uv pairs mean three vertices, so a plain vertex list has 6 numbers. The longer lists in
// the table are weighted: each vertex gives its influence count, then bone, x, y and weight per
// influence, so 1, 7, 0, 0, 1 is one influence of bone 7. It must stay above kCases, which is
// built from it when the program starts.
const std::string kTriangle = R"("uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2])";

struct Case {
    const char* what;
    std::string json;
    // Only a fragment of the line, enough to tell this fault from the others.
    const char* logged;
    bool meshKept;   // whether `m` is still in the skin
};

// The numbers are chosen to break one rule at a time. In the list that runs past its end, two
// vertices take 5 numbers each, then the third claims 9 influences, which need 36 numbers where 4
// remain. The list with leftovers has 16 numbers for three vertices that use 15. The deform key
// starts at 5 and brings 2 values, reaching 7 where the attachment has 6. `m` goes when its own
// data is unusable, and stays when the fault is in a constraint, a timeline or just the sequence's
// setup frame.
const Case kCases[] = {
    {"a weighted vertex naming a bone that does not exist",
     skeletonWith(R"({"type": "mesh", )" + kTriangle +
                  R"(, "vertices": [1, 7, 0, 0, 1, 1, 1, 1, 0, 1, 1, 2, 0, 1, 1]})"),
     "names bone 7, which does not exist", false},
    {"a triangle index past the vertex list",
     skeletonWith(
         R"({"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 3], "vertices": [0, 0, 1, 0, 0, 1]})"),
     "triangle index 3 is not one of its 3 vertices", false},
    {"triangles that are not threes",
     skeletonWith(
         R"({"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1], "vertices": [0, 0, 1, 0, 0, 1]})"),
     "three vertex indices each", false},
    {"a weighted vertex running past the end",
     skeletonWith(R"({"type": "mesh", )" + kTriangle +
                  R"(, "vertices": [1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 9, 2, 0, 1, 1]})"),
     "runs past the end", false},
    {"a vertex count of a million influences",
     skeletonWith(R"({"type": "mesh", )" + kTriangle +
                  R"(, "vertices": [1000000, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 2, 0, 1]})"),
     "has no influence count", false},
    {"numbers left over after the weighted vertices",
     skeletonWith(R"({"type": "mesh", )" + kTriangle +
                  R"(, "vertices": [1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 2, 0, 1, 1, 5]})"),
     "left over", false},
    {"too few vertex numbers", skeletonWith(R"({"type": "mesh", )" + kTriangle + R"(, "vertices": [0, 0, 1]})"),
     "too few", false},
    {"uvs that are not numbers",
     skeletonWith(R"({"type": "mesh", "uvs": ["x"], "triangles": [0, 1, 2], "vertices": []})"),
     "holds something other than numbers", false},
    {"a sequence of a million frames", skeletonWith(R"({"path": "ok", "sequence": {"count": 1000000}})"),
     "needs a count from 1 to 1000", false},
    {"a sequence whose setup frame is past its end",
     skeletonWith(R"({"path": "ok", "sequence": {"count": 2, "setup": 5}})"), "'setup' should be a whole number", true},
    {"a linked mesh whose parent is missing",
     skeletonWith(R"({"type": "linkedmesh", "parent": "nothing", "skin": "default"})"), "parent mesh 'nothing'", false},
    {"a linked mesh naming itself as its parent",
     skeletonWith(R"({"type": "linkedmesh", "parent": "m", "skin": "default"})"), "is not in the same slot", false},
    {"a path whose vertex count is no multiple of three",
     skeletonWith(R"({"type": "path", "vertexCount": 4, "vertices": [0, 0, 1, 1, 2, 2, 3, 3]})"), "multiple of 3",
     false},
    {"deform keys running past the vertices",
     skeletonWith(
         R"({"type": "mesh", )" + kTriangle + R"(, "vertices": [0, 0, 1, 0, 0, 1]})",
         R"(, "animations": {"d": {"attachments": {"default": {"s": {"m": {"deform": [{"offset": 5, "vertices": [1, 2]}]}}}}}})"),
     "run past the 6 of the attachment", true},
    {"an IK whose bones are not parent and child",
     skeletonWith(R"({"path": "ok"})", R"(, "ik": [{"name": "k", "bones": ["root", "b"], "target": "a"}])"),
     "bends one bone or a bone and its child", true},
    {"an IK targeting a bone it bends",
     skeletonWith(R"({"path": "ok"})", R"(, "ik": [{"name": "k", "bones": ["a"], "target": "a"}])"),
     "needs a target bone that it does not constrain", true},
    {"a path constraint on a missing slot",
     skeletonWith(R"({"path": "ok"})", R"(, "path": [{"name": "p", "bones": ["a"], "target": "nowhere"}])"),
     "needs a target slot", true},
    {"a timeline of a constraint that does not exist",
     skeletonWith(R"({"path": "ok"})", R"(, "animations": {"x": {"ik": {"ghost": [{"mix": 0}]}}})"),
     "unknown constraint", true},
    {"physics, read and skipped",
     skeletonWith(R"({"path": "ok"})", R"(, "physics": [{"name": "hair", "bone": "a", "rotate": 1, "inertia": 0.5}],
        "animations": {"x": {"physics": {"hair": {"inertia": [{"time": 2, "value": 1}]}, "": {"reset": [{}]}}}})"),
     "physics constraints are not simulated; 1 skipped", true},
    {"clipping, read and skipped",
     skeletonWith(R"({"type": "clipping", "end": "s", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]})"),
     "'clipping' attachments are not used by this runtime", false},
};

TEST(ArtistsMalformed, EachFaultIsLoggedAndDropsOnlyWhatItSpoils) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Made anew for each row and before loading, so a line from an earlier row cannot satisfy
        // this one.
        LogCapture log;
        const auto loaded = loadTexts(c.json, kAtlas);
        const skel::SkeletonData& d = *loaded.data;
        EXPECT_TRUE(log.logged(c.logged)) << ::testing::PrintToString(log.skeletonLines());
        // Stops here on a negative index, which the cast below would turn into a huge one.
        ASSERT_GE(d.defaultSkin(), 0);
        const skel::Skin& skin = d.skins.at(static_cast<std::size_t>(d.defaultSkin()));
        EXPECT_EQ(skin.attachments.size(), c.meshKept ? 2u : 1u) << "the good mesh stays; the bad one goes";
        // Whatever is left poses and draws.
        skel::AnimationState state(loaded.data);
        // One pose serves all of a row's animations, so each is applied over what the last one
        // left. Rows without animations skip the loop and draw the pose as constructed.
        skel::SkeletonPose pose(loaded.data);
        for (const auto& animation : d.animations) {
            state.setAnimation(0, animation.name, true);
            state.update(0.5f);
            // apply has to come before updateWorldTransforms, which works out the bones' world
            // placement from the values the animation has just set.
            state.apply(pose);
            pose.updateWorldTransforms();
        }
        eng::Texture page;
        // One entry is enough, as kAtlas has one page.
        const eng::Texture* pages[] = {&page};
        eng::DrawList list;
        skel::appendQuads(pose, pages, eng::Affine::identity(), {255, 255, 255, 255}, list);
        // The good mesh alone accounts for one command; a kept `m` may add more, hence no exact
        // count.
        EXPECT_GE(list.size(), 1u);
    }
}

TEST(ArtistsMalformed, PhysicsAndClippingAreReportedOnceEach) {
    LogCapture log;
    const std::string clip = R"({"type": "clipping", "end": "s", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]})";
    // Two physics constraints and two animations with physics timelines, four skipped items in
    // all, should give just two lines. The text is not const because a second clipping attachment
    // is spliced in below, right after the 6 characters that open slot t's entry, leaving the good
    // mesh in place behind it.
    std::string json = skeletonWith(clip, R"(, "physics": [{"name": "p1", "bone": "a"}, {"name": "p2", "bone": "b"}],
        "animations": {"x": {"physics": {"p1": {"wind": [{"value": 1}]}}}, "y": {"physics": {"p2": {"mass": [{"value": 1}]}}}})");
    // A second clipping attachment in another slot of the same skin.
    json.replace(json.find(R"("t": {)"), 6, R"("t": {"clip2": )" + clip + ", ");
    // The loaded skeleton is dropped at once; only the lines written while loading matter here.
    loadTexts(json, kAtlas);
    EXPECT_EQ(test_support::countWith(log.skeletonLines(), "physics"), 2u)
        << "one for the constraints, one for the timelines";
    EXPECT_EQ(test_support::countWith(log.skeletonLines(), "clipping"), 1u);
}

}   // namespace
