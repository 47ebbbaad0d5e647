// Constraints of the tests' own making, with every expected pose worked out by hand: a two-bone
// arm (upper and lower, 100 long each, from the origin along x) reaching a target with IK, one
// bone pointing at a target, transform constraints in world and local space, absolute and
// relative, and a path constraint on a straight path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "skeleton_support.h"

namespace {

using skeleton_test::loadTexts;
using skeleton_test::poseAt;

constexpr float kTol = 2e-3f;

struct Expected {
    float x, y;
};

void expectAt(const skel::SkeletonPose& pose, const skel::SkeletonData& data, const char* bone, Expected p,
              const std::string& what) {
    const auto& b = pose.bones().at(static_cast<std::size_t>(data.findBone(bone)));
    EXPECT_NEAR(b.worldX, p.x, kTol) << what << ": " << bone << " x";
    EXPECT_NEAR(b.worldY, p.y, kTol) << what << ": " << bone << " y";
}

// The tip of a bone: its origin plus its length along its world x axis.
Expected tipOf(const skel::SkeletonPose& pose, const skel::SkeletonData& data, const char* bone) {
    const int i = data.findBone(bone);
    const auto& b = pose.bones().at(static_cast<std::size_t>(i));
    const float length = data.bones.at(static_cast<std::size_t>(i)).length;
    return {b.worldX + b.a * length, b.worldY + b.c * length};
}

std::string arm(const std::string& target, const std::string& ikFields) {
    return R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 100},
        {"name": "lower", "parent": "upper", "x": 100, "length": 100},
        {"name": "target", "parent": "root", )" +
           target + R"(}],
      "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target")" +
           ikFields + "}]}";
}

TEST(Ik, ATwoBoneArmReachesItsTarget) {
    struct Case {
        const char* what;
        std::string target, fields;
        Expected elbow, tip;
    };
    // Target (100, 100): both sides 100 and the reach √2·100, so the elbow is a right angle.
    // Bending counter-clockwise keeps the upper arm on x (elbow (100, 0)); clockwise lifts it
    // to 90° (elbow (0, 100)). Out of reach at (300, 0) the arm lies straight; stretch scales
    // the upper bone (and the lower with it) by 300/200. Half a mix turns the lower bone half of
    // its 90°: tip (100 + 100·cos 45°, 100·sin 45°).
    const Case cases[] = {
        {"bend counter-clockwise", R"("x": 100, "y": 100)", "", {100, 0}, {100, 100}},
        {"bend clockwise", R"("x": 100, "y": 100)", R"(, "bendPositive": false)", {0, 100}, {100, 100}},
        {"out of reach", R"("x": 300)", "", {100, 0}, {200, 0}},
        {"stretched", R"("x": 300)", R"(, "stretch": true)", {150, 0}, {300, 0}},
        {"half mixed", R"("x": 100, "y": 100)", R"(, "mix": 0.5)", {100, 0}, {170.7107f, 70.7107f}},
        {"no mix", R"("x": 100, "y": 100)", R"(, "mix": 0)", {100, 0}, {200, 0}},
    };
    for (const Case& c : cases) {
        const auto loaded = loadTexts(arm(c.target, c.fields), "");
        const auto pose = poseAt(loaded.data);
        expectAt(pose, *loaded.data, "lower", c.elbow, c.what);
        const Expected tip = tipOf(pose, *loaded.data, "lower");
        EXPECT_NEAR(tip.x, c.tip.x, kTol) << c.what;
        EXPECT_NEAR(tip.y, c.tip.y, kTol) << c.what;
    }
}

TEST(Ik, SoftnessKeepsTheArmBentUntilTheTargetIsThatFarBeyondReach) {
    // Reach 200, softness 20: at 200 the distance used is 180 + 20 − 20²/80 = 195, so the tip
    // stops 5 short on the line to the target; from 220 on the arm is straight.
    struct Case {
        float targetX, tipX;
    };
    for (const Case c : {Case{200, 195}, Case{170, 170}, Case{220, 200}, Case{260, 200}}) {
        const auto loaded = loadTexts(arm(R"("x": )" + std::to_string(c.targetX), R"(, "softness": 20)"), "");
        const auto pose = poseAt(loaded.data);
        const Expected tip = tipOf(pose, *loaded.data, "lower");
        EXPECT_NEAR(tip.x, c.tipX, kTol) << "target at " << c.targetX;
        EXPECT_NEAR(tip.y, 0, kTol) << "target at " << c.targetX;
    }
}

TEST(Ik, KeysChangeTheMixAndTheBendAndOneBonePointsAtItsTarget) {
    std::string json = arm(R"("x": 100, "y": 100)", "");
    json.insert(json.size() - 1, R"(, "animations": {"flip": {"ik": {"reach": [{"bendPositive": false}]}},
        "relax": {"ik": {"reach": [{"mix": 0}, {"time": 1, "mix": 1}]}}})");
    const auto loaded = loadTexts(json, "");
    expectAt(poseAt(loaded.data, "flip", 0), *loaded.data, "lower", {0, 100}, "keyed clockwise");
    // Half way through the mix key the lower bone has turned 45°.
    const Expected tip = tipOf(poseAt(loaded.data, "relax", 0.5f), *loaded.data, "lower");
    EXPECT_NEAR(tip.x, 170.7107f, kTol);
    EXPECT_NEAR(tip.y, 70.7107f, kTol);

    // One bone, 50 long, pointing at (0, 80): turned 90°; compressed towards (0, 20) to 0.4 of its length.
    for (const bool compress : {false, true}) {
        const auto one =
            loadTexts(std::string(R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root", "length": 50},
            {"name": "t", "parent": "root", "y": )") +
                          (compress ? "20" : "80") + R"(}],
          "ik": [{"name": "aim", "bones": ["b"], "target": "t", "compress": )" +
                          (compress ? "true" : "false") + "}]}",
                      "");
        const Expected bTip = tipOf(poseAt(one.data), *one.data, "b");
        EXPECT_NEAR(bTip.x, 0, kTol);
        EXPECT_NEAR(bTip.y, compress ? 20 : 50, kTol);
    }
}

TEST(Ik, SoftnessKeysAndTheirCurvesFollowTheLoadScale) {
    std::string json = arm(R"("x": 100, "y": 100)", "");
    json.insert(json.size() - 1, R"(, "animations": {"soft": {"ik": {"reach": [
        {"softness": 10, "curve": [0.2, 1, 0.8, 1, 0.2, 40, 0.8, 40]}, {"time": 1, "softness": 20}]}}})");
    for (const float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        const auto once = loadTexts(json, "", 1), twice = loadTexts(json, "", 2);
        const float single = poseAt(once.data, "soft", t).iks().at(0).softness;
        EXPECT_NEAR(poseAt(twice.data, "soft", t).iks().at(0).softness, 2 * single, 1e-3f) << "at " << t;
        if (t == 0.5f) {
            EXPECT_GT(single, 20) << "the curve overshoots towards its control values of 40";
        }
    }
}

// A bone `b` at (10, 0), turned 10°, and a target `t` at (0, 50), turned 30°, both on the root.
std::string transformed(const std::string& fields) {
    return R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 10, "rotation": 10, "length": 10},
        {"name": "t", "parent": "root", "y": 50, "rotation": 30, "scaleX": 2}],
      "transform": [{"name": "copy", "bones": ["b"], "target": "t")" +
           fields + "}]}";
}

TEST(TransformConstraint, WorldLocalAbsoluteAndRelative) {
    struct Case {
        const char* what;
        std::string fields;
        float x, y, rotation, scaleX;
    };
    const Case cases[] = {
        // World, absolute, every mix 1 but scale: b takes t's place and direction.
        {"world", R"(, "mixScaleX": 0)", 0, 50, 30, 1},
        // Half the position and none of the turn: half way from (10, 0) to (0, 50).
        {"world, half the position", R"(, "mixRotate": 0, "mixX": 0.5, "mixScaleX": 0)", 5, 25, 10, 1},
        // The offset (10, 0) in t's space: 2 · 10 along 30° from (0, 50).
        {"world with an offset", R"(, "x": 10, "mixRotate": 0, "mixScaleX": 0)", 17.3205f, 60, 10, 1},
        // Scale copied: b's x axis takes t's length 2.
        {"world scale", R"(, "mixRotate": 0, "mixX": 0)", 10, 0, 10, 2},
        // Local, absolute: b's own values move to t's (x 0, y 50, rotation 30, scale 2) by the
        // mixes: x not at all, y fully, the scale half way (1 + (2 − 1) · 0.5).
        {"local", R"(, "local": true, "mixX": 0, "mixY": 1, "mixScaleX": 0.5)", 10, 50, 30, 1.5f},
        // Local, relative: t's values are added (rotation 10 + 30; x 10 + 0; y 0 + 50) and its
        // scale multiplied in (1 · 2 at a full mix).
        {"local relative", R"(, "local": true, "relative": true)", 10, 50, 40, 2},
    };
    for (const Case& c : cases) {
        const auto loaded = loadTexts(transformed(c.fields), "");
        const auto pose = poseAt(loaded.data);
        const auto& b = pose.bones().at(1);
        EXPECT_NEAR(b.worldX, c.x, kTol) << c.what;
        EXPECT_NEAR(b.worldY, c.y, kTol) << c.what;
        EXPECT_NEAR(std::atan2(b.c, b.a) * 180 / 3.14159265f, c.rotation, 1e-2f) << c.what;
        EXPECT_NEAR(std::hypot(b.a, b.c), c.scaleX, kTol) << c.what;
    }
}

TEST(PathConstraint, BonesFollowAStraightPathInOrder) {
    // A path along x from (0, 0) to (100, 0), handles on the line, on a root turned 30° when
    // `turned`; two bones 20 long placed from the middle (position 0.5), spaced by their length.
    for (const bool turned : {false, true}) {
        const std::string json =
            std::string(R"({"bones": [{"name": "root", "rotation": )") + (turned ? "30" : "0") +
            R"(}, {"name": "a", "parent": "root", "length": 20}, {"name": "b", "parent": "a", "x": 20, "length": 20}],
          "slots": [{"name": "rail", "bone": "root", "attachment": "rail"}],
          "skins": [{"name": "default", "attachments": {"rail": {"rail": {"type": "path", "vertexCount": 6,
              "vertices": [-10, 0, 0, 0, 30, 0, 70, 0, 100, 0, 110, 0]}}}}],
          "path": [{"name": "follow", "bones": ["a", "b"], "target": "rail", "position": 0.5}]})";
        const auto loaded = loadTexts(json, "");
        const auto pose = poseAt(loaded.data);
        const float angle = turned ? 30 * 3.14159265f / 180 : 0;
        // 50 and 70 along the path, which runs at the root's angle.
        expectAt(pose, *loaded.data, "a", {50 * std::cos(angle), 50 * std::sin(angle)}, turned ? "turned" : "flat");
        expectAt(pose, *loaded.data, "b", {70 * std::cos(angle), 70 * std::sin(angle)}, turned ? "turned" : "flat");
        const auto& a = pose.bones().at(1);
        EXPECT_NEAR(std::atan2(a.c, a.a), angle, 1e-4f);
    }
}

TEST(Constraints, ApplyInTheExportsOrder) {
    // The transform copies the target's world position onto `t2`, the IK target. Applied first
    // (order 0), the arm reaches t2's new place (100, 100); applied after the IK, the arm
    // reaches where t2 was (200, 0) and lies straight.
    for (const bool transformFirst : {true, false}) {
        const std::string json =
            std::string(R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 100},
            {"name": "lower", "parent": "upper", "x": 100, "length": 100},
            {"name": "t2", "parent": "root", "x": 200}, {"name": "spot", "parent": "root", "x": 100, "y": 100}],
          "ik": [{"name": "reach", "order": 1, "bones": ["upper", "lower"], "target": "t2"}],
          "transform": [{"name": "move", "order": )") +
            (transformFirst ? "0" : "2") +
            R"(, "bones": ["t2"], "target": "spot", "mixRotate": 0, "mixScaleX": 0, "mixShearY": 0}]})";
        const auto loaded = loadTexts(json, "");
        const Expected tip = tipOf(poseAt(loaded.data), *loaded.data, "lower");
        EXPECT_NEAR(tip.x, transformFirst ? 100 : 200, kTol);
        EXPECT_NEAR(tip.y, transformFirst ? 100 : 0, kTol);
    }
}

}   // namespace
