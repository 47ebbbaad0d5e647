// The one way tests start an engine on the in-process headless harness (a store kept in memory unless one
// is given, the headless renderer and recording audio, every log line kept):
//   GameRun  the whole game: the process-wide state reset as in a fresh process, a recording host
//            installed, then the real launch (game::createApplication);
//   BareRun  a bare engine at the game's design size running one empty scene with one layer, for
//            a piece of the game built on its own (resources from the folder's fixtures unless
//            given).
// The tests of the layers below the headless backend use stub backends instead (stub_engine.h).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "game/game_screens.h"
#include "shell/entry.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "tests/support/log_lines.h"
#include "tests/support/recording_host.h"

namespace gametest {

struct FreshGlobals {
    FreshGlobals() { shell::resetGlobals(); }
};

class GameRun : private FreshGlobals {
public:
    explicit GameRun(eng::headless::HarnessOptions options = {})
        : harness(std::move(options), [] { return game::createApplication(); }) {}

    test_support::RecordingHost host;   // before the harness: the launch already calls the host
    eng::headless::Harness harness;

    eng::Scene* scene() const { return eng::director().getRunningScene(); }

    // The running scene's main layer as T (null when it is another class).
    template <class T>
    T* screen() const {
        eng::Scene* s = scene();
        if (s == nullptr) return nullptr;
        for (const eng::NodePtr& child : s->getChildren())
            if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
        return nullptr;
    }

    // Lines containing `needle`, in log order.
    std::vector<std::string> linesWith(std::string_view needle) const {
        return test_support::linesWith(harness.lines(), needle);
    }

    // Index of the first line at or after `from` containing `needle`; -1 when none.
    long indexOf(std::string_view needle, long from = 0) const {
        return test_support::indexWith(harness.lines(), needle, from);
    }
};

// An application that shows one empty scene holding one layer, where a test adds what it builds.
class EmptyApp : public eng::Application {
public:
    bool launchFinished() override {
        auto scene = eng::create<eng::Scene>();
        layer = eng::create<eng::Layer>();
        scene->addChild(layer);
        eng::director().runWithScene(scene);
        return true;
    }
    void enteredBackground() override {}
    void willEnterForeground() override {}
    static inline eng::LayerPtr layer;
};

inline eng::headless::HarnessOptions bareOptions(std::string resourceDir) {
    eng::headless::HarnessOptions options;
    options.resourceDir = std::move(resourceDir);
    options.designSize = {shell::kDesignWidth, shell::kDesignHeight};
    return options;
}

#ifdef TEST_FIXTURES
inline constexpr const char* kFolderFixtures = TEST_FIXTURES;
#else
inline constexpr const char* kFolderFixtures = "";
#endif

class BareRun : private FreshGlobals {
public:
    explicit BareRun(std::string resourceDir = kFolderFixtures)
        : harness(bareOptions(std::move(resourceDir)), [] { return std::make_unique<EmptyApp>(); }) {}
    ~BareRun() { EmptyApp::layer.reset(); }
    BareRun(const BareRun&) = delete;
    BareRun& operator=(const BareRun&) = delete;

    test_support::RecordingHost host;
    eng::headless::Harness harness;
    eng::Layer& layer() const { return *EmptyApp::layer; }
};

inline eng::headless::HarnessOptions withStore(const std::string& path) {
    eng::headless::HarnessOptions options;
    options.storePath = path;
    return options;
}

inline eng::headless::HarnessOptions withResources(const std::string& dir) {
    eng::headless::HarnessOptions options;
    options.resourceDir = dir;
    return options;
}

// The virtual time a log line was written at ("1.000 scene ..." → 1.0).
inline double timeOf(const std::string& line) { return std::strtod(line.c_str(), nullptr); }

// A node's anchor point in window units, through every ancestor (the scene's squeeze included):
// where a tap must land to hit its centre.
inline eng::Vec2 windowPointOf(const eng::Node& node) {
    return node.getParent() != nullptr ? node.getParent()->convertToWorldSpace(node.getPosition()) : node.getPosition();
}

// The centre of a node's bounding box in window units: where a tap must land to hit it.
inline eng::Vec2 windowCenterOf(const eng::Node& node) {
    const eng::Rect box = node.getBoundingBox();
    const eng::Vec2 center{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    return node.getParent() != nullptr ? node.getParent()->convertToWorldSpace(center) : center;
}

// One frame, plus the rounding of the log's three decimals.
inline constexpr double kTimeSlack = 1.0 / 60 + 0.002;

// The "id=N" of an `effect play` line, to find the matching `effect stop id=N`.
inline std::string effectIdOf(const std::string& playLine) {
    const std::size_t at = playLine.find("id=");
    if (at == std::string::npos) return {};
    const std::size_t end = playLine.find(' ', at);
    return playLine.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

inline bool haveResource(const std::string& name) {
    return std::filesystem::exists(std::filesystem::path(eng::headless::defaultResourceDir()) / name);
}

// A direct child of `parent` showing `file` (a sprite's picture, a skeleton's or particle
// system's file), the `nth` of them in arrival order; null when there is none.
inline eng::Node* childShowing(const eng::Node& parent, std::string_view file, int nth = 0) {
    const std::string field = " file=\"" + std::string(file) + "\"";
    for (const eng::NodePtr& child : parent.getChildren())
        if (child->dumpExtra().find(field) != std::string::npos && nth-- == 0) return child.get();
    return nullptr;
}

}   // namespace gametest

// Hit tests and timings need the real pictures and sounds of the asset build; a test that lacks
// them fails saying so, rather than passing without having looked.
#define ASSERT_RESOURCES(...)                      \
    for (const char* resource_ : {__VA_ARGS__})    \
    ASSERT_TRUE(gametest::haveResource(resource_)) \
        << resource_ << " is missing from " << eng::headless::defaultResourceDir() << ": build the assets first"
