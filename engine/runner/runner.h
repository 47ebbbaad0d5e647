// One running application: the engine with the backends a platform hands it, the application
// object its entry point makes, and one frame at a time. A platform is a host that owns the loop
// (the desktop's window loop, a phone's GL thread, a browser's animation frames, the headless
// harness's virtual clock) and calls frame() whenever it wants the next frame; everything between
// the backends and the game is assembled here once, so a new platform is its backends and a loop.
//
// The launch, as a platform does it: the engine is created and made current, the entry point
// creates the application object, launchFinished() runs. The end, in reverse: scenes leave while
// the application object they may reach in stop steps still exists, then the application, then
// the engine. The backends belong to the host and must outlive the runner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/engine.h"

namespace eng {

// The services a platform provides. Render, audio and platform are required (references);
// the trace sink is optional.
struct Backends {
    RenderBackend& render;
    AudioEngine& audio;
    PlatformServices& platform;
    TraceSink* trace = nullptr;
};

struct RunnerOptions {
    std::string resourceDir;   // where pictures, sounds, particles and skeletons are looked up
    std::string storePath;     // the settings-store file; empty keeps it in memory
    std::uint32_t seed = 1;
    Size designSize;   // the design window until the application sets its own at launch
};

using EntryPoint = std::function<std::unique_ptr<Application>()>;

class Runner {
public:
    Runner(const RunnerOptions& options, const Backends& backends, const EntryPoint& entry);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // False when there was no application object, or its launch did not finish (logged).
    bool launched() const { return launched_; }

    // Steps the game by `dt` seconds and tells whether the frame is to be shown (false while
    // the engine is paused: a paused engine draws nothing and the last picture stays). The
    // host that draws the frame itself (a screenshot, a frame it may skip) calls this.
    bool advance(double dt);
    // advance(), then the render backend presents the frame when it is to be shown.
    bool frame(double dt);

    // The application's life: the app goes to the background and comes back.
    void enterBackground();
    void enterForeground();

    Engine& engine() { return *engine_; }
    Director& director() { return engine_->director(); }
    Application* app() { return app_.get(); }
    std::uint64_t framesRun() const { return frames_; }

private:
    RenderBackend& render_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Application> app_;
    bool launched_ = false;
    std::uint64_t frames_ = 0;
};

}   // namespace eng
