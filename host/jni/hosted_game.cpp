/*
 * Runs the game on the headless harness one host step at a time. Each step advances the harness by
 * a frame and then drains its log lines into the platform log on Android and into a bounded queue,
 * which takeLog empties. Touches are mapped from view pixels to window units before they are
 * queued with the director.
 */
#include "host/jni/hosted_game.h"

#include <cmath>
#include <iterator>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_screens.h"
#include "shell/metrics.h"

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace host::jni {
namespace {

// The design size comes from the shell constants, not from the view, so the view size affects only
// how touches are mapped.
eng::headless::HarnessOptions harnessOptions(const GameStart& start) {
    eng::headless::HarnessOptions options;
    options.storePath = start.storePath;
    options.resourceDir = start.resourceDir;
    options.seed = start.seed;
    options.designSize = {shell::kDesignWidth, shell::kDesignHeight};
    return options;
}

bool usable(eng::Size view) {
    return std::isfinite(view.width) && std::isfinite(view.height) && view.width >= 1 && view.height >= 1;
}

}  // namespace

eng::Vec2 viewToWindow(eng::Vec2 viewPoint, eng::Size view, eng::Size window) {
    // With the window standing in for the view, both scales become 1 and only the y flip remains.
    if (!usable(view)) view = window;
    // For a 1000x500 view and a 500x250 window, the point (100, 50) gives x = 100 * 500 / 1000 =
    // 50 and y = (500 - 50) * 250 / 500 = 225.
    return {viewPoint.x * window.width / view.width, (view.height - viewPoint.y) * window.height / view.height};
}

HostedGame::HostedGame(const GameStart& start)
    : view_{static_cast<float>(start.viewWidth), static_cast<float>(start.viewHeight)},
      harness_(harnessOptions(start), [] { return game::createApplication(); }) {
    if (!usable(view_))
        eng::logLine("JNI", "view size " + std::to_string(start.viewWidth) + "x" + std::to_string(start.viewHeight) +
                                " is not usable; touches are taken in window units");
}

void HostedGame::step() {
    harness_.frames(1);
    collectLog();
}

void HostedGame::touch(eng::TouchPhase phase, float viewX, float viewY) {
    if (!std::isfinite(viewX) || !std::isfinite(viewY)) {
        eng::logLine("JNI", "a touch at a point that is not a number was dropped");
        return;
    }
    eng::Director& director = harness_.engine().director();
    director.queueTouch(phase, viewToWindow({viewX, viewY}, view_, director.getWinSize()));
}

void HostedGame::keepLog(std::size_t lines) {
    keptLines_ = lines;
    while (kept_.size() > keptLines_) kept_.pop_front();
}

std::vector<std::string> HostedGame::takeLog() {
    // Picks up lines logged since the last step, so they are returned now and not one call later.
    collectLog();
    std::vector<std::string> out(std::make_move_iterator(kept_.begin()), std::make_move_iterator(kept_.end()));
    kept_.clear();
    return out;
}

void HostedGame::collectLog() {
    for (const std::string& line : harness_.lines()) {
#if defined(__ANDROID__)
        __android_log_write(ANDROID_LOG_DEBUG, "tumbleroot", line.c_str());
#endif
        // The test sits inside the loop because lines must still reach the platform log when none
        // are kept.
        if (keptLines_ == 0) continue;
        // Dropping the oldest line first keeps the queue within its limit: with a limit of 2,
        // lines A, B, C leave B, C.
        if (kept_.size() == keptLines_) kept_.pop_front();
        kept_.push_back(line);
    }
    harness_.clearLines();
}

}  // namespace host::jni
