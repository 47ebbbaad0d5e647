// The real game in the desktop host, offscreen: the title screen as the window shows it, a tap
// through the exact fit of a resized window, the back keys, the voice-over coming out of the
// audio device, the user's store, and the one-line answer when there is no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

#include "desktop_test_support.h"
#include "title_picture.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_session.h"
#include "host/desktop/desktop_run.h"
#include "shell/globals.h"
#include "tests/support/log_lines.h"

namespace {

using desktop_test::Picture;
using desktop_test::resources;
using desktop_test::Rgb;
using desktop_test::ScopedEnv;
using desktop_test::TempFolder;
using host::desktop::DesktopOptions;
using host::desktop::RunExtras;

using desktop_test::kPlayX;
using desktop_test::kPlayY;

// Keeps its own copy of each trace line, so a test can count them during the run as well as after
// it. The run gets only a raw pointer through RunExtras, so the sink is declared before the run
// starts and outlives it.
class TraceLines : public eng::TraceSink {
public:
    void traceLine(std::string_view line) override { lines.emplace_back(line); }
    std::size_t count(std::string_view needle) const { return test_support::countWith(lines, needle); }
    std::vector<std::string> lines;
};

// Queues a press and its release as a real keyboard would. SDL_PushEvent copies the event, so the
// local one may go out of scope. It is called from a run's hook, when SDL is up and its queue is
// being read.
void pushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

// Takes window pixels counted from the top left corner, not layout units, so callers convert
// first.
void pushClick(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

class TitleScreenTest : public ::testing::Test, protected desktop_test::PrivateWorld {
protected:
    void SetUp() override {
        // One known picture stands for the whole resource folder. A fatal failure in SetUp keeps
        // the test body from running, so missing assets give this one message rather than a string
        // of odd failures.
        std::ifstream probe(resources() + "/mainscreen_Play.png");
        ASSERT_TRUE(probe) << "the game's resources are not built (" << resources() << ")";
        // Globals outlive a single test, and one test here changes isBackground_SoundOn. The reset
        // comes before the test body, so a test's own settings are made after it and stay in
        // force.
        shell::resetGlobals();
        options.resourceDir = resources();
        // A fixed seed keeps the game's random choices the same from run to run.
        options.seed = 7;
        options.storePath = temp.file("settings.json");
    }
    // The hooks time their steps by the director's clock rather than the wall clock, so a slow
    // machine does not shift them against the game.
    double gameTime(eng::sdl::Session& s) { return s.engine().director().gameTime(); }

    DesktopOptions options;
};

TEST_F(TitleScreenTest, TheScreenshotShowsThePlayButtonWhereTheLayoutPutsIt) {
    options.screenshotPath = temp.file("title.png");
    options.at = 4.0;
    ASSERT_EQ(host::desktop::runDesktopGame(options), 0);
    Picture shot(options.screenshotPath);
    ASSERT_TRUE(shot.loaded());
    ASSERT_EQ(shot.width(), 746);
    ASSERT_EQ(shot.height(), 1024);

    desktop_test::expectTitleScreen(shot, resources());
}

TEST_F(TitleScreenTest, ATapOnThePlayButtonOfAResizedWindowLandsOnIt) {
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    // The shape differs from the 746 x 1024 layout on purpose: x shrinks by about 0.80 and y by
    // about 0.49. A tap mapped with one common scale would land elsewhere.
    options.width = 600;
    options.height = 500;
    TraceLines trace;
    RunExtras extras;
    extras.trace = &trace;
    bool tapped = false;
    extras.hook = [&](eng::sdl::Session& s) {
        const double t = gameTime(s);
        // The hook is called again after 4 s, so the flag keeps it to a single click.
        if (!tapped && t >= 4.0) {
            tapped = true;
            // Each axis is scaled by itself, and y is turned over because the layout counts it
            // from the bottom and the window from the top: a layout y of 768 gives (1024 - 768) *
            // 500 / 1024 = 125.
            pushClick(static_cast<int>(kPlayX * 600 / 746), static_cast<int>((1024 - kPlayY) * 500 / 1024));
        }
        // The second of game time after the click leaves room for the tap to be handled and the
        // next scene to be asked for.
        if (t >= 5.0) s.quit();
    };
    ASSERT_EQ(host::desktop::runDesktopGame(options, extras), 0);
    EXPECT_EQ(trace.count("scene Level_Screen"), 1u);
}

TEST_F(TitleScreenTest, OnlyTheBackKeysReachTheGame) {
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    TraceLines trace;
    RunExtras extras;
    extras.trace = &trace;
    // Neither start value is the expected one (0 and 3), so a step that never ran fails its check
    // instead of passing by accident.
    std::size_t afterOtherKeys = 99, afterBackKeys = 0;
    int step = 0;
    // Keys pushed in one step are counted in the next, 0.2 s of game time later, so the queue has
    // been read by then.
    extras.hook = [&](eng::sdl::Session& s) {
        const double t = gameTime(s);
        if (step == 0 && t >= 3.5) {   // the title listens for keys from 2 s after it is built
            for (SDL_Keycode k : {SDLK_a, SDLK_SPACE, SDLK_RETURN, SDLK_F1, SDLK_DELETE, SDLK_MENU}) pushKey(k);
            ++step;
        } else if (step == 1 && t >= 3.7) {
            // Counted before the back keys are pushed, so these cannot hide a call caused by the
            // other keys.
            afterOtherKeys = trace.count("getInstance");
            for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) pushKey(k);
            ++step;
        } else if (step == 2 && t >= 3.9) {
            // The count runs from the start of the game, so 3 means one call for each back key.
            // Had a back key ended the game, this step would not be reached and the value would
            // stay 0.
            afterBackKeys = trace.count("getInstance");
            s.quit();
        }
    };
    ASSERT_EQ(host::desktop::runDesktopGame(options, extras), 0);
    EXPECT_EQ(afterOtherKeys, 0u);
    EXPECT_EQ(afterBackKeys, 3u) << "each back key asks the host, and the game stays";
}

TEST_F(TitleScreenTest, TheTitleVoiceOverReallyComesOut) {
    ASSERT_TRUE(std::filesystem::is_regular_file(resources() + "/Pellorin.mp3"))
        << "the title's voice-over Pellorin.mp3 is missing from " << resources() << ": build the assets first";
    const std::string output = temp.file("out.raw");
    // SDL's disk driver writes the mixed samples to the file named by SDL_DISKAUDIOFILE instead of
    // playing them. Both variables must be set before the run opens the audio device.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", output);
    options.screenshotPath = temp.file("title.png");
    options.at = 4.5;
    isBackground_SoundOn = false;   // music switched off, so what comes out is the voice-over (from 3 s)
    RunExtras extras;
    extras.paceFixedSteps = true;   // the disk driver writes in real time
    ASSERT_EQ(host::desktop::runDesktopGame(options, extras), 0);

    std::ifstream in(output, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A frame is two 16-bit samples, left and right. The check below asks for more than 4 * 44100
    // * 4 = 705600 bytes, which leaves about half a second of slack.
    const std::size_t frameBytes = 4, rate = 44100;
    ASSERT_GT(bytes.size(), 4 * rate * frameBytes) << "about 4.5 s of samples";
    // Finds the loudest sample between two times in seconds. Channels are interleaved, so a second
    // is rate * 2 samples: 1.2 s starts at sample 105840, byte 211680.
    auto peak = [&](double from, double to) {
        int loudest = 0;
        // Clamped to the samples really written, so an end of 60 s simply means the end of the
        // file.
        const std::size_t end = std::min(bytes.size() / 2, static_cast<std::size_t>(to * rate * 2));
        for (std::size_t i = static_cast<std::size_t>(from * rate * 2); i < end; ++i) {
            std::int16_t s;
            std::memcpy(&s, bytes.data() + i * 2, 2);
            // Widened to int before abs, as 32768, the size of the lowest sample, does not fit in
            // 16 bits.
            loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        }
        return loudest;
    };
    EXPECT_LT(peak(1.2, 2.6), 200) << "quiet before the voice-over";
    // A loaded machine may run the game a little behind real time: the voice comes later then.
    EXPECT_GT(peak(2.8, 60), 2000) << "the voice-over";
}

TEST_F(TitleScreenTest, AWindowedRunKeepsTheStoreInTheXdgDataFolder) {
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    // With no path given, the run must choose the place of the store itself.
    options.storePath.clear();
    RunExtras extras;
    extras.hook = [&](eng::sdl::Session& s) {
        if (s.framesRun() >= 3) s.quit();
    };
    ASSERT_EQ(host::desktop::runDesktopGame(options, extras), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(temp.file("data/tumbleroot/settings.json")));
    EXPECT_TRUE(std::filesystem::exists(temp.file("runtime/tumbleroot/instance.lock")));
}

// Uses no fixture: the run should fail before the game matters, so only the environment and a
// store path are set up.
TEST(NoDisplay, OneClearLineNamesTheWaysToRunWithoutOne) {
    TempFolder temp;
    ScopedEnv runtime("XDG_RUNTIME_DIR", temp.file("runtime"));
    ScopedEnv video("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", ":987");
    // No session-bus autolaunch: libdbus leaks when that fails.
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    // Unset, so that a Wayland session on the machine running the tests cannot serve as a display.
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    DesktopOptions options;
    options.storePath = temp.file("settings.json");
    // Capturing must begin before the run and end before the checks, whose own output would
    // otherwise be caught too.
    testing::internal::CaptureStderr();
    const int status = host::desktop::runDesktopGame(options);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    EXPECT_NE(err.find("--screenshot"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    // Exactly one newline: a second line of output fails the test, and so does an unfinished one.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(NoDisplay, NoDisplaySetOrSdlsInvisibleFallbackDriverIsNoDisplayEither) {
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a GPU console could be taken over; not tried here";
    // DISPLAY unset: nothing to connect to. DISPLAY unreachable: SDL falls back to "offscreen".
    for (std::optional<std::string> x11 : {std::optional<std::string>(), std::optional<std::string>(":987")}) {
        TempFolder temp;
        ScopedEnv runtime("XDG_RUNTIME_DIR", temp.file("runtime"));
        // With no driver named, SDL picks one itself, which is the case tried here.
        ScopedEnv video("SDL_VIDEODRIVER", std::nullopt);
        ScopedEnv display("DISPLAY", x11);
        ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        // No session-bus autolaunch: libdbus leaks when that fails.
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        DesktopOptions options;
        options.storePath = temp.file("settings.json");
        testing::internal::CaptureStderr();
        const int status = host::desktop::runDesktopGame(options);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(status, 0) << x11.value_or("unset");
        EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    }
}

}   // namespace
