// The game played to one of the screens pictured in docs/ on the headless harness (its docs script
// and seed), its pictures made by a real renderer: shared by the benchmarks that draw a screen's
// frames.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "game/game_screens.h"
#include "host/desktop/screenshot_script.h"
#include "shell/globals.h"
#include "tests/support/docs_screens.h"

namespace bench {

using test_support::docsScreens;
using test_support::Screen;

// Counts what the engine loads through the renderer but draws nothing while the game is played.
class Quiet : public eng::RenderBackend {
public:
    explicit Quiet(eng::RenderBackend& to) : to_(to) {}
    eng::TexturePtr loadTexture(const std::string& p) override { return to_.loadTexture(p); }
    eng::TexturePtr loadTextureData(const std::string& k, const std::vector<unsigned char>& b) override {
        return to_.loadTextureData(k, b);
    }
    eng::TexturePtr renderText(const std::string& t, const eng::TextStyle& s) override { return to_.renderText(t, s); }
    void present(const eng::DrawList&) override {}

private:
    eng::RenderBackend& to_;
};

// The game at a screen's moment, its textures made by `backend`.
struct GameAt {
    GameAt(const Screen& screen, eng::RenderBackend& backend) : quiet(backend) {
        shell::resetGlobals();
        eng::headless::HarnessOptions options;
        options.seed = screen.seed;
        options.render = &quiet;
        harness = std::make_unique<eng::headless::Harness>(options, [] { return game::createApplication(); });
        std::vector<std::string> problems;
        if (screen.script)
            host::desktop::ScreenshotScript::load(std::string(TUMBLEROOT_SOURCE_DIR) + "/" + screen.script, script,
                                                  problems);
        const long long frames = std::llround(screen.at * 60) + 1;
        for (long long i = 0; i < frames; ++i) next();
    }
    // One more frame of the game, the script played on.
    void next() {
        script.playUpTo(static_cast<std::uint64_t>(frame++), harness->engine());
        harness->frames(1);
    }
    const eng::DrawList& list() { return harness->engine().director().drawList(); }
    Quiet quiet;
    std::unique_ptr<eng::headless::Harness> harness;
    host::desktop::ScreenshotScript script;
    long long frame = 0;
};

}   // namespace bench
