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
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_render.h"
#include "engine/sdl/kiosk_exit.h"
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

}  // namespace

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
    window_.reset();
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
                case SDL_WINDOWEVENT_HIDDEN:
                    enterBackground();
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_EXPOSED:
                    // What the window showed may be gone: the next frame is drawn whole.
                    render_->invalidate();
                    enterForeground();
                    return;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    render_->invalidate();
                    return;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            render_->invalidate();
            return;
        default:
            break;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->window(), &w, &h);
    const ExactFit points{runner_->engine().director().getWinSize(), static_cast<float>(w), static_cast<float>(h)};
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
                render_->invalidate();
            }
            break;
        case WindowRequest::None:
            break;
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
    if (render_->releaseUnusedPictures() > 0) malloc_trim(0);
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
    render_->setDesignSize(director.getWinSize());
    releaseWhenSceneChanged();
    const bool screenshot = lastOfFixedRun && !options_->screenshotPath.empty();
    // An unchanged frame is not drawn again: the window already holds it.
    const bool drawn = render_->drawFrame(director.drawList(), screenshot);
    if (!recorded_ && !options_->recordDrawListPath.empty() && director.gameTime() + 1e-9 >= options_->recordAt) {
        recorded_ = true;
        recordDrawList(director.drawList(), director.getWinSize(), *render_, options_->recordDrawListPath);
        const auto& drawn = render_->lastStats();
        logLine("engine", "recorded frame: " + std::to_string(director.drawList().size()) + " commands as " +
                              std::to_string(drawn.plainCopies) + " copies (" + std::to_string(drawn.resizedCopies) +
                              " from resized copies), " + std::to_string(drawn.geometryCalls) + " triangle batches, " +
                              std::to_string(drawn.fills) + " fills, " + std::to_string(drawn.culled) + " culled");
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

SessionResult runSession(const SessionOptions& options, const EntryPoint& entry, const LoopHook& hook) {
    SessionResult result;
    // Pictures are large blocks that come and go (copies at the drawn scale, pictures let go when a
    // scene ends): with a fixed threshold each gets its own mapping and returns to the system when
    // freed, instead of leaving holes in the heap that the resident size keeps.
    mallopt(M_MMAP_THRESHOLD, kPixelBlockBytes);
    if (!startVideo(options, result.error)) {
        result.status = 1;
        result.noDisplay = true;
        return result;
    }
    {
        Session session;
        session.options_ = &options;
        session.window_ = SdlWindow::create(options.window, result.error, &result.restartOnSoftware);
        if (!session.window_) {
            SDL_Quit();
            result.status = result.restartOnSoftware ? 0 : 1;
            return result;
        }
        const char* video = SDL_GetCurrentVideoDriver();
        logLine("engine", "renderer: " + session.window_->description() + " (video: " + (video ? video : "none") + ")");
        session.render_ = std::make_unique<SdlRender>(session.window_->renderer(), options.window.design);
        session.audio_ = std::make_unique<SdlAudio>(false);   // opened once the first frame shows
        session.platform_ = std::make_unique<DesktopPlatform>();
        session.platform_->setOpening(!options.kiosk);
        if (options.kiosk) session.kioskExit_ = std::make_unique<KioskExit>();
        RunnerOptions runner;
        runner.resourceDir = options.resourceDir;
        runner.storePath = options.storePath;
        runner.seed = options.seed;
        runner.designSize = options.window.design;
        session.runner_ = std::make_unique<Runner>(
            runner, Backends{*session.render_, *session.audio_, *session.platform_, options.trace}, entry);
        Director& director = session.runner_->director();
        session.loop_ = std::make_unique<Session::Loop>(director);
        if (!session.runner_->launched()) {
            result.error = "the application did not start";
            result.status = 1;
        }

        const bool fixed = options.fixedSeconds > 0;
        // The first frame is at game time 0, so the last of them is at fixedSeconds.
        const long long fixedFrames = fixed ? std::llround(options.fixedSeconds / kFixedStep) + 1 : 0;
        long long fixedDone = 0;
        FrameClock& clock = session.loop_->clock;
        while (result.status == 0 && !session.quit_) {
            SDL_Event event;
            if (session.background_) {
                // Nothing to draw: sleep until something happens (or a hook may want to run).
                if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) session.handleEvent(event);
            }
            while (SDL_PollEvent(&event)) session.handleEvent(event);
            session.loop_->input.flushMove();
            if (session.kioskExit_ && session.kioskExit_->due(SDL_GetTicks64())) {
                logLine("engine", "kiosk mode: left by the parent's gesture");
                session.quit_ = true;
            }
            if (hook) hook(session);
            session.platform_->reap();
            if (session.quit_ || session.background_) continue;

            clock.setInterval(director.getFrameInterval());
            if (fixed) {
                const bool last = fixedDone + 1 >= fixedFrames;
                if (options.paceFixedSteps) clock.tick();
                session.runFrame(fixedDone == 0 ? 0.0 : kFixedStep, last);
                if (++fixedDone >= fixedFrames) break;
                if (options.paceFixedSteps) clock.waitForNextFrame();
            } else {
                session.runFrame(clock.tick(), false);
                clock.waitForNextFrame();
            }
        }
        result.screenshotFailed = session.screenshotFailed_;
    }
    SDL_Quit();
    return result;
}

}  // namespace eng::sdl
