// A running engine for the skeleton runtime's own tests (below the headless backend, like the
// engine core's core_fixture.h): an Engine on the given render backend with recording audio, a
// platform that opens nothing, a resource folder, a running empty scene, and every trace line kept.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/scene.h"

namespace test_support {

// Draws nothing and loads nothing: for tests that need an engine but no pictures.
class NoRender : public eng::RenderBackend {
public:
    eng::TexturePtr loadTexture(const std::string&) override { return nullptr; }
    eng::TexturePtr renderText(const std::string&, const eng::TextStyle&) override { return nullptr; }
    void present(const eng::DrawList&) override {}
};

class QuietPlatform : public eng::PlatformServices {
public:
    void openUrl(const std::string&) override {}
};

template <class Render>
class EngineOn : public eng::TraceSink {
public:
    explicit EngineOn(const std::string& resourceDir) {
        eng::EngineConfig config{render, audio, platform};
        config.designSize = {746, 1024};   // the game's design window
        config.resourceDir = resourceDir;
        config.trace = this;
        engine = std::make_unique<eng::Engine>(config);
        scene = eng::create<eng::Scene>();
        engine->director().runWithScene(scene);
    }
    ~EngineOn() override { engine.reset(); }
    EngineOn(const EngineOn&) = delete;
    EngineOn& operator=(const EngineOn&) = delete;

    void traceLine(std::string_view line) override { lines.emplace_back(line); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->director().frame(1.0 / 60);
    }
    // Whether a line under `tag` contains `needle`.
    bool logged(std::string_view needle, std::string_view tag) const {
        const std::string prefix = "log " + std::string(tag) + " ";
        for (const std::string& l : lines) {
            if (l.rfind(prefix, 0) == 0 && l.find(needle) != std::string::npos) return true;
        }
        return false;
    }

    Render render;
    eng::RecordingAudio audio;
    QuietPlatform platform;
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<eng::Scene> scene;
    std::vector<std::string> lines;
};

}  // namespace test_support
