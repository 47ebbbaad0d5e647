// The game as a host that owns the view and the frame loop runs it: the whole game on the runner
// (engine, application object, settings store), drawing through a surface renderer into the
// context the host makes current, sound mixed into the buffers the host's audio thread pulls
// (audioOutlet()), web addresses only logged. It is started with the host's view size, store
// path and audio rate and stepped one frame at a time by the host. Every engine event is one log
// line, "T.TTT KIND DETAILS" as the headless driver writes it (T the game clock: frames × 1/60 s);
// on a phone the lines go to the platform log after each frame, and the host may keep the latest
// ones to read back (keepLog, takeLog).
//
// Everything here runs on one thread, the engine thread (see bridge_state.h), except the outlet's
// reads and its hold, which any thread may call. Nothing here holds a JNI type, so tests drive it
// directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/runner/runner.h"
#include "engine/runner/surface_render.h"
#include "engine/sound/pulled_audio.h"

namespace host::jni {

struct GameStart {
    int viewWidth = 0;   // the host's view in pixels; touches come in these pixels
    int viewHeight = 0;
    std::string storePath;           // the settings-store file; empty: a temporary one, gone at shutdown
    std::string resourceDir;         // pictures, sounds, particles, skeletons; empty: the build's own
    std::uint32_t seed = 1;          // the game's random source (the phone bridge draws a new one each start)
    int audioRate = eng::kMixRate;   // the rate the host's audio output runs at (AudioOutlet::usableRate)
    // Makes the renderer for the resource folder; empty: one that draws nothing (for tests without
    // a GL context).
    std::function<std::unique_ptr<eng::SurfaceRender>(const std::string& resourceDir)> render;
};

// A point in the host's view (pixels, origin top left, y down) in the game's window units
// (origin bottom left, y up): the design window is stretched over the view with an exact fit.
// A view without a usable size counts as the design window itself.
eng::Vec2 viewToWindow(eng::Vec2 viewPoint, eng::Size view, eng::Size window);

// What the host's audio thread reads from: the running game's sound, silence without one. It
// lives as long as the process, so a read can never meet a game being torn down.
eng::AudioOutlet& audioOutlet();

class HostedGame : public eng::TraceSink {
public:
    explicit HostedGame(const GameStart& start);
    ~HostedGame() override;

    void step();                                                   // one frame of 1/60 s (nothing moves while paused)
    void touch(eng::TouchPhase phase, float viewX, float viewY);   // delivered in the next frame
    void backKey();
    void pause();                                 // the app goes to the background
    void resume();                                // and comes back
    void surfaceCreated();                        // a new GL context is current
    void surfaceChanged(int width, int height);   // the view's new size in pixels
    eng::Engine& engine() { return runner_->engine(); }

    std::string dump() const;
    std::string storeListing() const;
    // Keeps the latest `lines` log lines for takeLog (0, the default, keeps none).
    void keepLog(std::size_t lines);
    std::vector<std::string> takeLog();   // the kept lines, oldest first; then forgotten

    void traceLine(std::string_view line) override;

private:
    class WebAddresses : public eng::PlatformServices {
    public:
        void openUrl(const std::string& address) override;   // only the trace line `url`
    };
    void collectLog();   // moves the new lines to the platform log and the kept ones
    eng::Size view_;
    std::uint64_t frames_ = 0;
    std::vector<std::string> lines_;
    std::unique_ptr<eng::SurfaceRender> render_;
    eng::PulledAudio audio_;
    WebAddresses platform_;
    std::unique_ptr<eng::Runner> runner_;
    std::size_t keptLines_ = 0;
    std::deque<std::string> kept_;
};

}   // namespace host::jni
