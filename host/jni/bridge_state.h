// The bridge's one running game and the thread rule.
//
// The engine thread is the thread that started the game; every frame, every game call and every
// host call happens on it. The game's loop methods (start, step, shutdown and the readers) must
// be called on it and are refused elsewhere. Input (touches, the back key, pause and resume) and
// the native callbacks of the host's bridge class may come from any thread: on the engine thread
// they run at once; from any other thread they are not run there (they would race with the
// frame) but queued, and run on the engine thread at the start of the next step, in the order
// they arrived. Before a game is started (and after it is shut down) there is no engine thread,
// and a callback runs at once on the caller's thread, one caller at a time.
//
// The queue is bounded: at most kMaxQueuedCallbacks callbacks, holding at most kMaxQueuedBytes
// of arguments, wait for a step; a callback that finds it full makes room by letting go of the
// oldest ones (the latest input and state matter most), and the next step logs how many were
// left out. While a start is under way (the launch runs game code and host
// methods) callbacks from other threads queue the same way, and the bridge's lock is not held,
// so a host method that waits for another thread's callback does not hang the launch; a second
// start meanwhile, from a host method or another thread, is refused.
//
// Host methods run inside game code, so a host may call back into the bridge from one: a step
// asked for there is refused (frames do not nest), and a shutdown waits until the game code
// under way has returned, so the game is never torn down beneath it.
//
// When the engine thread ends without a shutdown, the game is not lost: the next loop call from
// another thread takes it over (that thread becomes the engine thread), and a start ends it and
// starts a new one. When the process exits with a game running, the bridge waits (briefly) for
// the game code under way to return and from then on runs nothing, so threads still calling in
// never reach what exit has destroyed.
//
// Nothing here holds a JNI type.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "host/jni/hosted_game.h"
#include "shell/host_interface.h"

namespace host::jni {

constexpr std::size_t kMaxQueuedCallbacks = 1000;
constexpr std::size_t kMaxQueuedBytes = 16 * 1024 * 1024;

// Starts the game on the calling thread, which becomes the engine thread, with `host` answering
// the game's host calls until shutdown (the launch calls it already). False (and a log line)
// when a game runs already, while a start is under way, or for a store path holding a NUL.
bool startGame(const GameStart& start, shell::HostInterface* host);
// Ends the game and removes its host; false when called off the engine thread or with no game
// running. Asked for from inside game code, it happens once that code has returned.
bool shutDownGame();

// Runs one frame; false (and a log line) off the engine thread, with no game, or inside a frame
// or a callback.
bool stepGame();

// The running game when the caller is on its engine thread; otherwise null, with a log line
// naming `what` was refused. For readers that reach no host method.
HostedGame* gameOnThisThread(const char* what);

// Runs `work` now or queues it for the engine thread, by the rule above; `bytes` is about what
// its arguments hold, for the queue's bound.
void deliver(std::function<void()> work, std::size_t bytes = 0);

// Runs `work` at once on the caller's thread, but never while a game is being shut down, and not
// at all while one is being started (the caller's answer stays as it was): for answers the host
// waits for that touch no game state (the file-existence test).
void runAtOnce(const std::function<void()>& work);

}   // namespace host::jni
