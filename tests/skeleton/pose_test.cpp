// A two-bone arm (root → upper → lower) posed by each kind of timeline at known times, checked
// through the lower bone's world transform and the corners of the quad it carries. Every case
// runs on the same arm written in the older encoding (arm.json: `angle`, normalised curves,
// object skins, `color` timelines) and in the newer one (arm4.json: `value`, absolute curves,
// array skins, `rgba` timelines), so both readings must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>

#include "skeleton/animation_state.h"
#include "skeleton/skeleton_draw.h"
#include "skeleton_support.h"

namespace {

using skeleton_test::loadFixtures;
using skeleton_test::Loaded;

constexpr float kTol = 1e-3f;

// The expected world matrix of a bone, in the file's naming: (x, y) → (a·x + b·y + wx, c·x + d·y + wy).
struct World {
    float a, b, c, d, wx, wy;
};

World rotated(float degrees, float wx, float wy) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(r), -std::sin(r), std::sin(r), std::cos(r), wx, wy};
}

World scaled(float sx, float sy, float wx, float wy) { return {sx, 0, 0, sy, wx, wy}; }

struct PoseCase {
    const char* animation;
    float time;
    float scale;
    World lower;
};

const PoseCase kPoseCases[] = {
    {"rotate", 0.5f, 1, rotated(45, 70.7107f, 70.7107f)},
    {"rotate", 1.0f, 1, rotated(90, 0, 100)},
    {"rotate", 3.0f, 1, rotated(90, 0, 100)},   // past the end: the last key holds
    {"stepped", 0.9f, 1, rotated(0, 100, 0)},   // held until the next key
    {"stepped", 1.0f, 1, rotated(90, 100, 0)},
    {"translate", 1.0f, 1, rotated(0, 110, -5)},
    {"translate", 1.0f, 2, rotated(0, 220, -10)},               // translations follow the load scale
    {"scale", 0.5f, 1, scaled(1.5f, 0.75f, 150, 0)},            // the child inherits the parent's scale
    {"bezier", 0.5f, 1, rotated(11.25f, 98.0785f, 19.5090f)},   // x(s) = s, y(s) = s³: 90 · 0.125
    {"ease38", 1.0f, 1, rotated(0, 187.5f, 0)},                 // y(s) = 1 − (1 − s)³ at s = ½: 100 · 0.875
    {"ease38", 1.0f, 2, rotated(0, 375, 0)},                    // absolute control values scale too
};

class ArmPose : public ::testing::TestWithParam<const char*> {
protected:
    Loaded load(float scale = 1) { return loadFixtures(GetParam(), "arm.atlas", scale); }
};

// One quad per visible slot, mapped through the identity.
eng::DrawList quadsOf(const skel::SkeletonPose& pose) {
    static eng::Texture page;
    const eng::Texture* pages[] = {&page};
    eng::DrawList list;
    skel::appendQuads(pose, pages, eng::Affine::identity(), {255, 255, 255, 255}, list);
    return list;
}

void pose(skel::SkeletonPose& pose, const skel::SkeletonData& data, const char* animation, float time) {
    const int index = data.findAnimation(animation);
    ASSERT_GE(index, 0) << animation;
    pose.resetToRest();
    data.animations[static_cast<std::size_t>(index)].apply(pose, time);
    pose.updateWorldTransforms();
}

TEST_P(ArmPose, TheFixtureReadsWithoutComplaint) {
    skeleton_test::LogCapture log;
    Loaded arm = load();
    EXPECT_TRUE(log.skeletonLines().empty()) << log.skeletonLines().front();
    EXPECT_EQ(arm.data->bones.size(), 3u);
    EXPECT_EQ(arm.data->animations.size(), 10u);
    EXPECT_NEAR(arm.data->animations[static_cast<std::size_t>(arm.data->findAnimation("translate"))].duration, 2,
                1e-6f);
}

TEST_P(ArmPose, TimelinesPoseTheBonesAndTheirQuadsAtKnownTimes) {
    for (const PoseCase& c : kPoseCases) {
        SCOPED_TRACE(std::string(c.animation) + " t=" + std::to_string(c.time) + " scale=" + std::to_string(c.scale));
        Loaded arm = load(c.scale);
        skel::SkeletonPose p(arm.data);
        pose(p, *arm.data, c.animation, c.time);

        const skel::BonePose& lower = p.bones()[static_cast<std::size_t>(arm.data->findBone("lower"))];
        EXPECT_NEAR(lower.a, c.lower.a, kTol);
        EXPECT_NEAR(lower.b, c.lower.b, kTol);
        EXPECT_NEAR(lower.c, c.lower.c, kTol);
        EXPECT_NEAR(lower.d, c.lower.d, kTol);
        EXPECT_NEAR(lower.worldX, c.lower.wx, 1e-2f);
        EXPECT_NEAR(lower.worldY, c.lower.wy, 1e-2f);

        // The lower part is 50 × 10 centred at x = 25 of its bone: corners (0, ±5), (50, ±5).
        const eng::DrawList quads = quadsOf(p);
        ASSERT_EQ(quads.size(), 2u);
        const eng::DrawCommand& q = quads.commands()[1];
        const float s = c.scale;
        const eng::Vec2 local[4] = {{0, -5 * s}, {50 * s, -5 * s}, {50 * s, 5 * s}, {0, 5 * s}};
        for (int i = 0; i < 4; ++i) {
            const World& w = c.lower;
            EXPECT_NEAR(q.corners[i].pos.x, w.a * local[i].x + w.b * local[i].y + w.wx, 1e-2f) << "corner " << i;
            EXPECT_NEAR(q.corners[i].pos.y, w.c * local[i].x + w.d * local[i].y + w.wy, 1e-2f) << "corner " << i;
        }
    }
}

TEST_P(ArmPose, CurveZeroIsARealCurveInEitherWriting) {
    Loaded arm = load();
    skel::SkeletonPose numberForm(arm.data), arrayForm(arm.data), linear(arm.data);
    pose(numberForm, *arm.data, "curveZero", 0.3f);
    pose(arrayForm, *arm.data, "curveZeroArray", 0.3f);
    pose(linear, *arm.data, "rotate", 0.3f);
    const int upper = arm.data->findBone("upper");
    const float rotation = numberForm.bones()[static_cast<std::size_t>(upper)].rotation;
    EXPECT_NEAR(rotation, arrayForm.bones()[static_cast<std::size_t>(upper)].rotation, 1e-3f);
    EXPECT_GT(rotation, linear.bones()[static_cast<std::size_t>(upper)].rotation + 20);   // eases out fast
}

TEST_P(ArmPose, SlotColourFollowsItsTimelineAndTintsTheQuad) {
    Loaded arm = load();
    skel::SkeletonPose p(arm.data);
    // Setup: the lower slot is white at half alpha.
    EXPECT_EQ(quadsOf(p).commands()[1].color, (eng::Color4B{255, 255, 255, 128}));
    pose(p, *arm.data, "color", 0.25f);
    EXPECT_EQ(quadsOf(p).commands()[1].color, (eng::Color4B{191, 191, 191, 191}));
    pose(p, *arm.data, "color", 0.5f);
    EXPECT_EQ(quadsOf(p).commands()[1].color, (eng::Color4B{128, 128, 128, 128}));
    pose(p, *arm.data, "color", 1.0f);
    EXPECT_EQ(quadsOf(p).size(), 1u);   // fully transparent: left out
}

TEST_P(ArmPose, AttachmentKeysSwapAndHideTheSlotsPicture) {
    Loaded arm = load();
    skel::SkeletonPose p(arm.data);
    auto shownName = [&] {
        const int a = p.slots()[1].attachment;
        return a < 0 ? std::string("none") : arm.data->attachments[static_cast<std::size_t>(a)].name;
    };
    pose(p, *arm.data, "blink", 0.25f);
    EXPECT_EQ(shownName(), "lowerImg");   // before the first key: the rest attachment
    pose(p, *arm.data, "blink", 0.75f);
    EXPECT_EQ(shownName(), "lowerAlt");
    EXPECT_EQ(quadsOf(p).commands()[1].color, (eng::Color4B{255, 0, 0, 128}));   // slot × attachment colour
    pose(p, *arm.data, "blink", 1.5f);
    EXPECT_EQ(shownName(), "none");
    EXPECT_EQ(quadsOf(p).size(), 1u);
}

TEST_P(ArmPose, SkinChangesSwapTheOldSkinsAttachmentsOnly) {
    Loaded arm = load();
    skel::SkeletonPose p(arm.data);
    auto shown = [&](int slot) {
        const int a = p.slots()[static_cast<std::size_t>(slot)].attachment;
        return a < 0 ? std::string("none") : arm.data->attachments[static_cast<std::size_t>(a)].name;
    };
    ASSERT_EQ(shown(1), "lowerImg");
    p.setSkin(arm.data->findSkin("red"));   // no old skin: the setup attachments, looked up in "red"
    EXPECT_EQ(shown(0), "upperImg");        // "red" has none: the default skin's
    EXPECT_EQ(shown(1), "lowerRed");
    p.setSkin(arm.data->findSkin("blue"));   // where red's was shown, blue's is shown
    EXPECT_EQ(shown(1), "lowerBlue");
    const auto& blue = arm.data->attachments[static_cast<std::size_t>(p.slots()[1].attachment)];
    EXPECT_EQ(blue.regionName, "lowerAlt");   // `path` names the region
    EXPECT_TRUE(blue.linked());
    // The skin is also what an animation's rest state and the setup pose go back to.
    pose(p, *arm.data, "rotate", 0.5f);
    EXPECT_EQ(shown(1), "lowerBlue");
    p.setToSetupPose();
    EXPECT_EQ(shown(1), "lowerBlue");
}

TEST_P(ArmPose, UnkeyedPropertiesRestAtSetupWhileSlotColoursSetByTheGameStay) {
    Loaded arm = load();
    skel::SkeletonPose p(arm.data);
    skel::AnimationState state(arm.data);
    const auto upper = static_cast<std::size_t>(arm.data->findBone("upper"));
    ASSERT_TRUE(state.setAnimation(1, "rotate", false));
    state.update(1.0f);
    state.apply(p);
    EXPECT_NEAR(p.bones()[upper].rotation, 90, kTol);

    p.setSlotColor(1, {0.1f, 0.1f, 0.1f, 0.25f});
    ASSERT_TRUE(state.setAnimation(1, "stepped", true));   // keys only the lower bone
    state.update(0.1f);
    state.apply(p);
    EXPECT_NEAR(p.bones()[upper].rotation, 0, kTol);
    EXPECT_EQ(p.slots()[1].color, (skel::Color4f{0.1f, 0.1f, 0.1f, 0.25f}));

    ASSERT_TRUE(state.setAnimation(1, "color", false));   // a colour key overrides it
    state.apply(p);
    EXPECT_EQ(p.slots()[1].color, (skel::Color4f{1, 1, 1, 1}));

    p.setToSetupPose();   // the setup colour comes back
    EXPECT_EQ(p.slots()[1].color, (skel::Color4f{1, 1, 1, 128 / 255.0f}));
    EXPECT_NEAR(p.bones()[upper].rotation, 0, kTol);
}

INSTANTIATE_TEST_SUITE_P(BothEncodings, ArmPose, ::testing::Values("arm.json", "arm4.json"));

TEST(ArmBounds, SetupBoundsEncloseTheSetupQuads) {
    Loaded arm = loadFixtures("arm.json", "arm.atlas");
    const eng::Rect box = skel::setupBounds(arm.data);
    EXPECT_NEAR(box.minX(), 0, kTol);
    EXPECT_NEAR(box.minY(), -10, kTol);
    EXPECT_NEAR(box.maxX(), 150, kTol);
    EXPECT_NEAR(box.maxY(), 10, kTol);
}

TEST(ArmQuads, RotatedRegionCornersTakeTheTurnedTextureCoordinates) {
    // lowerImg is stored turned on the page at (100, 0): footprint 10 × 50 of the 256 × 128 page.
    Loaded arm = loadFixtures("arm.json", "arm.atlas");
    skel::SkeletonPose p(arm.data);
    const eng::DrawList list = quadsOf(p);
    const eng::DrawCommand& lower = list.commands()[1];
    const float l = 100 / 256.0f, r = 110 / 256.0f, t = 0, b = 50 / 128.0f;
    const eng::Vec2 expected[4] = {{r, b}, {r, t}, {l, t}, {l, b}};   // image BL, BR, TR, TL
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(lower.corners[i].u, expected[i].x) << i;
        EXPECT_FLOAT_EQ(lower.corners[i].v, expected[i].y) << i;
    }
    EXPECT_FALSE(lower.axisAligned);               // a turned region needs more than a plain copy
    EXPECT_TRUE(list.commands()[0].axisAligned);   // the upright upper part at setup
}

}   // namespace
