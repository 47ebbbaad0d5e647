// The headless platform: a virtual clock stepping exactly 1/60 s a frame, scripted input, a
// recording audio engine and an event log. It runs the real application object on a real engine
// and settings store; tests use it directly, and the headless driver (driver.h) puts a script
// language on top of it.
//
// The log: one line per event, "T.TTT KIND DETAILS", T the virtual time since launch in seconds
// (it runs on while the engine is paused). The run starts as a launch does: the engine is
// created, the entry point creates the application object, launchFinished() runs, and the first
// frame is at t = 0.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/runner/runner.h"
#include "engine/runner/state_text.h"

namespace eng::headless {

using eng::EntryPoint;
using eng::dumpTree;

// Sizes come from the real files: images from the headers the shared decoder goes by, text from
// the real font through the shared rasteriser (which needs no display). Drawing only counts.
class HeadlessRender : public RenderBackend {
public:
    HeadlessRender();
    ~HeadlessRender() override;
    TexturePtr loadTexture(const std::string& path) override;
    TexturePtr renderText(const std::string& text, const TextStyle& style) override;
    void present(const DrawList& list) override;
    TexturePtr loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) override;
    std::size_t lastFrameCommands() const { return lastCount_; }
    std::size_t lastFrameTriangles() const { return lastTriangles_; }   // of its Triangles commands
    std::uint64_t framesPresented() const { return frames_; }

private:
    struct Fonts;   // the shared rasteriser, measuring only
    std::unique_ptr<Fonts> fonts_;
    std::size_t lastCount_ = 0;
    std::size_t lastTriangles_ = 0;
    std::uint64_t frames_ = 0;
};

class HeadlessPlatform : public PlatformServices {
public:
    void openUrl(const std::string& address) override;   // only the trace line `url`
};

struct HarnessOptions {
    std::uint32_t seed = 1;
    std::string storePath;             // empty: a store kept in memory (flushes still logged), so a killed
                                       // or aborted run leaves no file behind
    std::string resourceDir;           // empty: the resources the build produced
    Size designSize;                   // the design window until the application sets its own at launch
    std::ostream* echo = nullptr;      // also write every log line here as it happens (flushed)
    RenderBackend* render = nullptr;   // draws (and sizes) in place of the counting renderer, which
                                       // then sees nothing: a test of a real renderer on the harness
};

class Harness : public TraceSink {
public:
    Harness(HarnessOptions options, EntryPoint entryPoint);
    ~Harness() override;

    // --- time --------------------------------------------------------------------------------------
    void advance(double seconds);   // runs round(seconds · 60) frames
    void frames(int count);
    double now() const;   // virtual seconds since launch

    // --- input (delivered at the start of the next frame) --------------------------------------------
    void tap(Vec2 p);   // began then ended, one after the other
    void down(Vec2 p);
    void move(Vec2 p);
    void up(Vec2 p);
    void back();         // a release of the back key
    void background();   // the application's enteredBackground()
    void foreground();   // the application's willEnterForeground()
    void injectRandom(const std::vector<std::uint32_t>& values);

    // --- reading ---------------------------------------------------------------------------------------
    std::string dump() const;           // "dump begin" … "dump end", driver format
    std::string storeListing() const;   // "store KEY TYPE VALUE" lines, keys sorted
    const std::vector<std::string>& lines() const { return lines_; }
    bool hasLine(std::string_view needle) const;   // some line contains needle
    std::size_t countLines(std::string_view needle) const;
    void clearLines() { lines_.clear(); }
    // Writes a line of the given kind at the current time (used for `host`, `result`, `error`).
    void note(std::string_view kind, std::string_view details);

    Engine& engine() { return runner_->engine(); }
    RecordingAudio& audio() { return audio_; }
    HeadlessRender& render() { return render_; }
    Application* app() { return runner_->app(); }

    void traceLine(std::string_view line) override;

private:
    void runFrame();
    HarnessOptions options_;
    HeadlessRender render_;
    HeadlessPlatform platform_;
    RecordingAudio audio_;
    std::unique_ptr<Runner> runner_;
    std::uint64_t frame_ = 0;
    std::vector<std::string> lines_;
};

// The resource folder the build produced (compiled in), used when none is given.
std::string defaultResourceDir();

}   // namespace eng::headless
