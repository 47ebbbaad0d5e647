#include "host/jni/bridge_state.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "engine/log.h"

namespace host::jni {
namespace {

// Other threads touch g_game only under the lock. The engine thread reads it without the lock:
// once a game runs, only the engine thread changes it.
std::recursive_mutex g_mutex;
std::unique_ptr<HostedGame> g_game;
std::atomic<std::thread::id> g_engineThread{};
// Engine thread only: how deep the bridge is in game code, and a shutdown waiting for it.
int g_depth = 0;
bool g_endPending = false;

bool onEngineThread() { return std::this_thread::get_id() == g_engineThread.load(); }

// A log line from any thread: the log belongs to the engine thread, so from elsewhere the line is
// queued and written at the start of the next frame. Call with the lock held.
void logRefusal(const std::string& message) {
    if (g_game != nullptr && !onEngineThread())
        g_game->engine().post([message] { eng::logLine("JNI", message); });
    else
        eng::logLine("JNI", message);
}

void endGame() {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_game.reset();
    g_engineThread = std::thread::id();
    g_endPending = false;
    shell::setHost(nullptr);
}

// One entry into game code on the engine thread.
template <class Work>
void inGameCode(Work&& work) {
    ++g_depth;
    work();
    if (--g_depth == 0 && g_endPending) endGame();
}

}  // namespace

bool startGame(const GameStart& start, shell::HostInterface* host) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (g_game != nullptr) {
        logRefusal("start: the game runs already; shut it down first");
        return false;
    }
    shell::setHost(host);
    g_engineThread = std::this_thread::get_id();
    inGameCode([&] { g_game = std::make_unique<HostedGame>(start); });
    return true;
}

bool shutDownGame() {
    if (gameOnThisThread("shutdown") == nullptr) return false;
    if (g_depth > 0) {
        eng::logLine("JNI", "shutdown from inside game code: the game ends once that code has returned");
        g_endPending = true;
        return true;
    }
    endGame();
    return true;
}

bool stepGame() {
    HostedGame* game = gameOnThisThread("step");
    if (game == nullptr) return false;
    if (g_depth > 0) {
        eng::logLine("JNI", "step: refused inside a frame or a callback (frames do not nest)");
        return false;
    }
    inGameCode([game] { game->step(); });
    return true;
}

HostedGame* gameOnThisThread(const char* what) {
    if (onEngineThread() && g_game != nullptr && !g_endPending) return g_game.get();
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    logRefusal(std::string(what) + (g_game == nullptr || g_endPending ? ": no game is running"
                                                                     : ": refused off the engine thread"));
    return nullptr;
}

void deliver(std::function<void()> work) {
    if (onEngineThread()) {
        inGameCode(work);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (g_game != nullptr)
        g_game->engine().post(std::move(work));
    else
        work();
}

void runAtOnce(const std::function<void()>& work) {
    if (onEngineThread()) {
        work();
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    work();
}

}  // namespace host::jni
