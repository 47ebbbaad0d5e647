// A small engine on stub backends, for the tests of the layers below the headless backend (the
// engine core, the skeleton runtime): a render backend that decodes no picture but reports the
// sizes a test gives it, the recording audio, a platform that records the addresses it is asked
// to open, and a trace that keeps every line. Its resources come from a folder the test names, or
// from a temporary folder of its own, where addImage() writes picture files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/events.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

namespace test_support {

class StubRender : public eng::RenderBackend {
public:
    std::map<std::string, eng::Size> sizes;   // by file name (not path); a file not listed does not decode
    int loads = 0;
    eng::TexturePtr loadTexture(const std::string& path) override {
        ++loads;
        auto it = sizes.find(std::filesystem::path(path).filename().string());
        if (it == sizes.end()) return nullptr;
        auto t = std::make_shared<eng::Texture>();
        t->key = path;
        t->width = static_cast<int>(it->second.width);
        t->height = static_cast<int>(it->second.height);
        return t;
    }
    // Ten units per character, the font size high.
    eng::TexturePtr renderText(const std::string& text, const eng::TextStyle& style) override {
        if (text.empty()) return nullptr;
        auto t = std::make_shared<eng::Texture>();
        t->key = text;
        t->width = static_cast<int>(text.size() * 10);
        t->height = static_cast<int>(style.size);
        return t;
    }
    void present(const eng::DrawList&) override {}
};

class StubPlatform : public eng::PlatformServices {
public:
    std::vector<std::string> opened;
    void openUrl(const std::string& address) override { opened.push_back(address); }
};

class StubEngine : public eng::TraceSink {
public:
    // Resources from `resourceDir`; without one, from a temporary folder of the engine's own.
    explicit StubEngine(std::optional<std::string> resourceDir = std::nullopt) {
        if (!resourceDir) own_.emplace("tumbleroot-stub-engine");
        dir_ = resourceDir ? *resourceDir : own_->path();
        eng::EngineConfig config{render, audio, platform};
        config.designSize = {746, 1024};   // the game's design window
        config.resourceDir = dir_;
        config.trace = this;
        engine = std::make_unique<eng::Engine>(config);
    }
    ~StubEngine() override { engine.reset(); }   // before the folder goes
    StubEngine(const StubEngine&) = delete;
    StubEngine& operator=(const StubEngine&) = delete;

    // An image file of the given size in the resource folder (a PNG's header and end, which the
    // texture cache reads before it lets the stub "decode" it).
    void addImage(const std::string& name, float w, float h) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << pngHeader(w, h);
        render.sizes[name] = {w, h};
    }
    // A file that exists, has a picture header, but does not decode.
    void addBrokenImage(const std::string& name) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << pngHeader(1, 1) << "junk";
    }
    static std::string pngHeader(float w, float h) {
        std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (const float side : {w, h}) {
            const auto v = static_cast<std::uint32_t>(side);
            for (int shift = 24; shift >= 0; shift -= 8) head.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
        return head + std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);   // and the end chunk
    }

    eng::Director& director() { return engine->director(); }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine->director().frame(dt);
    }
    // Runs `scene` (replacing whatever runs) and steps the frame that swaps it in.
    void runNow(const eng::ScenePtr& scene) {
        engine->director().replaceScene(scene);
        frames(1);
    }
    void tap(eng::Vec2 p) {
        director().queueTouch(eng::TouchPhase::Began, p);
        director().queueTouch(eng::TouchPhase::Ended, p);
    }

    void traceLine(std::string_view line) override { lines.emplace_back(line); }
    // Whether the trace holds exactly this line.
    bool hasLine(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // How many trace lines begin with `prefix`.
    std::size_t count(std::string_view prefix) const { return countStartingWith(lines, prefix); }
    // Whether a line logged under `tag` contains `needle`.
    bool logged(std::string_view tag, std::string_view needle) const {
        return test_support::logged(lines, tag, needle);
    }

    StubRender render;
    eng::RecordingAudio audio;
    StubPlatform platform;
    LogLines lines;
    std::unique_ptr<eng::Engine> engine;

private:
    std::optional<TempFolder> own_;
    std::string dir_;
};

// A layer with a class name, so scenes get a name in the trace.
class NamedLayer : public eng::Layer {
public:
    bool init() override { return eng::Layer::init(); }
    bool init(std::string name) {
        name_ = std::move(name);
        return eng::Layer::init();
    }
    std::string_view className() const override { return name_; }

private:
    std::string name_ = "TestLayer";
};

inline eng::ScenePtr namedScene(const std::string& name) {
    auto scene = eng::create<eng::Scene>();
    scene->addChild(eng::create<NamedLayer>(name));
    return scene;
}

// An action whose start and stop steps are counted (the shape of the game's sound action).
class CountingAction : public eng::IntervalAction {
public:
    CountingAction(double d, int* starts, int* stops) : eng::IntervalAction(d), starts_(starts), stops_(stops) {}
    eng::ActionPtr clone() const override { return std::make_shared<CountingAction>(getDuration(), starts_, stops_); }

protected:
    void onStart() override {
        eng::IntervalAction::onStart();
        ++*starts_;
    }
    void onStop() override { ++*stops_; }

private:
    int* starts_;
    int* stops_;
};

// A test on a stub engine that already runs a scene named "Main".
class StubEngineTest : public ::testing::Test {
protected:
    StubEngine t;
    eng::ScenePtr scene = namedScene("Main");
    void SetUp() override { t.runNow(scene); }
};

}   // namespace test_support
