// The frame loop with a small scene of its own: SDL input events pushed into the loop reach the
// engine mapped through the exact fit, only the back keys reach the game, a minimised window is
// the background, and a fixed-step run ends at its time with a screenshot.
#include <gtest/gtest.h>

#include <vector>

#include "desktop_test_support.h"
#include "engine/engine.h"
#include "engine/events.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_render.h"
#include "engine/sdl/sdl_session.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sprite.h"

namespace {

using desktop_test::fixture;
using eng::Vec2;
using eng::sdl::Session;
using eng::sdl::SessionOptions;

// A scene with a red square in the middle that records the input it is given.
class ProbeApp : public eng::Application {
public:
    // One recorded touch call. The phase is b, m, e or c for began, moved, ended or cancelled, and
    // the place is in design units with y running up from the bottom.
    struct Touch {
        char phase;
        Vec2 at;
    };
    std::vector<Touch> touches;
    std::vector<std::pair<eng::KeyCode, bool>> keys;   // (key, released)
    int backgrounds = 0, foregrounds = 0;

    // Builds the scene with the square and listeners that append to the lists above. The listeners
    // capture this, so they may only be called while the app lives. The design size has another
    // shape than the test window, so the two axes scale by different factors.
    bool launchFinished() override {
        auto& director = eng::director();
        director.setDesignSize({746, 1024});
        auto scene = eng::create<eng::Scene>();
        auto layer = eng::create<eng::Layer>();
        scene->addChild(layer);
        auto square = eng::Sprite::create(fixture("opaque_red.png"));
        square->setPosition(373, 512);
        layer->addChild(square);
        auto touch = std::make_shared<eng::TouchListener>();
        touch->onBegan = [this](const eng::Touch& t) {
            touches.push_back({'b', t.getLocation()});
            return true;
        };
        touch->onMoved = [this](const eng::Touch& t) { touches.push_back({'m', t.getLocation()}); };
        touch->onEnded = [this](const eng::Touch& t) { touches.push_back({'e', t.getLocation()}); };
        touch->onCancelled = [this](const eng::Touch& t) { touches.push_back({'c', t.getLocation()}); };
        layer->addTouchListener(touch);
        auto key = std::make_shared<eng::KeyListener>();
        key->onPressed = [this](eng::KeyCode k) { keys.emplace_back(k, false); };
        key->onReleased = [this](eng::KeyCode k) { keys.emplace_back(k, true); };
        layer->addKeyListener(key);
        director.runWithScene(scene);
        return true;
    }
    void enteredBackground() override { ++backgrounds; }
    void willEnterForeground() override { ++foregrounds; }
};

// The cast holds because run() below always creates a ProbeApp. Tests copy what they need from it
// inside the hook, the only place where they have a Session.
ProbeApp& probe(Session& s) { return *static_cast<ProbeApp*>(s.app()); }

// Queues a left-button mouse event in window pixels, y down. Motion and button events use
// different members of SDL's event union, so each type fills its own. SDL copies the event into
// its queue, so a local one is enough.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

// Queues one key press or release, told apart by both the event type and the state; a full
// keystroke takes two calls.
void pushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

class SessionTest : public ::testing::Test {
protected:
    SessionTest() {
        options.window.offscreen = true;
        options.window.width = 600;
        options.window.height = 500;
        options.resourceDir = TEST_FIXTURES;
    }
    eng::sdl::SessionResult run(const eng::sdl::LoopHook& hook) {
        return eng::sdl::runSession(
            options, [] { return std::make_unique<ProbeApp>(); }, hook);
    }
    SessionOptions options;
    desktop_test::ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(SessionTest, MouseTouchesAreMappedThroughTheExactFit) {
    options.fixedSeconds = 1;
    std::vector<ProbeApp::Touch> seen;
    run([&](Session& s) {
        switch (s.framesRun()) {
            case 2:
                pushMouse(SDL_MOUSEBUTTONDOWN, 300, 250);   // the middle of the 600 × 500 window
                break;
            case 3:
                pushMouse(SDL_MOUSEMOTION, 10, 10);
                pushMouse(SDL_MOUSEMOTION, 0, 500);   // moves within a frame become one
                break;
            case 4: pushMouse(SDL_MOUSEBUTTONUP, 600, 0); break;
            case 5: {
                // A second button press while no touch runs is a new touch; a mouse event SDL
                // made from a finger is not.
                SDL_Event e{};
                e.type = SDL_MOUSEBUTTONDOWN;
                e.button.which = SDL_TOUCH_MOUSEID;
                e.button.button = SDL_BUTTON_LEFT;
                SDL_PushEvent(&e);
                break;
            }
            case 6: seen = probe(s).touches; break;
        }
    });
    // The 600 x 500 window shows the game in a 364 x 500 view from x = 118 (bars left and right),
    // 364/746 of a point a unit. A touch that began in the view is followed onto the bars.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].phase, 'b');
    EXPECT_NEAR(seen[0].at.x, 373, 0.01);
    EXPECT_NEAR(seen[0].at.y, 512, 0.01);
    EXPECT_EQ(seen[1].phase, 'm');
    EXPECT_NEAR(seen[1].at.x, -118 * 746.0 / 364, 0.01);
    EXPECT_NEAR(seen[1].at.y, 0, 0.01);
    EXPECT_EQ(seen[2].phase, 'e');
    EXPECT_NEAR(seen[2].at.x, (600 - 118) * 746.0 / 364, 0.01);
    EXPECT_NEAR(seen[2].at.y, 1024, 0.01);
}

TEST_F(SessionTest, TheFirstFingerIsTheTouchAndOthersAreIgnored) {
    options.fixedSeconds = 1;
    std::vector<ProbeApp::Touch> seen;
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    run([&](Session& s) {
        switch (s.framesRun()) {
            case 2:
                finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
                finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);   // a second finger
                break;
            case 3:
                finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
                pushMouse(SDL_MOUSEBUTTONDOWN, 5, 5);   // and the mouse, while the finger is down
                finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
                finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
                break;
            case 5: seen = probe(s).touches; break;
        }
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, 'b');
    EXPECT_NEAR(seen[0].at.x, (150 - 118) * 746.0 / 364, 0.01);   // a quarter across the window, in its view
    EXPECT_NEAR(seen[0].at.y, 256, 0.01);
    EXPECT_EQ(seen[1].phase, 'e');
    EXPECT_NEAR(seen[1].at.x, 373, 0.01);
}

TEST_F(SessionTest, OnlyTheBackKeysReachTheGame) {
    options.fixedSeconds = 1;
    std::vector<std::pair<eng::KeyCode, bool>> seen;
    bool quitEarly = false, fullscreen = false;
    run([&](Session& s) {
        if (s.framesRun() == 2) {
            // None of these may leave an entry in the app's list.
            for (SDL_Keycode k : {SDLK_a, SDLK_SPACE, SDLK_RETURN, SDLK_F1, SDLK_TAB, SDLK_MENU}) {
                pushKey(k, true);
                pushKey(k, false);
            }
            for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
                pushKey(k, true);
                pushKey(k, false);
            }
        }
        if (s.framesRun() == 3) {
            pushKey(SDLK_F11, true);   // the window's own key: fullscreen, never the game's
            pushKey(SDLK_F11, false);
        }
        if (s.framesRun() == 4) {
            seen = probe(s).keys;
            fullscreen = s.window().fullscreen();
            pushKey(SDLK_q, true, KMOD_LCTRL);   // Ctrl+Q ends the run long before its second
        }
        // Set once the run gets past frame 10, so it stays false only if Ctrl+Q at frame 4 ended
        // the run; the fixed second alone would last about 60 frames.
        if (s.framesRun() > 10) quitEarly = true;
    });
    // Three back keys with a press and a release each make six entries, presses at the even
    // places. They all arrive as the one code Back.
    ASSERT_EQ(seen.size(), 6u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, eng::KeyCode::Back);
        EXPECT_EQ(seen[i].second, i % 2 == 1) << "a press, then a release";
    }
    EXPECT_FALSE(quitEarly);
    EXPECT_TRUE(fullscreen);
}

TEST_F(SessionTest, AMinimisedWindowIsTheBackgroundAndRunsNoFrames) {
    options.fixedSeconds = 1;
    std::uint64_t framesWhenAway = 0, framesStillAway = 0;
    int backgroundTurns = 0;
    int backgroundsSeen = 0, foregroundsSeen = 0;
    bool minimised = false;
    run([&](Session& s) {
        // The frame count stands still in the background, so it can still be 3 after the window is
        // restored. The flag keeps the window from being minimised a second time.
        if (s.framesRun() == 3 && !minimised) {
            minimised = true;
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            return;
        }
        if (!s.inBackground()) {
            if (s.framesRun() == 12) foregroundsSeen = probe(s).foregrounds;
            return;
        }
        // The hook goes on being called in the background, so these turns are counted apart from
        // frames. The count at the first turn is compared with that at the third, and then the
        // window is restored so that frame 12 can be reached.
        ++backgroundTurns;
        if (backgroundTurns == 1) framesWhenAway = s.framesRun();
        if (backgroundTurns == 3) {
            framesStillAway = s.framesRun();
            backgroundsSeen = probe(s).backgrounds;
            pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        }
    });
    EXPECT_EQ(backgroundsSeen, 1);
    // Both counts start at 0 and would compare equal if the background were never entered; this
    // rules that out.
    EXPECT_GT(framesWhenAway, 0u);
    EXPECT_EQ(framesStillAway, framesWhenAway) << "no frame runs in the background";
    EXPECT_EQ(foregroundsSeen, 1);
}

TEST_F(SessionTest, AForegroundNoticeWhileInTheForegroundChangesNothing) {
    options.fixedSeconds = 0.25;
    // Starts at -1 so that the check also fails if frame 5 is never reached.
    int foregrounds = -1;
    run([&](Session& s) {
        if (s.framesRun() == 2) {
            SDL_Event e{};
            e.type = SDL_APP_DIDENTERFOREGROUND;
            SDL_PushEvent(&e);
            pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        }
        if (s.framesRun() == 5) foregrounds = probe(s).foregrounds;
    });
    EXPECT_EQ(foregrounds, 0);
}

TEST_F(SessionTest, AFixedStepRunEndsAtItsTimeWithAScreenshot) {
    desktop_test::TempFolder temp;
    options.fixedSeconds = 0.5;
    options.screenshotPath = temp.file("shot.png");
    double lastGameTime = 0;
    std::uint64_t frames = 0;
    run([&](Session& s) {
        // Each call overwrites both values, so the ones left are from the last call.
        lastGameTime = s.engine().director().gameTime();
        frames = s.framesRun();
    });
    EXPECT_EQ(frames, 30u);   // the hook ran before the 31st and last frame
    // After 30 frames the game clock stands at 29 steps of 1/60 s, one fewer than the frames run.
    EXPECT_NEAR(lastGameTime, 29.0 / 60, 1e-9);
    desktop_test::Picture shot(options.screenshotPath);
    ASSERT_TRUE(shot.loaded());
    EXPECT_EQ(shot.width(), 600);
    EXPECT_EQ(shot.height(), 500);
    EXPECT_TRUE(shot.at(300, 250).near({255, 0, 0})) << "the red square in the middle";
    EXPECT_TRUE(shot.at(20, 20).near({0, 0, 0}));
}

TEST_F(SessionTest, AResizedWindowKeepsThePicturesShapeBetweenBars) {
    desktop_test::TempFolder temp;
    options.fixedSeconds = 0.25;
    options.screenshotPath = temp.file("shot.png");
    run([&](Session& s) {
        if (s.framesRun() == 5) s.window().resize(300, 900);
    });
    desktop_test::Picture shot(options.screenshotPath);
    ASSERT_TRUE(shot.loaded());
    EXPECT_EQ(shot.width(), 300);
    EXPECT_EQ(shot.height(), 900);
    // The 64-unit square in the middle stays square: 300/746 of a unit a pixel both ways (the view
    // is 300 x 412, between black bars above and below), not stretched down to 900/1024.
    EXPECT_TRUE(shot.at(150, 450).near({255, 0, 0}));
    EXPECT_TRUE(shot.at(150 + 11, 450 + 11).near({255, 0, 0}));
    EXPECT_TRUE(shot.at(150 + 15, 450).near({0, 0, 0}));
    EXPECT_TRUE(shot.at(150, 450 + 16).near({0, 0, 0})) << "stretched down, not kept square";
}

// Asks for a real window on an X display that should not exist. The failure has to come back in
// the result, as a flag, a nonzero status and a message.
TEST_F(SessionTest, WithoutAVideoDriverTheRunSaysSoAndEnds) {
    options.window.offscreen = false;
    desktop_test::ScopedEnv video("SDL_VIDEODRIVER", "x11");
    desktop_test::ScopedEnv display("DISPLAY", ":987");
    // No session-bus autolaunch: libdbus leaks when that fails.
    desktop_test::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const auto result = run({});
    // Hints hold for the whole process, so this one is cleared before other tests open their
    // windows.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_TRUE(result.noDisplay);
    EXPECT_NE(result.status, 0);
    EXPECT_FALSE(result.error.empty());
}

}   // namespace
