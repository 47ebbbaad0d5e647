// Kiosk mode under a real window manager: openbox on its own Xvfb display, attacked with xdotool
// the ways a window manager, a panel or a child at the keyboard take the foreground away (Alt+Tab,
// minimise, show the desktop, activate or focus another window, another desktop, unmap). After
// each the game must hold the foreground again: shown, fullscreen, focused as X sees it, with its
// keyboard grab; and keys mashed at it never reach the other program on the screen.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "desktop_test_support.h"
#include "engine/sdl/kiosk_guard.h"
#include "engine/sdl/sdl_session.h"
#include "engine/sdl/sdl_window.h"
#include "host/desktop/desktop_options.h"
#include "host/desktop/desktop_run.h"
#include "shell/globals.h"
#include "tests/support/log_capture.h"

// Last: the X11 headers it brings define names such as None.
#include <SDL_syswm.h>

namespace {

using desktop_test::ScopedEnv;
using Clock = std::chrono::steady_clock;

bool onPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts `argv` in a child of its own (standard output to `outFd` when given).
pid_t spawn(const std::vector<std::string>& argv, int outFd = -1, int extraFd = -1) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(outFd >= 0 ? outFd : quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    if (extraFd >= 0) ::dup2(extraFd, 3);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

void endChild(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// What an xdotool query prints, without its line break; empty when it fails.
std::string xdotool(const std::string& arguments) {
    std::string out;
    if (FILE* p = ::popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        if (::pclose(p) != 0) return {};
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// An Xvfb display of its own with openbox managing it; DISPLAY points at it while this lives.
class WindowManagedDisplay {
public:
    WindowManagedDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        xvfb_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, -1, fds[1]);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) return;
        display_.emplace("DISPLAY", ":" + number);
        openbox_ = spawn({"openbox"});
        // openbox is up once it has set the desktops up.
        for (int i = 0; i < 200 && xdotool("get_num_desktops").empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ready_ = !xdotool("get_num_desktops").empty();
    }
    ~WindowManagedDisplay() {
        endChild(openbox_);
        endChild(xvfb_);
    }
    bool ready() const { return ready_; }

private:
    pid_t xvfb_ = -1, openbox_ = -1;
    std::optional<ScopedEnv> display_;
    bool ready_ = false;
};

// Another program on the screen: an SDL window of its own, in a child, that writes a byte to
// `keysFd` for every key it receives and ends when asked to close (Alt+F4 through openbox).
pid_t startOtherProgram(int keysFd) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) ::_exit(3);
    SDL_Window* window = SDL_CreateWindow("kiosk-other-program", 10, 10, 200, 200, SDL_WINDOW_SHOWN);
    if (!window) ::_exit(4);
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_KEYDOWN) (void)!::write(keysFd, "k", 1);
            if (e.type == SDL_QUIT) ::_exit(0);
        }
        SDL_Delay(5);
    }
}

struct Attack {
    const char* name;
    std::vector<std::string> argv;   // "{game}" and "{other}" become the windows' ids
    bool byKeyboard = false;         // keys the game has grabbed: the foreground is never lost at all
};

// Asks the window manager to show the desktop, as a panel's button does (xdotool cannot).
const char* kShowDesktop = R"(
import ctypes
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
d = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(d)
e = ClientMessage(type=33, send_event=1, display=d, window=root,
                  message_type=x.XInternAtom(d, b"_NET_SHOWING_DESKTOP", 0), format=32)
e.data[0] = 1
x.XSendEvent(d, root, 0, (1 << 20) | (1 << 19), ctypes.byref(e))
x.XFlush(d)
)";

// Keys a child mashes, the ways out among them.
std::vector<std::string> mashedKeys(int count) {
    const char* keys[] = {"alt+Tab", "alt+F4",   "super", "super+d",   "ctrl+alt+Left", "ctrl+alt+BackSpace",
                          "ctrl+q",  "Escape",   "F11",   "alt+space", "ctrl+Escape",   "alt+shift+Tab",
                          "a",       "s",        "d",     "space",     "Return",        "ctrl+alt+Delete",
                          "alt+F2",  "super+Tab"};
    std::mt19937 random(5);
    std::vector<std::string> out{"xdotool", "key", "--delay", "3"};
    for (int i = 0; i < count; ++i) out.push_back(keys[random() % std::size(keys)]);
    return out;
}

std::string windowIdOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {};
    return std::to_string(static_cast<unsigned long>(info.info.x11.window));
}

// The game in the foreground as X and SDL see it: focused, shown, fullscreen over the whole
// screen, keyboard grabbed.
bool holdsTheForeground(SDL_Window* window, const std::string& id) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return eng::sdl::KioskGuard::inForeground(window) && w == 1024 && h == 768 && xdotool("getwindowfocus") == id;
}

TEST(KioskUnderAWindowManager, NothingTakesTheForegroundAwayForLong) {
    for (const char* program : {"Xvfb", "openbox", "xdotool", "python3"})
        ASSERT_TRUE(onPath(program)) << program << " is needed (scripts/deps.sh installs it)";
    WindowManagedDisplay display;
    ASSERT_TRUE(display.ready()) << "Xvfb and openbox did not start";
    desktop_test::PrivateWorld world;
    ScopedEnv video{"SDL_VIDEODRIVER", "x11"};

    int keys[2];
    ASSERT_EQ(::pipe2(keys, O_NONBLOCK), 0);
    const pid_t other = startOtherProgram(keys[1]);
    std::string otherId;
    for (int i = 0; i < 200 && otherId.empty(); ++i) {
        otherId = xdotool("search --name '^kiosk-other-program$'");
        if (otherId.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_FALSE(otherId.empty()) << "the other program's window did not show";

    const std::vector<Attack> attacks = {
        {"Alt+Tab", {"xdotool", "key", "alt+Tab"}, true},
        {"Alt held, Tab three times", {"xdotool", "keydown", "alt", "key", "Tab", "Tab", "Tab", "keyup", "alt"}, true},
        {"Super, Super+D", {"xdotool", "key", "super", "super+d"}, true},
        {"Alt+F4, Ctrl+Q, F11", {"xdotool", "key", "alt+F4", "ctrl+q", "F11"}, true},
        {"minimise", {"xdotool", "windowminimize", "{game}"}},
        {"activate another window", {"xdotool", "windowactivate", "{other}"}},
        {"focus another window", {"xdotool", "windowfocus", "{other}"}},
        {"show the desktop", {"python3", "-c", kShowDesktop}},
        {"switch to another desktop", {"xdotool", "set_desktop", "1"}},
        {"unmap the window", {"xdotool", "windowunmap", "{game}"}},
        {"raise another window", {"xdotool", "windowraise", "{other}", "windowfocus", "{other}"}},
        {"mash 300 keys", mashedKeys(300), true},
    };

    host::desktop::DesktopOptions options;
    options.resourceDir = TUMBLEROOT_DEFAULT_RESOURCES;
    options.seed = 7;
    options.storePath = world.temp.file("settings.json");
    options.kiosk = true;
    host::desktop::RunExtras extras;
    std::size_t next = 0;
    pid_t running = -1;
    std::string gameId;
    Clock::time_point since = Clock::now(), deadline = since + std::chrono::seconds(20);
    std::optional<Clock::time_point> heldSince;
    bool lost = false;
    test_support::LogCapture log;   // the guard's line each time the foreground was lost
    extras.trace = &log;
    const auto losses = [&] { return test_support::countWith(log.tagged("engine"), "lost the foreground"); };
    std::size_t lossesBefore = 0;
    std::vector<std::string> results, failures;
    // Each turn of the game's loop: wait for the running attack to end, then for the game to hold
    // the foreground for a quarter of a second (or the deadline), then the next attack.
    extras.hook = [&](eng::sdl::Session& s) {
        SDL_Window* window = s.window().window();
        if (gameId.empty()) gameId = windowIdOf(window);
        const auto now = Clock::now();
        if (running > 0) {
            int status = 0;
            if (::waitpid(running, &status, WNOHANG) == 0) return;
            running = -1;
            since = now;
        }
        const bool holds = holdsTheForeground(window, gameId);
        lost = lost || !holds || losses() > lossesBefore;
        if (!holds) heldSince.reset();
        else if (!heldSince) heldSince = now;
        const bool settled = heldSince && now - *heldSince > std::chrono::milliseconds(250);
        if (!settled && now <= deadline) return;
        if (next > 0) {
            const auto ms = settled ? std::chrono::duration_cast<std::chrono::milliseconds>(*heldSince - since).count()
                                    : 0;
            const std::string name = attacks[next - 1].name;
            results.push_back(name + (!settled ? ": lost the foreground for good"
                                      : lost   ? ": lost the foreground, back after " + std::to_string(ms) + " ms"
                                               : ": kept the foreground"));
            if (!settled || (lost && attacks[next - 1].byKeyboard)) failures.push_back(name);
        }
        if (next == attacks.size() || (!settled && next == 0)) {
            s.quit();
            return;
        }
        std::vector<std::string> argv = attacks[next].argv;
        for (std::string& a : argv) {
            if (a == "{game}") a = gameId;
            if (a == "{other}") a = otherId;
        }
        ++next;
        lost = false;
        lossesBefore = losses();
        heldSince.reset();
        running = spawn(argv);
        deadline = now + std::chrono::seconds(8);
    };
    EXPECT_EQ(host::desktop::runDesktopGame(options, extras), 0);

    for (const std::string& line : results) std::printf("%s\n", line.c_str());
    EXPECT_EQ(next, attacks.size()) << "the game did not take the foreground at its start";
    EXPECT_TRUE(failures.empty()) << failures.size()
                                  << " attacks took the foreground (keys: at all; others: for good), the first: "
                                  << (failures.empty() ? "" : failures.front());
    char received[512];
    const ssize_t keysThere = ::read(keys[0], received, sizeof received);
    EXPECT_LE(keysThere, 0) << "the other program received " << keysThere << " keys";
    int status = 0;
    EXPECT_EQ(::waitpid(other, &status, WNOHANG), 0) << "the other program was closed";
    endChild(other);
    ::close(keys[0]);
    ::close(keys[1]);
}

}   // namespace
