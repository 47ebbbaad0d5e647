// Curves: the bezier solver against closed forms, keyed timelines at and between their keys, and
// how the reader decides between the normalised and the absolute writing of a curve array.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "skeleton/curve.h"
#include "skeleton_support.h"

namespace {

TEST(Bezier, MatchesClosedFormsWhenTheTimeAxisIsLinear) {
    // With control times at a third and two thirds, x(s) = t0 + s·(t1 − t0): y(s) is read directly.
    for (float s : {0.1f, 0.25f, 0.5f, 0.8f}) {
        SCOPED_TRACE(s);
        const float t = 2 + 4 * s;   // segment from t = 2 to t = 6
        // y(s) = s³ between 0 and 1.
        EXPECT_NEAR(skel::evaluateBezier(2, 0, 2 + 4 / 3.0f, 0, 2 + 8 / 3.0f, 0, 6, 1, t), s * s * s, 1e-5f);
        // y(s) = 1 − (1 − s)³ between 10 and 20.
        EXPECT_NEAR(skel::evaluateBezier(2, 10, 2 + 4 / 3.0f, 20, 2 + 8 / 3.0f, 20, 6, 20, t),
                    10 + 10 * (1 - (1 - s) * (1 - s) * (1 - s)), 1e-4f);
    }
}

TEST(Bezier, SolvesCurvedTimeAxesAndKeepsOutOfRangeControlTimesMonotonic) {
    // Control times at the ends (a smoothstep in time) with y = x: the value is the time itself.
    for (float t : {0.05f, 0.3f, 0.5f, 0.9f}) EXPECT_NEAR(skel::evaluateBezier(0, 0, 0, 0, 1, 1, 1, 1, t), t, 1e-4f);
    // Control times far outside the segment are clamped into it, so values still rise with time.
    float last = -1;
    for (int i = 0; i <= 20; ++i) {
        const float v = skel::evaluateBezier(0, 0, -5, 0.5f, 9, 0.5f, 1, 1, i / 20.0f);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, last - 1e-5f);
        last = v;
    }
    // A zero-length segment jumps to its end value.
    EXPECT_EQ(skel::evaluateBezier(1, 3, 1, 3, 1, 3, 1, 7, 1), 7);
}

TEST(CurveTimeline, EvaluatesNothingBeforeTheFirstKeyAndHoldsTheLast) {
    skel::CurveTimeline line(2);
    const float k0[] = {0, 10}, k1[] = {10, 20}, k2[] = {20, 0};
    line.addKey(0.5f, k0);
    line.addKey(1.5f, k1);
    line.addKey(2.5f, k2);
    line.setStepped(1);
    float out[2] = {-1, -1};
    EXPECT_FALSE(line.evaluate(0.25f, out));
    EXPECT_EQ(out[0], -1);
    ASSERT_TRUE(line.evaluate(1.0f, out));
    EXPECT_FLOAT_EQ(out[0], 5);
    EXPECT_FLOAT_EQ(out[1], 15);
    ASSERT_TRUE(line.evaluate(2.4f, out));   // stepped: the second key holds until the third
    EXPECT_FLOAT_EQ(out[0], 10);
    ASSERT_TRUE(line.evaluate(9.0f, out));
    EXPECT_FLOAT_EQ(out[0], 20);
    EXPECT_FLOAT_EQ(out[1], 0);
    // A time that is not a number finds no segment: nothing is written (nor read past the keys).
    out[0] = -1;
    EXPECT_FALSE(line.evaluate(std::numeric_limits<float>::quiet_NaN(), out));
    EXPECT_EQ(out[0], -1);
}

// A one-key-segment rotation (0 to 90 degrees over 1 s) whose curve is the array
// [1/3, 45, 2/3, 90]. Read as absolute control points the value at 0.5 s is 61.875; read as
// normalised ones (control values 45 and 90 times the 90-degree range) it overshoots to 4567.5.
// The version decides, and without a version the key's field name does.
struct CurveReading {
    const char* version;   // empty: no version
    const char* angleField;
    float expected;
};

const CurveReading kReadings[] = {
    {"3.8.99", "angle", 4567.5f}, {"3.8.99", "value", 4567.5f}, {"4.0.64", "value", 61.875f},
    {"4.0.64", "angle", 61.875f}, {"", "angle", 4567.5f},       {"", "value", 61.875f},
};

float rotationAtHalf(const std::string& json) {
    skeleton_test::Loaded loaded = skeleton_test::loadTexts(json, "");
    skel::SkeletonPose pose(loaded.data);
    loaded.data->animations.at(0).apply(pose, 0.5f);
    return pose.bones().at(0).rotation;
}

TEST(CurveReading, FourNumbersOnARotationAreAbsoluteFromVersionFourOrWithTheNewerFieldName) {
    for (const CurveReading& r : kReadings) {
        SCOPED_TRACE(std::string(r.version) + " " + r.angleField);
        const std::string skeleton = *r.version ? std::string(R"("skeleton":{"spine":")") + r.version + R"("},)" : "";
        const std::string json = "{" + skeleton +
                                 R"("bones":[{"name":"b"}],"animations":{"a":{"bones":{"b":{"rotate":[)" +
                                 R"({"time":0,")" + r.angleField + R"(":0,"curve":[0.3333333,45,0.6666667,90]},)" +
                                 R"({"time":1,")" + r.angleField + R"(":90}]}}}}})";
        EXPECT_NEAR(rotationAtHalf(json), r.expected, 0.05f);
    }
}

TEST(CurveReading, TranslationsTakeFourNormalisedNumbersOrEightAbsoluteOnes) {
    auto xAtHalf = [](const char* curve) {
        const std::string json =
            std::string(R"({"skeleton":{"spine":"4.1"},"bones":[{"name":"b"}],"animations":{"a":{)") +
            R"("bones":{"b":{"translate":[{"time":0,"curve":)" + curve + R"(},{"time":1,"x":10,"y":10}]}}}}})";
        skeleton_test::Loaded loaded = skeleton_test::loadTexts(json, "");
        skel::SkeletonPose pose(loaded.data);
        loaded.data->animations.at(0).apply(pose, 0.5f);
        return std::pair{pose.bones()[0].x, pose.bones()[0].y};
    };
    // Normalised, shared by both values: the time axis is linear and each value follows
    // 1 − (1 − s)³, 8.75 at half time.
    const auto [nx, ny] = xAtHalf("[0.3333333,1,0.6666667,1]");
    EXPECT_NEAR(nx, 8.75f, 1e-3f);
    EXPECT_NEAR(ny, 8.75f, 1e-3f);
    // Absolute: x eases (control values 10, 10), y stays on the line (3.333, 6.667).
    const auto [ax, ay] = xAtHalf("[0.3333333,10,0.6666667,10,0.3333333,3.3333333,0.6666667,6.6666667]");
    EXPECT_NEAR(ax, 8.75f, 1e-3f);
    EXPECT_NEAR(ay, 5.0f, 1e-3f);
}

}   // namespace
