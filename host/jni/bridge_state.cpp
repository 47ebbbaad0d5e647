#include "host/jni/bridge_state.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/log.h"

namespace host::jni {
namespace {

constexpr auto kExitPatience = std::chrono::seconds(2);

enum class Phase { Idle, Starting, Running };

struct Queued {
    std::function<void()> work;
    std::size_t bytes;
};

// The bridge's state. Made once and never destroyed: threads of the host may still call in while
// the process exits, after the static destructors have run.
struct Bridge {
    // Other threads touch the state only under the lock. The engine thread reads `game` without
    // it: once a game runs, only the engine thread changes it.
    std::recursive_mutex mutex;
    std::unique_ptr<HostedGame> game;
    std::atomic<std::thread::id> engineThread{};
    Phase phase = Phase::Idle;
    std::deque<Queued> queued;   // callbacks from other threads, for the next step
    std::size_t queuedBytes = 0;
    std::size_t dropped = 0;            // callbacks the full queue left out since the last step
    bool orphaned = false;              // the engine thread ended without a shutdown
    std::atomic<bool> exiting{false};   // the process exits: nothing runs any more (read without the lock)
    bool exitHandlerSet = false;
    // Engine thread only: a shutdown waiting for the game code under way to return.
    bool endPending = false;
    std::atomic<int> depth{0};   // how deep the engine thread is in game code
};

Bridge& bridge() {
    static Bridge* const state = new Bridge();
    return *state;
}

bool onEngineThread() { return std::this_thread::get_id() == bridge().engineThread.load(); }

// Notes the end of the engine thread: a thread-local object whose destructor runs when the thread
// that started the game ends.
struct EngineThreadWatch {
    bool armed = false;
    ~EngineThreadWatch() {
        if (!armed) return;
        Bridge& b = bridge();
        std::lock_guard<std::recursive_mutex> lock(b.mutex);
        if (b.engineThread.load() != std::this_thread::get_id()) return;
        b.engineThread = std::thread::id();
        if (b.game != nullptr || b.phase != Phase::Idle) b.orphaned = true;
    }
};
thread_local EngineThreadWatch t_watch;

void becomeEngineThread() {
    bridge().engineThread = std::this_thread::get_id();
    t_watch.armed = true;
}

// Queues `work` for the next step. A full queue lets go of its oldest calls to make room: the
// latest input and state (a resume after a pause) matter more than the oldest. Call with the
// lock held.
void enqueue(std::function<void()> work, std::size_t bytes) {
    Bridge& b = bridge();
    if (bytes > kMaxQueuedBytes) {
        ++b.dropped;
        return;
    }
    while (!b.queued.empty() && (b.queued.size() >= kMaxQueuedCallbacks || b.queuedBytes + bytes > kMaxQueuedBytes)) {
        b.queuedBytes -= b.queued.front().bytes;
        b.queued.pop_front();
        ++b.dropped;
    }
    b.queued.push_back({std::move(work), bytes});
    b.queuedBytes += bytes;
}

// A log line from any thread: the log belongs to the engine thread, so from elsewhere, while a
// game runs or starts, the line waits in the queue. Call with the lock held.
void logRefusal(const std::string& message) {
    Bridge& b = bridge();
    if (b.phase != Phase::Idle && !onEngineThread())
        enqueue([message] { eng::logLine("JNI", message); }, message.size());
    else eng::logLine("JNI", message);
}

void endGame() {
    Bridge& b = bridge();
    std::lock_guard<std::recursive_mutex> lock(b.mutex);
    b.game.reset();
    b.engineThread = std::thread::id();
    b.endPending = false;
    b.orphaned = false;
    b.phase = Phase::Idle;
    b.queued.clear();
    b.queuedBytes = 0;
    b.dropped = 0;
    shell::setHost(nullptr);
}

// One entry into game code on the engine thread; false when the process is exiting.
template <class Work>
bool inGameCode(Work&& work) {
    Bridge& b = bridge();
    if (b.depth.load() == 0) {
        std::lock_guard<std::recursive_mutex> lock(b.mutex);   // so that an exit sees this entry
        if (b.exiting) return false;
        ++b.depth;
    } else {
        ++b.depth;
    }
    work();
    if (--b.depth == 0 && b.endPending) endGame();
    return true;
}

// The callbacks other threads queued, run in arrival order. Engine thread, inside game code.
void runQueued() {
    Bridge& b = bridge();
    std::deque<Queued> ready;
    std::size_t dropped = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(b.mutex);
        ready.swap(b.queued);
        b.queuedBytes = 0;
        dropped = b.dropped;
        b.dropped = 0;
    }
    if (dropped > 0)
        eng::logLine("JNI", std::to_string(dropped) +
                                " callbacks from other threads were not run, the oldest: at most " +
                                std::to_string(kMaxQueuedCallbacks) + " (" + std::to_string(kMaxQueuedBytes) +
                                " bytes of arguments) wait for a step");
    for (Queued& q : ready) q.work();
}

// The process exits: once the game code under way has returned (or the patience ran out), the
// bridge runs nothing more, and the game and its globals are never touched again.
void onExit() {
    Bridge& b = bridge();
    {
        std::lock_guard<std::recursive_mutex> lock(b.mutex);
        b.exiting = true;
    }
    if (onEngineThread()) return;   // exit called from inside game code: nothing else runs it
    const auto until = std::chrono::steady_clock::now() + kExitPatience;
    while (b.depth.load() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Takes over a game whose engine thread ended without a shutdown. Call with the lock held.
bool adoptOrphan() {
    Bridge& b = bridge();
    if (!b.orphaned || b.game == nullptr) return false;
    b.orphaned = false;
    becomeEngineThread();
    eng::logLine("JNI", "the thread that started the game ended without a shutdown; this thread takes the game over");
    return true;
}

}   // namespace

bool startGame(const GameStart& start, shell::HostInterface* host) {
    Bridge& b = bridge();
    std::unique_lock<std::recursive_mutex> lock(b.mutex);
    if (b.exiting) return false;
    if (start.storePath.find('\0') != std::string::npos) {
        logRefusal("start: the store path holds a NUL character; refused");
        return false;
    }
    if (b.phase == Phase::Starting) {
        logRefusal("start: a start is under way; refused");
        return false;
    }
    if (adoptOrphan()) {
        eng::logLine("JNI", "start: the game left behind is shut down first");
        lock.unlock();
        endGame();
        lock.lock();
    }
    if (b.game != nullptr) {
        logRefusal("start: the game runs already; shut it down first");
        return false;
    }
    b.phase = Phase::Starting;
    becomeEngineThread();
    shell::setHost(host);
    lock.unlock();   // the launch calls host methods, which may wait for other threads
    std::unique_ptr<HostedGame> game;
    inGameCode([&] { game = std::make_unique<HostedGame>(start); });
    lock.lock();
    if (!b.exitHandlerSet) {
        // Set once the launch has made the game's globals, so that it runs before exit destroys them.
        b.exitHandlerSet = std::atexit(onExit) == 0;
    }
    b.game = std::move(game);
    b.phase = b.game != nullptr ? Phase::Running : Phase::Idle;
    return b.game != nullptr;
}

bool shutDownGame() {
    if (gameOnThisThread("shutdown") == nullptr) return false;
    if (bridge().depth.load() > 0) {
        eng::logLine("JNI", "shutdown from inside game code: the game ends once that code has returned");
        bridge().endPending = true;
        return true;
    }
    endGame();
    return true;
}

bool stepGame() {
    HostedGame* game = gameOnThisThread("step");
    if (game == nullptr) return false;
    if (bridge().depth.load() > 0) {
        eng::logLine("JNI", "step: refused inside a frame or a callback (frames do not nest)");
        return false;
    }
    return inGameCode([game] {
        runQueued();
        if (!bridge().endPending) game->step();
    });
}

HostedGame* gameOnThisThread(const char* what) {
    Bridge& b = bridge();
    if (onEngineThread() && b.game != nullptr && !b.endPending && !b.exiting) return b.game.get();
    std::lock_guard<std::recursive_mutex> lock(b.mutex);
    if (b.exiting) return nullptr;
    if (adoptOrphan()) return b.game.get();
    logRefusal(std::string(what) +
               (b.game == nullptr || b.endPending ? ": no game is running" : ": refused off the engine thread"));
    return nullptr;
}

void deliver(std::function<void()> work, std::size_t bytes) {
    Bridge& b = bridge();
    if (onEngineThread()) {
        inGameCode(work);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(b.mutex);
    if (b.exiting) return;
    if (b.phase != Phase::Idle) enqueue(std::move(work), bytes);
    else work();
}

void runAtOnce(const std::function<void()>& work) {
    Bridge& b = bridge();
    if (onEngineThread()) {
        work();
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(b.mutex);
    if (b.exiting || b.phase == Phase::Starting) return;
    work();
}

}   // namespace host::jni
