// Kiosk mode: nothing a child can press or click ends the game, no link opens a browser, and the
// parent's gesture (Ctrl+Alt+Q held for two seconds) does.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop_test_support.h"
#include "engine/sdl/desktop_platform.h"
#include "engine/sdl/kiosk_exit.h"
#include "engine/sdl/sdl_session.h"
#include "host/desktop/desktop_options.h"
#include "host/desktop/desktop_run.h"
#include "shell/globals.h"
#include "tests/support/log_capture.h"

namespace {

using desktop_test::ScopedEnv;
using desktop_test::TempFolder;
using eng::sdl::KioskExit;

// Everything not set here stays zero, the scancode and window id included, so code fed with these
// events can go only by type, key code, modifiers and the repeat flag.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint16 mod, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
constexpr Uint16 kCtrlAlt = KMOD_LCTRL | KMOD_LALT;

// The gesture: which events at which milliseconds, and whether it is due at the end.
TEST(KioskExit, OnlyTheThreeKeysHeldTogetherForTwoSecondsLeave) {
    struct Step {
        std::uint64_t at;
        SDL_Event event;
    };
    // The steps are observed in order, then `due` is asked once, at checkAt.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::uint64_t checkAt;
        bool due;
    };
    // Ctrl and Alt are never sent as presses of their own; they show only in the modifiers of the
    // Q event. Pressed at 100, the chord is due at exactly 2100 and not at 2099. The repeat at 600
    // must not restart the count, or only 1500 ms would have passed at 2100. In the last case the
    // second press at 1600 is due at 3600, so 3599 is one short, while a count kept from 100 would
    // long be due.
    const SDL_Event chord = keyEvent(SDL_KEYDOWN, SDLK_q, kCtrlAlt);
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    const Case cases[] = {
        {"held two seconds", {{100, chord}}, 2100, true},
        {"not yet", {{100, chord}}, 2099, false},
        {"held with its repeats", {{100, chord}, {600, keyEvent(SDL_KEYDOWN, SDLK_q, kCtrlAlt, true)}}, 2100, true},
        {"Q released early", {{100, chord}, {1500, keyEvent(SDL_KEYUP, SDLK_q, kCtrlAlt)}}, 5000, false},
        {"Alt released early", {{100, chord}, {1500, keyEvent(SDL_KEYUP, SDLK_LALT, KMOD_LCTRL)}}, 5000, false},
        {"another key meanwhile", {{100, chord}, {900, keyEvent(SDL_KEYDOWN, SDLK_a, kCtrlAlt)}}, 5000, false},
        {"focus lost", {{100, chord}, {900, focusLost}}, 5000, false},
        {"Ctrl+Q alone", {{100, keyEvent(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL)}}, 5000, false},
        {"Alt+Q alone", {{100, keyEvent(SDL_KEYDOWN, SDLK_q, KMOD_LALT)}}, 5000, false},
        {"pressed again after a release counts anew",
         {{100, chord}, {1500, keyEvent(SDL_KEYUP, SDLK_q, kCtrlAlt)}, {1600, chord}},
         3599,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so no half-finished gesture carries over from the one
        // before.
        KioskExit exit;
        for (const Step& s : c.steps) exit.observe(s.event, s.at);
        EXPECT_EQ(exit.due(c.checkAt), c.due);
    }
}

TEST(KioskPlatform, AddressesAreLoggedNeverOpened) {
    test_support::LogCapture log;
    // The opener is a path that should not exist. Opening is switched off before the address is
    // passed, and the count of running openers shows that no child was started for it.
    eng::sdl::DesktopPlatform platform("/bin/false-opener-that-must-not-run");
    platform.setOpening(false);
    platform.openUrl("https://tumbleroot.example/privacy");
    EXPECT_EQ(platform.runningOpeners(), 0u);
    EXPECT_TRUE(log.has("kiosk mode: not opening")) << "a log line instead";
    EXPECT_TRUE(log.has("tumbleroot.example/privacy"));
}

class KioskRun : public ::testing::Test, protected desktop_test::PrivateWorld {
protected:
    void SetUp() override {
        // Globals outlive a single test in the same process, so each run starts by resetting them.
        shell::resetGlobals();
        options.resourceDir = TUMBLEROOT_DEFAULT_RESOURCES;
        options.seed = 7;
        // The settings go to the temporary folder, so the run does not touch those of whoever runs
        // the tests.
        options.storePath = temp.file("settings.json");
        options.kiosk = true;
    }
    static double gameTime(eng::sdl::Session& s) { return s.engine().director().gameTime(); }

    // As a fixture member this is set before the test body runs, and so before the game starts
    // SDL's video, which is when SDL reads the variable. No real display is needed.
    ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    host::desktop::DesktopOptions options;
};

// Everything that ends a normal run is pushed first; the game runs on. Then the gesture, released
// early once (the game stays), then held: the game ends about two seconds later.
TEST_F(KioskRun, NothingButTheParentsGestureEndsTheGame) {
    host::desktop::RunExtras extras;
    // The hook is a small state machine: 0 pushes the ordinary ways out, 1 presses the chord, 2
    // releases it early, 3 presses it again, and 4 records the time until the run ends.
    int step = 0;
    double gestureAt = 0, endedAt = 0;
    bool aliveAfterTheWaysOut = false, aliveAfterAnEarlyRelease = false;
    // The gesture is timed on the wall clock (as the session times it), the rest on the game's.
    const auto now = [] { return static_cast<double>(SDL_GetTicks64()) / 1000; };
    extras.hook = [&](eng::sdl::Session& s) {
        // The clock is chosen by the step on entry. Step 1 still has game time in `t`, so it must
        // store now() in gestureAt; from step 2 on `t` is wall time and can be stored directly.
        const double t = step < 2 ? gameTime(s) : now();
        if (step == 0 && t >= 1.0) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            // SDL copies the event into its queue, so a local variable may go out of scope right
            // after the push.
            SDL_PushEvent(&quit);
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            SDL_PushEvent(&close);
            for (const SDL_Event& e :
                 {keyEvent(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL), keyEvent(SDL_KEYDOWN, SDLK_F4, KMOD_LALT),
                  keyEvent(SDL_KEYDOWN, SDLK_F11, 0), keyEvent(SDL_KEYDOWN, SDLK_TAB, KMOD_LALT)}) {
                // The elements of the list are const, while SDL_PushEvent takes a pointer to a
                // changeable event.
                SDL_Event copy = e;
                SDL_PushEvent(&copy);
            }
            ++step;
        } else if (step == 1 && t >= 1.5) {
            // Getting here half a second of game time later shows that none of the pushed events
            // ended the run.
            aliveAfterTheWaysOut = true;
            SDL_Event chord = keyEvent(SDL_KEYDOWN, SDLK_q, kCtrlAlt);
            SDL_PushEvent(&chord);
            gestureAt = now();
            ++step;
        } else if (step == 2 && t >= gestureAt + 1.0) {
            // Released after about one second, half of what the gesture needs.
            SDL_Event up = keyEvent(SDL_KEYUP, SDLK_q, kCtrlAlt);
            SDL_PushEvent(&up);
            ++step;
        } else if (step == 3 && t >= gestureAt + 3.5) {
            // At 3.5 seconds the first press would have been due for 1.5 seconds, so a game still
            // running shows that the release cancelled it.
            aliveAfterAnEarlyRelease = true;
            SDL_Event chord = keyEvent(SDL_KEYDOWN, SDLK_q, kCtrlAlt);
            SDL_PushEvent(&chord);
            gestureAt = t;
            ++step;
        } else if (step == 4) {
            // Overwritten on each turn, so what remains is the time of the last turn before the
            // game ended.
            endedAt = t;
            if (t > gestureAt + 6.0) s.quit();   // the test's own way out, should the gesture fail
        }
    };
    ASSERT_EQ(host::desktop::runDesktopGame(options, extras), 0);
    EXPECT_TRUE(aliveAfterTheWaysOut);
    EXPECT_TRUE(aliveAfterAnEarlyRelease);
    // The times below mean something only if the hook reached the final press.
    ASSERT_EQ(step, 4);
    // The lower bound is a little under two seconds because endedAt is taken on a turn before the
    // exit, not at the exit itself.
    EXPECT_GE(endedAt - gestureAt, 1.9);
    EXPECT_LT(endedAt - gestureAt, 3.0) << "the held gesture ends the run";
}

}   // namespace
