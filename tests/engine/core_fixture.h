// A small engine for the core tests: stub render and platform backends, the recording audio, an
// in-memory store and a trace that keeps every line. Images are empty files in a temporary
// resource folder whose sizes the stub render reports from a table the test fills.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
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

namespace core_test {

class StubRender : public eng::RenderBackend {
public:
    std::map<std::string, eng::Size> sizes;   // by file name (not path)
    int loads = 0;
    eng::TexturePtr loadTexture(const std::string& path) override {
        ++loads;
        const std::string name = std::filesystem::path(path).filename().string();
        auto it = sizes.find(name);
        if (it == sizes.end()) return nullptr;   // "does not decode"
        auto t = std::make_shared<eng::Texture>();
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

class TestEngine : public eng::TraceSink {
public:
    TestEngine() {
        char pattern[] = "/tmp/core_test_XXXXXX";
        dir_ = ::mkdtemp(pattern);
        eng::EngineConfig config{render, audio, platform};
        config.designSize = {746, 1024};   // the game's design window
        config.resourceDir = dir_;
        config.trace = this;
        engine = std::make_unique<eng::Engine>(config);
    }
    ~TestEngine() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // An image file of the given size in the resource folder (a PNG's header and end, which the
    // texture cache reads before it lets the stub "decode" it).
    void addImage(const std::string& name, float w, float h) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << pngHeader(w, h);
        render.sizes[name] = {w, h};
    }
    // A file that exists, has a sound header, but does not decode.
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
    bool hasLine(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::size_t count(const std::string& prefix) const {
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(),
                                                      [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

    StubRender render;
    eng::RecordingAudio audio;
    StubPlatform platform;
    std::vector<std::string> lines;
    std::unique_ptr<eng::Engine> engine;

private:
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

class CoreTest : public ::testing::Test {
protected:
    TestEngine t;
    eng::ScenePtr scene = namedScene("Main");
    void SetUp() override { t.runNow(scene); }
};

}  // namespace core_test
