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
#include "skeleton/atlas.h"
#include "skeleton/atlas_link.h"
#include "skeleton/json_reader.h"
#include "skeleton/pose.h"

namespace skeleton_test {

inline std::string fixturePath(const std::string& name) { return std::string(TEST_FIXTURES) + "/" + name; }

inline std::string readFixture(const std::string& name) {
    std::ifstream in(fixturePath(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects the trace's lines while it lives (the engine's logLine writes `log TAG "MESSAGE"`).
class LogCapture : public eng::TraceSink {
public:
    LogCapture() : previous_(eng::trace::sink()) { eng::trace::setSink(this); }
    ~LogCapture() override { eng::trace::setSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void traceLine(std::string_view line) override { lines_.emplace_back(line); }
    const std::vector<std::string>& lines() const { return lines_; }
    // Lines logged under the "skeleton" tag.
    std::vector<std::string> skeletonLines() const {
        std::vector<std::string> out;
        for (const std::string& l : lines_) {
            if (l.rfind("log skeleton ", 0) == 0) out.push_back(l);
        }
        return out;
    }
    bool logged(std::string_view needle) const {
        for (const std::string& l : skeletonLines()) {
            if (l.find(needle) != std::string::npos) return true;
        }
        return false;
    }

private:
    eng::TraceSink* previous_;
    std::vector<std::string> lines_;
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

inline Loaded loadFixtures(const std::string& json, const std::string& atlas, float scale = 1) {
    return loadTexts(readFixture(json), readFixture(atlas), scale);
}

}  // namespace skeleton_test
