// The game in a web page: the browser owns the loop, so the module's main sets the game up on the
// page's canvas and hands one frame a time to the runner from the page's animation frames. The
// page (page/page.js) calls the exported functions below with its input, size, visibility and
// sound requests; everything runs on the page's one thread.
//
// Arguments (the page passes them from its address, "?seed=7&stepped=1"): `--seed N` fixes the
// random source; `--stepped` puts the game on a virtual clock that moves only when the page calls
// tumbleroot_advance (1/60 s a frame, as the headless driver steps), so a test sees exactly the
// frames the driver and the desktop's screenshots see.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "engine/exact_fit.h"
#include "engine/log.h"
#include "engine/runner/runner.h"
#include "game/game_screens.h"
#include "host/web/page_bridge.h"
#include "host/web/traced_audio.h"
#include "host/web/web_backends.h"
#include "host/web/web_host.h"
#include "shell/host_interface.h"
#include "shell/metrics.h"

namespace host::web {
namespace {

constexpr const char* kResourceDir = "/resources";           // the page fetches the site's resources here
constexpr const char* kStorePath = "/store/settings.json";   // the page keeps it in the browser
constexpr double kLongestFrame = 1.0 / 15;                   // a stall (a tab in the background) is not a jump
constexpr double kSteppedFrame = 1.0 / 60;
constexpr double kLongestAdvance = 3600;   // seconds of one tumbleroot_advance, as the driver allows

struct WebGame {
    WebHost host;
    WebPlatform platform;
    PageLog log;
    WebBackends backends{{shell::kDesignWidth, shell::kDesignHeight}, kResourceDir};
    TracedAudio audio{backends.audio()};
    std::unique_ptr<eng::Runner> runner;
    eng::ExactFit fit;   // the canvas in CSS pixels, as the page's pointer events give them
    double lastFrame = -1;
    bool shown = false;
    bool visible = true;
    bool stepped = false;
};
WebGame* gGame = nullptr;

void shown(WebGame& game, bool presented) {
    if (presented && !game.shown) {
        game.shown = true;
        page::frameShown();
    }
    game.log.handOverStore();
}

void frame() {
    WebGame& game = *gGame;
    if (game.stepped) return;   // the page moves the clock
    const double now = emscripten_get_now() / 1000.0;
    double dt = game.lastFrame < 0 ? 0 : now - game.lastFrame;
    game.lastFrame = now;
    if (!(dt >= 0)) dt = 0;
    if (dt > kLongestFrame) dt = kLongestFrame;
    game.log.advanceClock(dt);
    shown(game, game.runner->frame(dt));
}

std::uint32_t seedFromClock() {
    return static_cast<std::uint32_t>(std::time(nullptr)) * 2654435761u ^
           static_cast<std::uint32_t>(emscripten_get_now() * 1000.0);
}

}   // namespace
}   // namespace host::web

using host::web::gGame;

extern "C" {

// A pointer on the canvas, at CSS pixels from its top left corner; phase as eng::TouchPhase.
EMSCRIPTEN_KEEPALIVE void tumbleroot_touch(int phase, float x, float y) {
    if (!gGame || phase < 0 || phase > 3 || !std::isfinite(x) || !std::isfinite(y)) return;
    eng::Director& director = gGame->runner->director();
    gGame->fit.design = director.getWinSize();
    director.queueTouch(static_cast<eng::TouchPhase>(phase), gGame->fit.toUnits(x, y));
}

// The back key: Escape, or the browser's back gesture.
EMSCRIPTEN_KEEPALIVE void tumbleroot_back() {
    if (gGame) gGame->runner->director().queueKey(eng::KeyCode::Back, true);
}

// The canvas's size: in device pixels to draw, in CSS pixels for the pointer.
EMSCRIPTEN_KEEPALIVE void tumbleroot_resize(int pixelWidth, int pixelHeight, float cssWidth, float cssHeight) {
    if (!gGame) return;
    gGame->backends.resize(pixelWidth, pixelHeight);
    if (std::isfinite(cssWidth) && std::isfinite(cssHeight) && cssWidth >= 1 && cssHeight >= 1) {
        gGame->fit.surfaceWidth = cssWidth;
        gGame->fit.surfaceHeight = cssHeight;
    }
}

// The browser took the canvas's WebGL context away, or gave it back.
EMSCRIPTEN_KEEPALIVE void tumbleroot_context_lost() {
    if (gGame) gGame->backends.contextLost();
}
EMSCRIPTEN_KEEPALIVE int tumbleroot_context_restored() { return gGame && gGame->backends.contextRestored() ? 1 : 0; }

// The page was hidden (another tab, the screen locked) or shown again.
EMSCRIPTEN_KEEPALIVE void tumbleroot_visible(int visible) {
    if (!gGame || (visible != 0) == gGame->visible) return;
    gGame->visible = visible != 0;
    gGame->backends.holdAudio(!gGame->visible);
    if (gGame->visible) {
        gGame->runner->enterForeground();
        gGame->lastFrame = -1;
    } else {
        gGame->runner->enterBackground();
    }
}

// On the stepped clock: runs `seconds` of game time in frames of 1/60 s and shows the last one.
// As on the headless driver, frame k happens at game time k/60 (the first with nothing elapsed),
// so `advance 4` runs the frames of 0 to 3.983 s and a touch after it is taken at 4 s.
EMSCRIPTEN_KEEPALIVE void tumbleroot_advance(double seconds) {
    if (!gGame || !gGame->stepped || !(seconds > 0)) return;
    if (seconds > host::web::kLongestAdvance) seconds = host::web::kLongestAdvance;
    const long frames = std::lround(seconds / host::web::kSteppedFrame);
    for (long i = 0; i < frames; ++i) {
        const double dt = gGame->runner->framesRun() == 0 ? 0.0 : host::web::kSteppedFrame;
        gGame->log.advanceClock(dt);
        const bool presented = i + 1 < frames ? gGame->runner->advance(dt) : gGame->runner->frame(dt);
        host::web::shown(*gGame, presented && i + 1 == frames);
    }
}

// The rate the page's AudioContext is to run at, the game's mixing rate.
EMSCRIPTEN_KEEPALIVE int tumbleroot_audio_rate() { return gGame ? gGame->backends.audioRate() : 0; }

// Web Audio is running at `rate` frames a second (after the first touch).
EMSCRIPTEN_KEEPALIVE void tumbleroot_audio_start(int rate) {
    if (gGame) gGame->backends.startAudio(rate);
}

// Fills `out` with `frames` interleaved 16-bit stereo frames of the game's sound.
EMSCRIPTEN_KEEPALIVE void tumbleroot_audio_pull(std::int16_t* out, int frames) {
    if (!out || frames <= 0) return;
    if (!gGame) {
        for (int i = 0; i < frames * 2; ++i) out[i] = 0;
        return;
    }
    gGame->backends.pullAudio(out, static_cast<std::size_t>(frames));
}

}   // extern "C"

int main(int argc, char** argv) {
    using namespace host::web;
    std::uint32_t seed = seedFromClock();
    bool stepped = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--stepped") {
            stepped = true;
        } else if (word == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long value = std::strtoul(argv[++i], &end, 10);
            if (end && *end == '\0') seed = static_cast<std::uint32_t>(value);
            else
                eng::logLine("web",
                             std::string("--seed ") + argv[i] + " is not a number; a seed from the clock is used");
        } else {
            eng::logLine("web", "unknown argument " + word + " (known: --seed N, --stepped)");
        }
    }

    int width = 0, height = 0;
    emscripten_get_canvas_element_size("#game", &width, &height);
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#game", &cssWidth, &cssHeight);

    gGame = new WebGame;   // lives as long as the page
    gGame->stepped = stepped;
    if (!gGame->backends.open("#game", width, height)) {
        page::fail("webgl");
        return 1;
    }
    gGame->fit.surfaceWidth = static_cast<float>(cssWidth);
    gGame->fit.surfaceHeight = static_cast<float>(cssHeight);
    shell::setHost(&gGame->host);

    eng::RunnerOptions options;
    options.resourceDir = kResourceDir;
    options.storePath = kStorePath;
    options.seed = seed;
    options.designSize = {shell::kDesignWidth, shell::kDesignHeight};
    eng::Backends services{gGame->backends.render(), gGame->audio, gGame->platform, &gGame->log};
    gGame->runner = std::make_unique<eng::Runner>(options, services, [] { return game::createApplication(); });
    if (!gGame->runner->launched()) {
        page::fail("crash");
        return 1;
    }
    gGame->fit.design = gGame->runner->director().getWinSize();
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
