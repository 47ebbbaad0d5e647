// The bridge's one running game and the thread rule.
//
// The engine thread is the thread that started the game; every frame, every game call and every
// host call happens on it. The game's loop methods (start, step, shutdown and the readers) must
// be called on it and are refused elsewhere. Input (touches, the back key, pause and resume) and
// the native callbacks of the host's bridge class may come from any thread: on the engine thread
// they run at once; from any other thread they are not run there (they would race with the
// frame) but queued, and run on the engine thread at the start of the next frame, in the order
// they arrived. Before a game is started (and after it is shut down) there is no engine thread,
// and a callback runs at once on the caller's thread, one caller at a time.
//
// Host methods run inside game code, so a host may call back into the bridge from one: a step
// asked for there is refused (frames do not nest), and a shutdown waits until the game code
// under way has returned, so the game is never torn down beneath it.
//
// Nothing here holds a JNI type.
#pragma once

#include <functional>
#include <memory>

#include "host/jni/hosted_game.h"
#include "shell/host_interface.h"

namespace host::jni {

// Starts the game on the calling thread, which becomes the engine thread, with `host` answering
// the game's host calls until shutdown (the launch calls it already). False (and a log line)
// when a game runs already.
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

// Runs `work` now or queues it for the engine thread, by the rule above.
void deliver(std::function<void()> work);

// Runs `work` at once on the caller's thread, but never while a game is being started or shut
// down: for answers the host waits for that touch no game state (the file-existence test).
void runAtOnce(const std::function<void()>& work);

}  // namespace host::jni
