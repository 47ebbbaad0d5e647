/*
 * Runs one whole game for a host that supplies the view, the frame ticks and the audio thread.
 * Construction wires up the log sink, the outlet, the surface size and last the runner;
 * destruction undoes this with the runner first. Touches and the back key are only queued on the
 * director, and each step then advances the runner. Engine lines collect in one buffer through the
 * trace sink, and are moved on after each step or when the host takes the log.
 */
#include "host/jni/hosted_game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/runner/state_text.h"
#include "engine/trace.h"
#include "game/game_screens.h"
#include "host/jni/blank_surface.h"
#include "shell/metrics.h"

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace host::jni {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Also called by makeRender, so that the renderer and the runner get the same resource folder,
// fallback included.
eng::RunnerOptions runnerOptions(const GameStart& start) {
    eng::RunnerOptions options;
    options.storePath = start.storePath;
    options.resourceDir = start.resourceDir.empty() ? TUMBLEROOT_DEFAULT_RESOURCES : start.resourceDir;
    options.seed = start.seed;
    options.designSize = {shell::kDesignWidth, shell::kDesignHeight};
    return options;
}

// The size is used as a divisor in viewToWindow. An infinite size would pass the comparisons
// alone, hence the finite checks.
bool usable(eng::Size view) {
    return std::isfinite(view.width) && std::isfinite(view.height) && view.width >= 1 && view.height >= 1;
}

// The blank surface stands in both when no factory is set and when the factory returns null, so
// render_ can be dereferenced without a check.
std::unique_ptr<eng::SurfaceRender> makeRender(const GameStart& start) {
    std::unique_ptr<eng::SurfaceRender> render = start.render ? start.render(runnerOptions(start).resourceDir)
                                                              : nullptr;
    if (!render) render = std::make_unique<BlankSurface>();
    return render;
}

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}   // namespace

eng::AudioOutlet& audioOutlet() {
    // Never destroyed: the host's audio thread may still read while the process exits.
    static eng::AudioOutlet* outlet = new eng::AudioOutlet;
    return *outlet;
}

// Scales each axis on its own and flips y. With a view of 1000x500 and a window of 500x250, the
// point (100, 100) becomes (50, 200).
eng::Vec2 viewToWindow(eng::Vec2 viewPoint, eng::Size view, eng::Size window) {
    if (!usable(view)) view = window;
    return {viewPoint.x * window.width / view.width, (view.height - viewPoint.y) * window.height / view.height};
}

HostedGame::HostedGame(const GameStart& start)
    : view_{static_cast<float>(start.viewWidth), static_cast<float>(start.viewHeight)},
      render_(makeRender(start)),
      audio_(start.audioRate) {
    // Installed before the engine exists, so whatever it logs while starting is recorded too.
    eng::trace::setSink(this);
    // The outlet outlives the game, and a game destroyed while paused does not lift its hold
    // itself.
    audioOutlet().hold(false);
    audioOutlet().connect(&audio_);
    if (usable(view_)) {
        surfaceChanged(start.viewWidth, start.viewHeight);
    } else {
        eng::logLine("JNI", "view size " + sizeText(start.viewWidth, start.viewHeight) +
                                " is not usable; touches are taken in window units");
    }
    // Comes last because it is given the renderer, the mixer, the platform services and this
    // object, which must all be ready by then.
    runner_ = std::make_unique<eng::Runner>(runnerOptions(start), eng::Backends{*render_, audio_, platform_, this},
                                            [] { return game::createApplication(); });
}

HostedGame::~HostedGame() {
    // The runner goes first, while the renderer, the mixer and the sink it was given still exist.
    runner_.reset();
    audioOutlet().connect(nullptr);   // from here no read reaches this game's mixer
    // A sink that someone else has installed since then stays in place.
    if (eng::trace::sink() == this) eng::trace::setSink(nullptr);
}

void HostedGame::step() {
    // The first frame advances the clock by nothing, so frame n (from 0) runs at n/60 s, which is
    // also the time traceLine stamps on its lines.
    runner_->frame(frames_ == 0 ? 0.0 : kFrameSeconds);
    ++frames_;
    collectLog();
}

void HostedGame::touch(eng::TouchPhase phase, float viewX, float viewY) {
    if (!std::isfinite(viewX) || !std::isfinite(viewY)) {
        eng::logLine("JNI", "a touch at a point that is not a number was dropped");
        return;
    }
    eng::Director& director = runner_->director();
    // An unusable view_ is replaced by the window size inside viewToWindow: x then passes
    // unchanged, while y is still flipped.
    director.queueTouch(phase, viewToWindow({viewX, viewY}, view_, director.getWinSize()));
}

void HostedGame::backKey() { runner_->director().queueKey(eng::KeyCode::Back, true); }

void HostedGame::pause() {
    // Sound is held before the engine goes to the background and released only after it is back,
    // so the hold covers the whole change in both directions.
    audioOutlet().hold(true);
    runner_->enterBackground();
}

void HostedGame::resume() {
    runner_->enterForeground();
    audioOutlet().hold(false);
}

void HostedGame::surfaceCreated() { render_->surfaceCreated(); }

void HostedGame::surfaceChanged(int width, int height) {
    if (width < 1 || height < 1) {
        eng::logLine("JNI", "surfaceChanged: a view of " + sizeText(width, height) + " pixels is ignored");
        return;
    }
    constexpr int kLargest = eng::SurfaceRender::kLargestSurface;
    if (width > kLargest || height > kLargest) {
        eng::logLine("JNI", "surfaceChanged: a view of " + sizeText(width, height) + " pixels is drawn at most " +
                                sizeText(kLargest, kLargest));
    }
    // Touches keep the view's own pixels; only the drawing is bounded.
    view_ = {static_cast<float>(width), static_cast<float>(height)};
    render_->surfaceChanged(std::min(width, kLargest), std::min(height, kLargest));
}

std::string HostedGame::dump() const { return eng::dumpScene(runner_->engine()); }

std::string HostedGame::storeListing() const { return eng::storeListing(runner_->engine().store()); }

void HostedGame::keepLog(std::size_t lines) {
    keptLines_ = lines;
    while (kept_.size() > keptLines_) kept_.pop_front();
}

std::vector<std::string> HostedGame::takeLog() {
    // Picks up lines logged since the last step, such as a dropped touch, which would otherwise
    // wait for the next frame.
    collectLog();
    std::vector<std::string> out(std::make_move_iterator(kept_.begin()), std::make_move_iterator(kept_.end()));
    kept_.clear();
    return out;
}

void HostedGame::traceLine(std::string_view line) {
    char stamp[32];
    // The frame counter rises only after a frame has run: lines of the first frame read 0.000,
    // those of the second 0.017.
    std::snprintf(stamp, sizeof stamp, "%.3f ", static_cast<double>(frames_) * kFrameSeconds);
    lines_.push_back(std::string(stamp).append(line));
}

void HostedGame::collectLog() {
    for (const std::string& line : lines_) {
#if defined(__ANDROID__)
        __android_log_write(ANDROID_LOG_DEBUG, "tumbleroot", line.c_str());
#endif
        // Needed before the size test: with a limit of 0 an empty deque would match it and be
        // popped.
        if (keptLines_ == 0) continue;
        // Testing for equality is enough, since keepLog trims at once when the limit shrinks and
        // this loop adds one line at a time.
        if (kept_.size() == keptLines_) kept_.pop_front();
        kept_.push_back(line);
    }
    lines_.clear();
}

void HostedGame::WebAddresses::openUrl(const std::string& address) {
    eng::trace::emit("url", eng::trace::quoted(address));
}

}   // namespace host::jni
