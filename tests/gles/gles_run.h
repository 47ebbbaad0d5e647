// The pieces the GL ES renderer's tests share: a context with no display, the renderer on it,
// the whole game on the headless harness drawing through it, a screen reached as a screenshot
// run reaches it (the same script, delivered at the same frames, the same seed), and pictures
// read, written and compared.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/decode/picture.h"
#include "engine/fonts/fonts.h"
#include "engine/gles/gles_render.h"
#include "host/desktop/screenshot_script.h"
#include "shell/metrics.h"
#include "tests/gles/egl_context.h"
#include "tests/gles/picture_measure.h"
#include "tests/support/docs_screens.h"
#include "tests/support/game_run.h"

namespace glestest {

constexpr int kWidth = 746;   // the pictures in docs/ are the design window, one pixel a unit
constexpr int kHeight = 1024;

inline eng::Size design() { return {shell::kDesignWidth, shell::kDesignHeight}; }

inline eng::decode::TextRasteriser::FontFinder desktopFonts() {
    return [](const std::string& face, bool bold) { return eng::resolveFontFile(face, bold); };
}

// Forwards everything to the GL ES renderer but draws only the frames it is asked to: a screen
// minutes into the game is reached without drawing every frame on the way.
class DrawWhenAsked : public eng::RenderBackend {
public:
    explicit DrawWhenAsked(eng::gles::GlesRender& render) : render_(render) {}
    eng::TexturePtr loadTexture(const std::string& path) override { return render_.loadTexture(path); }
    eng::TexturePtr loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) override {
        return render_.loadTextureData(key, bytes);
    }
    eng::TexturePtr renderText(const std::string& text, const eng::TextStyle& style) override {
        return render_.renderText(text, style);
    }
    void present(const eng::DrawList& list) override {
        if (drawing) render_.present(list);
    }
    bool drawing = false;

private:
    eng::gles::GlesRender& render_;
};

using test_support::docsScreens;
using test_support::Screen;

inline std::string sourcePath(const char* relative) { return std::string(TUMBLEROOT_SOURCE_DIR) + "/" + relative; }

// Where the pictures of a test run are kept for a reader to look at.
inline std::string pictureFolder() {
    const std::string folder = std::string(TEST_BINARY_DIR) + "/pictures/gles";
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::optional<Rgba> readPicture(const std::string& path) {
    eng::decode::Pixels pixels;
    std::string why;
    if (!eng::decode::decodePictureFile(path, pixels, why)) return std::nullopt;
    return Rgba{pixels.width, pixels.height, std::move(pixels.rgba)};
}

bool writePicture(const std::string& path, const Rgba& picture);   // PNG
std::vector<unsigned char> pngBytes(const Rgba& picture);

// The desktop painter's picture of a screen: the game binary's own screenshot run (offscreen).
// `options` go to the binary too (`--renderer gl` for the window drawn through GL ES; Mesa's driver,
// unloaded at the end, then leaves allocations the leak checker cannot name, so it is not asked).
inline std::optional<Rgba> desktopPicture(const Screen& screen, const std::string& path,
                                          const std::string& options = "") {
    std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                          std::string(options.empty() ? "" : "ASAN_OPTIONS=detect_leaks=0 ") +
                          "XDG_RUNTIME_DIR=" + pictureFolder() + "/runtime XDG_DATA_HOME=" + pictureFolder() +
                          "/data " + std::string(TEST_BINARY_DIR) + "/tumbleroot --seed " +
                          std::to_string(screen.seed) + " --screenshot " + path + " --at " + std::to_string(screen.at);
    if (screen.script) command += " --script " + sourcePath(screen.script);
    if (!options.empty()) command += " " + options;
    std::filesystem::create_directories(pictureFolder() + "/runtime");
    if (std::system((command + " > /dev/null 2>&1").c_str()) != 0) return std::nullopt;
    return readPicture(path);
}

// The whole game drawing through a GL ES renderer on the test's own context.
class GlesGame {
public:
    explicit GlesGame(std::uint32_t seed)
        : context(kWidth, kHeight), render(design(), desktopFonts()), forward(render), run(options(seed, forward)) {
        ready = context.ok() && render.surfaceCreated();
        render.surfaceChanged(kWidth, kHeight);
    }

    // Runs the game to `at` seconds as a screenshot run does (the script's steps delivered at the
    // start of the frames they fall on), drawing the last frame.
    void runTo(const Screen& screen) {
        host::desktop::ScreenshotScript script;
        if (screen.script) {
            std::vector<std::string> problems;
            ASSERT_TRUE(host::desktop::ScreenshotScript::load(sourcePath(screen.script), script, problems));
        }
        const long long frames = std::llround(screen.at * 60) + 1;
        for (long long i = run.harness.now() > 0 ? std::llround(run.harness.now() * 60) : 0; i < frames; ++i) {
            script.playUpTo(static_cast<std::uint64_t>(i), run.harness.engine());
            forward.drawing = i + 1 == frames;
            run.harness.frames(1);
        }
        forward.drawing = false;
    }

    Rgba picture() const { return Rgba{kWidth, kHeight, context.read()}; }
    const eng::DrawList& lastList() { return run.harness.engine().director().drawList(); }

    EglContext context;
    eng::gles::GlesRender render;
    DrawWhenAsked forward;
    gametest::GameRun run;
    bool ready = false;

private:
    static eng::headless::HarnessOptions options(std::uint32_t seed, eng::RenderBackend& backend) {
        eng::headless::HarnessOptions o;
        o.seed = seed;
        o.render = &backend;
        return o;
    }
};

}   // namespace glestest
