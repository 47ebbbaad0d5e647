#include "host/desktop/desktop_run.h"

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log.h"
#include "engine/store.h"
#include "host/desktop/desktop_host.h"
#include "host/desktop/resource_location.h"
#include "host/desktop/screenshot_script.h"
#include "host/desktop/single_instance.h"
#include "host/desktop/user_paths.h"
#include "game/game_screens.h"
#include "kit/parent_gate.h"
#include "shell/entry.h"
#include "shell/host_interface.h"
#include "shell/metrics.h"

namespace host::desktop {
namespace {

constexpr double kDefaultRecordAt = 5.0;

// Creates (or empties) the screenshot's file; false with errno set when it cannot be written.
bool claimScreenshotFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}
constexpr int kRaisePollTurns = 6;   // ten times a second at 60 fps

std::uint32_t seedFromClock() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::uint32_t>(ts.tv_sec) * 2654435761u ^ static_cast<std::uint32_t>(ts.tv_nsec);
}

bool envFlag(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::string(value) != "0";
}

// Replaces this process with a fresh copy of the game on the software renderer. Returns only
// when that fails.
void relaunchOnSoftware(const std::vector<std::string>& args) {
    std::vector<std::string> words{"tumbleroot"};
    words.insert(words.end(), args.begin(), args.end());
    words.insert(words.end(), {"--renderer", "software"});
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    ::execv("/proc/self/exe", argv.data());
    eng::logLine("desktop", std::string("cannot start again on the software renderer: ") + std::strerror(errno));
}

// The desktop's loop: one turn of the session (events, the hook, a frame on the runner, the wait
// for the next one) after another, until the window closes or the run ends.
eng::sdl::SessionResult playSession(const eng::sdl::SessionOptions& options, const eng::sdl::LoopHook& hook) {
    eng::sdl::SessionResult result;
    std::unique_ptr<eng::sdl::Session> session = eng::sdl::Session::open(options, game::createApplication, result);
    while (session && session->turn(hook)) {
    }
    return eng::sdl::Session::finish(std::move(session), result);
}

}   // namespace

std::string noDisplayMessage(const std::string& sdlError) {
    return "tumbleroot: no display to open a window on (" + sdlError +
           "); use --screenshot FILE --at SECONDS to render offscreen, or --headless to run the scripted headless driver";
}

int runDesktopGame(const DesktopOptions& options, const RunExtras& extras) {
    eng::setLogToStderr(options.verbose);
    const bool screenshot = !options.screenshotPath.empty();

    eng::sdl::SessionOptions session;
    session.window.design = {shell::kDesignWidth, shell::kDesignHeight};
    session.window.width = options.width;
    session.window.height = options.height;
    session.window.fullscreen = options.fullscreen && !screenshot;
    session.window.kiosk = options.kiosk && !screenshot;
    session.kiosk = options.kiosk;
    kit::setSettingsBehindGate(options.kiosk || options.parentGate);
    session.window.offscreen = screenshot;
    session.window.renderer = options.renderer;
    session.window.processRestartAllowed = extras.relaunchArgs.has_value();
    session.resourceDir = options.resourceDir.empty() ? host::defaultResourceDir() : options.resourceDir;
    eng::logLine("desktop", "resources " + session.resourceDir);
    session.seed = options.seed.value_or(seedFromClock());
    session.trace = extras.trace;
    session.printFirstFrame = options.printFirstFrame || envFlag("TUMBLEROOT_PRINT_FIRST_FRAME");
    session.printFrames = envFlag("TUMBLEROOT_PRINT_FRAMES");
    session.recordDrawListPath = options.recordDrawListPath;
    session.recordAt = options.at.value_or(kDefaultRecordAt);
    if (screenshot) {
        session.fixedSeconds = *options.at;
        session.screenshotPath = options.screenshotPath;
        session.paceFixedSteps = extras.paceFixedSteps;
    }

    // The store: the user's own for a real session; a screenshot keeps its writes in memory.
    session.storePath = options.storePath;
    if (session.storePath.empty() && !screenshot) session.storePath = defaultStorePath();
    if (!session.storePath.empty() && !makeFolders(parentFolder(session.storePath))) {
        eng::logLine("desktop", "cannot create the folder of " + session.storePath + "; settings stay in memory");
        session.storePath.clear();
    }

    std::unique_ptr<SingleInstance> guard;
    if (!screenshot) {
        SingleInstance::Role role = SingleInstance::Role::Unguarded;
        guard = SingleInstance::start(runtimeFolder(), role);
        if (role == SingleInstance::Role::Forwarded) {
            std::fprintf(stderr, "tumbleroot: already running; its window was brought forward\n");
            return 0;
        }
        // A copy started with another runtime folder does not see the guard; the store's own lock
        // still keeps two copies off one store.
        if (eng::SettingsStore::inUse(session.storePath)) {
            std::fprintf(stderr, "tumbleroot: another copy of the game is using %s; not starting a second one\n",
                         session.storePath.c_str());
            return 0;
        }
    }

    // A picture that could not be written is a failed run: the file is claimed (created empty)
    // before the run, so a folder, a missing folder or a read-only place is named at once; a save
    // that fails at the end (a full disk, a paused engine) is reported by the session.
    if (screenshot && !claimScreenshotFile(options.screenshotPath)) {
        std::fprintf(stderr, "tumbleroot: cannot write the screenshot %s: %s\n", options.screenshotPath.c_str(),
                     std::strerror(errno));
        return 2;
    }

    ScreenshotScript script;
    if (!options.scriptPath.empty()) {
        std::vector<std::string> problems;
        if (!ScreenshotScript::load(options.scriptPath, script, problems)) {
            std::fprintf(stderr, "tumbleroot: cannot read the script %s\n", options.scriptPath.c_str());
            return 2;
        }
        for (const std::string& problem : problems) std::fprintf(stderr, "tumbleroot: %s\n", problem.c_str());
    }

    DesktopHost host;
    shell::setHost(&host);
    int turns = 0;
    const eng::sdl::LoopHook hook = [&](eng::sdl::Session& running) {
        script.play(running);
        // In the background every turn is already a quarter-second sleep: ask each time then.
        const bool poll = running.inBackground() || ++turns % kRaisePollTurns == 0;
        if (guard && poll && guard->raiseRequested()) running.raiseWindow();
        if (extras.hook) extras.hook(running);
    };
    eng::sdl::SessionResult result = playSession(session, hook);
    if (result.restartOnSoftware) {
        shell::setHost(nullptr);
        guard.reset();   // the fresh copy takes the guard again
        relaunchOnSoftware(*extras.relaunchArgs);
        shell::setHost(&host);
        session.window.renderer = eng::sdl::RendererChoice::Software;
        script.rewind();
        result = playSession(session, hook);
    }
    shell::setHost(nullptr);

    if (result.noDisplay) {
        std::fprintf(stderr, "%s\n", noDisplayMessage(result.error).c_str());
        return 1;
    }
    if (result.status != 0) std::fprintf(stderr, "tumbleroot: %s\n", result.error.c_str());
    if (result.status == 0 && result.screenshotFailed) {
        std::fprintf(stderr, "tumbleroot: the screenshot %s was not written (--verbose says why)\n",
                     options.screenshotPath.c_str());
        return 1;
    }
    return result.status;
}

}   // namespace host::desktop
