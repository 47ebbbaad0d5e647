#include "engine/sdl/sdl_session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <malloc.h>

#include "engine/log.h"
#include "engine/sdl/desktop_platform.h"
#include "engine/sdl/draw_list_recorder.h"
#include "engine/sdl/frame_clock.h"
#include "engine/sdl/gl_window_render.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_render.h"
#include "engine/sdl/kiosk_exit.h"
#include "engine/sdl/kiosk_guard.h"
#include "engine/sdl/sdl_window.h"

namespace eng::sdl {
namespace {

constexpr double kFixedStep = 1.0 / 60;
constexpr int kBackgroundWaitMs = 250;
constexpr int kPixelBlockBytes = 256 * 1024;

void printFirstFrameLine() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::printf("first-frame %lld.%06ld\n", static_cast<long long>(ts.tv_sec), ts.tv_nsec / 1000);
    std::fflush(stdout);
}

// One line a frame for a measuring program: when the frame began (epoch seconds) and how long its
// work took until it was shown. The lines are buffered; they reach the pipe in blocks.
void printFrameLine(const timespec& began, double busySeconds) {
    std::printf("frame %lld.%06ld %.6f\n", static_cast<long long>(began.tv_sec), began.tv_nsec / 1000, busySeconds);
}

// Starts SDL's video (offscreen when asked). Audio is started by the audio engine on its own, so
// a machine without sound still gets a window.
bool startVideo(const SessionOptions& options, std::string& error) {
    if (options.window.offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // An offscreen run is for pictures: it stays quiet unless the caller chose an audio driver.
        if (!std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // In kiosk mode every SDL_QUIT is ignored, so SDL must not turn SIGTERM and SIGINT into one:
    // the system's request to end the program (a logout, a shutdown) keeps its default effect.
    if (options.kiosk) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool named = asked && *asked;
    if (!options.window.offscreen && !named && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        // Nothing to connect to; probing would only print the display libraries' complaints.
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        SDL_Quit();   // what did start (events, the D-Bus link) is released again
        return false;
    }
    // With no display SDL falls back to a driver that shows nothing; a window there would run
    // unseen for ever. Only a caller who asks for such a driver by name gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
    if (!options.window.offscreen && invisible && !(named && SDL_strcasecmp(asked, driver) == 0)) {
        error = std::string("SDL could only start its invisible \"") + driver + "\" video driver";
        SDL_Quit();
        return false;
    }
    return true;
}

}   // namespace

struct Session::Loop {
    explicit Loop(Director& director) : input(director) {}
    InputTranslator input;
    FrameClock clock;
};

Session::~Session() {
    // The application and the engine go first, while the backends they use still exist.
    runner_.reset();
    loop_.reset();
    platform_.reset();
    audio_.reset();
    render_.reset();
    gl_.reset();
    window_.reset();
}

void Session::invalidate() {
    if (render_) render_->invalidate();   // the GL ES path draws every frame whole anyway
}

void Session::raiseWindow() {
    if (window_) window_->raise();
}

void Session::enterBackground() {
    if (background_) return;
    background_ = true;
    loop_->input.cancelTouch();
    runner_->enterBackground();
}

void Session::enterForeground() {
    if (!background_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_->window());
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
    background_ = false;
    loop_->clock.reset();
    runner_->enterForeground();
}

void Session::handleEvent(const SDL_Event& event) {
    if (kioskExit_) kioskExit_->observe(event, SDL_GetTicks64());
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: enterBackground(); return;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_EXPOSED:
                    // What the window showed may be gone: the next frame is drawn whole.
                    invalidate();
                    enterForeground();
                    return;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: invalidate(); return;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: enterBackground(); return;
        case SDL_APP_DIDENTERFOREGROUND: enterForeground(); return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: invalidate(); return;
        default: break;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->window(), &w, &h);
    const ExactFit points =
        ExactFit::letterboxed(runner_->engine().director().getWinSize(), static_cast<float>(w), static_cast<float>(h));
    switch (loop_->input.handle(event, points)) {
        case WindowRequest::Quit:
            if (!kioskExit_) {
                quit_ = true;
            } else if (!quitIgnoredLogged_) {
                quitIgnoredLogged_ = true;   // once: a held Ctrl+Q repeats many times a second
                logLine("engine", "kiosk mode: requests to quit are ignored (hold Ctrl+Alt+Q for two seconds)");
            }
            break;
        case WindowRequest::ToggleFullscreen:
            if (!kioskExit_) {
                window_->toggleFullscreen();
                invalidate();
            }
            break;
        case WindowRequest::None: break;
    }
}

void Session::releaseWhenSceneChanged() {
    Director& director = runner_->engine().director();
    const Scene* scene = director.getRunningScene();
    if (!scene || scene == settledScene_ || director.isInTransition()) return;
    // The scene before has been released: what only the caches still hold is let go.
    const bool first = settledScene_ == nullptr;
    settledScene_ = scene;
    if (first) return;
    if (render_ && render_->releaseUnusedPictures() > 0) malloc_trim(0);
}

void Session::runGlFrame(bool screenshot) {
    Director& director = runner_->director();
    gl_->drawFrame(director.drawList(), director.getWinSize());
    if (screenshot && !gl_->saveScreenshot(options_->screenshotPath)) screenshotFailed_ = true;
    gl_->show();
    if (!shownFirst_) {
        shownFirst_ = true;
        if (options_->printFirstFrame) printFirstFrameLine();
        audio_->openDevice();
    }
}

void Session::runFrame(double dt, bool lastOfFixedRun) {
    Director& director = runner_->director();
    if (!runner_->advance(dt)) {   // a paused engine draws nothing; the last picture stays
        if (lastOfFixedRun && !options_->screenshotPath.empty()) {
            logLine("engine", "the engine is paused at the end of the run: no screenshot written");
            screenshotFailed_ = true;
        }
        return;
    }
    const bool screenshot = lastOfFixedRun && !options_->screenshotPath.empty();
    if (gl_) {
        runGlFrame(screenshot);
        return;
    }
    render_->setDesignSize(director.getWinSize());
    releaseWhenSceneChanged();
    // An unchanged frame is not drawn again: the window already holds it.
    const bool drawn = render_->drawFrame(director.drawList(), screenshot);
    if (!recorded_ && !options_->recordDrawListPath.empty() && director.gameTime() + 1e-9 >= options_->recordAt) {
        recorded_ = true;
        recordDrawList(director.drawList(), director.getWinSize(), *render_, options_->recordDrawListPath);
        const auto& stats = render_->lastStats();
        logLine("engine", "recorded frame: " + std::to_string(director.drawList().size()) + " commands as " +
                              std::to_string(stats.plainCopies) + " copies (" + std::to_string(stats.resizedCopies) +
                              " from resized copies), " + std::to_string(stats.geometryCalls) + " triangle batches, " +
                              std::to_string(stats.fills) + " fills, " + std::to_string(stats.culled) + " culled");
    }
    if (screenshot && !render_->saveScreenshot(options_->screenshotPath)) screenshotFailed_ = true;
    if (!drawn) return;
    render_->show();
    if (!shownFirst_) {
        shownFirst_ = true;
        if (options_->printFirstFrame) printFirstFrameLine();
        audio_->openDevice();
    }
}

std::unique_ptr<Session> Session::open(const SessionOptions& options, const EntryPoint& entry, SessionResult& result) {
    result = SessionResult{};
    // Pictures are large blocks that come and go (copies at the drawn scale, pictures let go when a
    // scene ends): with a fixed threshold each gets its own mapping and returns to the system when
    // freed, instead of leaving holes in the heap that the resident size keeps. The fresh pages
    // cost faults and zeroing when a screen opens (about a quarter of its longest frame); without
    // the threshold a walk through every screen peaks some 9 MB higher.
    mallopt(M_MMAP_THRESHOLD, kPixelBlockBytes);
    if (!startVideo(options, result.error)) {
        result.status = 1;
        result.noDisplay = true;
        return nullptr;
    }
    std::unique_ptr<Session> session(new Session);
    session->options_ = &options;
    session->window_ = SdlWindow::create(options.window, result.error, &result.restartOnSoftware);
    if (!session->window_) {
        session.reset();
        SDL_Quit();
        result.status = result.restartOnSoftware ? 0 : 1;
        return nullptr;
    }
    const char* video = SDL_GetCurrentVideoDriver();
    if (options.window.renderer == RendererChoice::Gles) {
        std::string error;
        session->gl_ = GlWindowRender::create(session->window_->window(), options.window.design, error);
        if (!session->gl_) {
            result.error = error;
            result.status = 1;
            session.reset();
            SDL_Quit();
            return nullptr;
        }
        logLine("engine", "renderer: " + session->gl_->description() + " (video: " + (video ? video : "none") + ")");
    } else {
        logLine("engine",
                "renderer: " + session->window_->description() + " (video: " + (video ? video : "none") + ")");
        session->render_ = std::make_unique<SdlRender>(session->window_->renderer(), options.window.design);
    }
    session->audio_ = std::make_unique<SdlAudio>(false);   // opened once the first frame shows
    session->platform_ = std::make_unique<DesktopPlatform>();
    session->platform_->setOpening(!options.kiosk);
    if (options.kiosk) session->kioskExit_ = std::make_unique<KioskExit>();
    if (options.kiosk && options.window.kiosk && !options.window.offscreen)
        session->kioskGuard_ = std::make_unique<KioskGuard>(session->window_->window());
    RunnerOptions runner;
    runner.resourceDir = options.resourceDir;
    runner.storePath = options.storePath;
    runner.seed = options.seed;
    runner.designSize = options.window.design;
    RenderBackend& render = session->gl_ ? static_cast<RenderBackend&>(session->gl_->backend()) : *session->render_;
    session->runner_ =
        std::make_unique<Runner>(runner, Backends{render, *session->audio_, *session->platform_, options.trace}, entry);
    session->loop_ = std::make_unique<Session::Loop>(session->runner_->director());
    if (!session->runner_->launched()) {
        result.error = "the application did not start";
        result.status = 1;
    }
    // The first frame is at game time 0, so the last of them is at fixedSeconds.
    if (options.fixedSeconds > 0) session->fixedFrames_ = std::llround(options.fixedSeconds / kFixedStep) + 1;
    // In real time a new screen's first frame may wait a frame or two for its pictures; a fixed run
    // (a screenshot) draws every frame as it is.
    if (session->render_) session->render_->setHoldForPictures(session->fixedFrames_ == 0);
    session->status_ = result.status;
    return session;
}

bool Session::turn(const LoopHook& hook) {
    if (status_ != 0 || quit_) return false;
    SDL_Event event;
    if (background_) {
        // Nothing to draw: sleep until something happens (or a hook may want to run).
        if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) handleEvent(event);
    }
    while (SDL_PollEvent(&event)) handleEvent(event);
    loop_->input.flushMove();
    if (kioskGuard_) kioskGuard_->keep(SDL_GetTicks64());
    if (kioskExit_ && kioskExit_->due(SDL_GetTicks64())) {
        logLine("engine", "kiosk mode: left by the parent's gesture");
        quit_ = true;
    }
    if (hook) hook(*this);
    platform_->reap();
    if (quit_) return false;
    if (background_) return true;

    FrameClock& clock = loop_->clock;
    clock.setInterval(runner_->director().getFrameInterval());
    if (fixedFrames_ > 0) {
        const bool last = fixedDone_ + 1 >= fixedFrames_;
        if (options_->paceFixedSteps) clock.tick();
        runFrame(fixedDone_ == 0 ? 0.0 : kFixedStep, last);
        if (++fixedDone_ >= fixedFrames_) return false;
        if (options_->paceFixedSteps) clock.waitForNextFrame();
    } else {
        timespec began{};
        if (options_->printFrames) clock_gettime(CLOCK_REALTIME, &began);
        const double start = FrameClock::now();
        runFrame(clock.tick(), false);
        if (options_->printFrames) printFrameLine(began, FrameClock::now() - start);
        clock.waitForNextFrame();
    }
    return true;
}

SessionResult Session::finish(std::unique_ptr<Session> session, SessionResult result) {
    if (session) {
        result.screenshotFailed = session->screenshotFailed_;
        session.reset();
        SDL_Quit();
    }
    return result;
}

SessionResult runSession(const SessionOptions& options, const EntryPoint& entry, const LoopHook& hook) {
    SessionResult result;
    std::unique_ptr<Session> session = Session::open(options, entry, result);
    while (session && session->turn(hook)) {
    }
    return Session::finish(std::move(session), result);
}

}   // namespace eng::sdl
