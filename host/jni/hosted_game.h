// The game as a host that owns the window and the frame loop runs it: the whole game on the
// headless harness (engine, application object, settings store, the counting renderer for
// drawing, the recording audio engine, web addresses only logged), started with the host's view
// size and store path and stepped one frame at a time by the host, which draws on its own. Every
// engine event is one log line, "T.TTT KIND DETAILS" as the headless driver writes it (T the game
// clock: frames × 1/60 s); on a phone the lines go to the platform log after each frame, and the
// host may keep the latest ones to read back (keepLog, takeLog).
//
// Everything here runs on one thread, the engine thread (see bridge_state.h). Nothing here holds
// a JNI type, so tests drive it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/headless/harness.h"

namespace host::jni {

struct GameStart {
    int viewWidth = 0;        // the host's view in pixels; touches come in these pixels
    int viewHeight = 0;
    std::string storePath;    // the settings-store file; empty: a temporary one, gone at shutdown
    std::string resourceDir;  // pictures, sounds, particles, skeletons; empty: the build's own
    std::uint32_t seed = 1;   // the game's random source (the phone bridge draws a new one each start)
};

// A point in the host's view (pixels, origin top left, y down) in the game's window units
// (origin bottom left, y up): the design window is stretched over the view with an exact fit.
// A view without a usable size counts as the design window itself.
eng::Vec2 viewToWindow(eng::Vec2 viewPoint, eng::Size view, eng::Size window);

class HostedGame {
public:
    explicit HostedGame(const GameStart& start);

    void step();                                   // one frame of 1/60 s (nothing moves while paused)
    void touch(eng::TouchPhase phase, float viewX, float viewY);   // delivered in the next frame
    void backKey() { harness_.back(); }
    void pause() { harness_.background(); }        // the app goes to the background
    void resume() { harness_.foreground(); }       // and comes back
    eng::Engine& engine() { return harness_.engine(); }

    std::string dump() const { return harness_.dump(); }
    std::string storeListing() const { return harness_.storeListing(); }
    // Keeps the latest `lines` log lines for takeLog (0, the default, keeps none).
    void keepLog(std::size_t lines);
    std::vector<std::string> takeLog();            // the kept lines, oldest first; then forgotten

private:
    void collectLog();   // moves the harness's new lines to the platform log and the kept ones
    eng::Size view_;
    eng::headless::Harness harness_;
    std::size_t keptLines_ = 0;
    std::deque<std::string> kept_;
};

}  // namespace host::jni
