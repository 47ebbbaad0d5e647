// Shared helpers of the skeleton tests: fixture files, a skeleton loaded from a json/atlas pair
// without the node tree, and a capture of the "skeleton" log lines.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/trace.h"
#include "tests/support/log_capture.h"
#include "skeleton/atlas.h"
#include "skeleton/atlas_link.h"
#include "skeleton/json_reader.h"
#include "skeleton/pose.h"

namespace skeleton_test {

inline std::string fixturePath(const std::string& name) { return std::string(TEST_FIXTURES) + "/" + name; }

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing file " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string readFixture(const std::string& name) { return readFile(fixturePath(name)); }

// The shared capture, read through the "skeleton" tag.
class LogCapture : public test_support::LogCapture {
public:
    std::vector<std::string> skeletonLines() const { return tagged("skeleton"); }
    bool logged(std::string_view needle) const { return test_support::LogCapture::logged("skeleton", needle); }
};

// A skeleton read from texts and linked against its atlas, as the node does it.
struct Loaded {
    skel::SkeletonDataPtr data;
    skel::Atlas atlas;
};

inline Loaded loadTexts(std::string_view json, std::string_view atlasText, float scale = 1) {
    skel::LoadReport report("test");
    Loaded out;
    out.atlas = skel::readAtlas(atlasText, report);
    auto data = skel::readSkeletonJson(json, scale, report);
    skel::linkAttachments(*data, out.atlas, report);
    out.data = data;
    return out;
}

// The pose of `animation` (none: the setup pose) at `time`, constraints applied.
inline skel::SkeletonPose poseAt(const skel::SkeletonDataPtr& data, const std::string& animation = "", float time = 0) {
    skel::SkeletonPose pose(data);
    if (!animation.empty()) {
        const int index = data->findAnimation(animation);
        EXPECT_GE(index, 0) << animation;
        pose.resetToRest();
        if (index >= 0) data->animations[static_cast<std::size_t>(index)].apply(pose, time);
    }
    pose.updateWorldTransforms();
    return pose;
}

inline Loaded loadFixtures(const std::string& json, const std::string& atlas, float scale = 1) {
    return loadTexts(readFixture(json), readFixture(atlas), scale);
}

}   // namespace skeleton_test
