// A run of an application in an SDL window: SDL's start and end, the window, the desktop
// backends, the engine, and the frame loop.
//
// The loop, one turn per frame: take SDL's events (input to the director, window events to the
// application's life), run the caller's hook, step the director by the measured time (clamped),
// draw and show the frame (a frame equal to the one on the window is neither drawn nor shown; the
// engine still steps), then wait out the frame interval. Anything that may have spoilt the window's
// pixels (an expose, a resize, fullscreen, a lost render target) has the next frame drawn whole.
// When a new scene has settled (its transition over), pictures that only the texture cache still
// holds give their pixels back. A minimised or hidden window is the application in the
// background: enteredBackground() is called, no frame runs or draws, and the loop sleeps in SDL's
// event wait until the window comes back (willEnterForeground()).
//
// A fixed-step run (fixedSeconds > 0) steps exactly 1/60 s a frame for that much game time, as
// fast as it can (or paced to real time), and can save the last frame as a PNG: with the
// offscreen window option it needs no display at all.
//
// A window needs a display: with neither DISPLAY nor WAYLAND_DISPLAY set, when SDL's video does
// not start, or when SDL could only fall back to a driver that shows nothing (unless that driver
// was asked for by name in SDL_VIDEODRIVER), the run ends at once with noDisplay set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/runner/runner.h"
#include "engine/sdl/window_options.h"

union SDL_Event;

namespace eng::sdl {

class SdlWindow;
class KioskGuard;
class SdlRender;
class GlWindowRender;
class SdlAudio;
class DesktopPlatform;
class KioskExit;

struct SessionOptions {
    WindowOptions window;
    std::string resourceDir;
    std::string storePath;
    std::uint32_t seed = 1;
    TraceSink* trace = nullptr;

    double fixedSeconds = 0;       // > 0: a fixed-step run of this much game time, then the end
    bool paceFixedSteps = false;   // fixed steps at real-time speed (so audio keeps up)
    std::string screenshotPath;    // fixed-step run: the last frame as a PNG

    std::string recordDrawListPath;   // the first frame at or after recordAt seconds of game time
    double recordAt = 0;
    bool printFirstFrame = false;   // a line `first-frame EPOCH_SECONDS` on stdout at the first show
    bool printFrames = false;       // a line `frame EPOCH_SECONDS BUSY_SECONDS` on stdout every frame

    // Kiosk mode for a child at the keyboard (with window.kiosk): closing the window, Ctrl+Q, F11
    // and every other chord do nothing, web addresses are logged instead of opened, and the run
    // ends only by the parent's gesture (KioskExit: Ctrl+Alt+Q held for two seconds).
    bool kiosk = false;
};

class Session;
// Called every turn of the loop, also in the background (before the frame runs).
using LoopHook = std::function<void(Session&)>;
using eng::EntryPoint;

struct SessionResult {
    int status = 0;
    bool noDisplay = false;           // no display to open a window on (see above)
    bool restartOnSoftware = false;   // the GL probe found a CPU rasteriser: start again with software
    bool screenshotFailed = false;    // the run's end came but its screenshot could not be written
    std::string error;
};

// One run, turn by turn, for a host that owns the loop:
//
//   SessionResult result;
//   auto session = Session::open(options, entry, result);   // null: nothing to run (see result)
//   while (session && session->turn(hook)) {}
//   result = Session::finish(std::move(session), result);
class Session {
public:
    // Starts SDL's video, the window, the backends and the application on the runner. Null when
    // there is no display or no window (the reason in `result`); a session whose application did
    // not start is returned with result.status set, and its first turn ends the run.
    static std::unique_ptr<Session> open(const SessionOptions& options, const EntryPoint& entry, SessionResult& result);
    // One turn of the loop (see above). False when the run is over: quit, the end of a
    // fixed-step run, or an application that did not start.
    bool turn(const LoopHook& hook = {});
    // Ends the run (the application, the engine, the window, SDL) and completes `result`.
    static SessionResult finish(std::unique_ptr<Session> session, SessionResult result);

    Engine& engine() { return runner_->engine(); }
    Application* app() { return runner_->app(); }
    SdlWindow& window() { return *window_; }
    SdlRender& render() { return *render_; }   // the SDL renderer's backend (not with --renderer gl)
    SdlAudio& audio() { return *audio_; }
    bool inBackground() const { return background_; }
    std::uint64_t framesRun() const { return runner_->framesRun(); }
    void quit() { quit_ = true; }
    void raiseWindow();

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

private:
    Session() = default;
    void handleEvent(const SDL_Event& event);
    void enterBackground();
    void enterForeground();
    void runFrame(double dt, bool lastOfFixedRun);
    void releaseWhenSceneChanged();

    const SessionOptions* options_ = nullptr;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRender> render_;
    std::unique_ptr<GlWindowRender> gl_;   // in place of render_ with RendererChoice::Gles
    void invalidate();
    void runGlFrame(bool screenshot);
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<DesktopPlatform> platform_;
    std::unique_ptr<Runner> runner_;
    struct Loop;
    std::unique_ptr<Loop> loop_;
    bool background_ = false;
    bool quit_ = false;
    std::unique_ptr<KioskExit> kioskExit_;     // in kiosk mode only
    std::unique_ptr<KioskGuard> kioskGuard_;   // in kiosk mode on a display only
    bool quitIgnoredLogged_ = false;
    bool recorded_ = false;
    bool shownFirst_ = false;
    bool screenshotFailed_ = false;
    int status_ = 0;
    long long fixedFrames_ = 0;   // a fixed-step run: frames in all, and done so far
    long long fixedDone_ = 0;
    const Scene* settledScene_ = nullptr;   // the running scene when no transition ran, last seen
};

// Runs the whole session, turn after turn; returns when the window closes (or the fixed-step run
// ends).
SessionResult runSession(const SessionOptions& options, const EntryPoint& entry, const LoopHook& hook = {});

}   // namespace eng::sdl
