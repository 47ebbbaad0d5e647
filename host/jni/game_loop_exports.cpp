// The loop class GameLoop: a host that owns the window and the frame loop drives the game with
// it. The host interface over JNI serves the game's host calls while a game runs.
#include "host/jni/exports.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "engine/log.h"
#include "host/jni/bridge_state.h"
#include "host/jni/gles_surface.h"
#include "host/jni/jni_host.h"
#include "host/jni/jni_support.h"
#include "shell/metrics.h"

using host::jni::deliver;
using host::jni::gameOnThisThread;
using host::jni::HostedGame;

namespace {

// Every start passes this object's address, so it has to outlive each game; static storage sees to
// that.
host::jni::JniHost g_jniHost;

// Input is delivered like a callback, so a touch from the UI thread never races with a frame.
template <class Action>
void deliverToGame(const char* what, Action action) {
    // `what` is captured as a bare pointer and may be read a step later, so pass string literals.
    // No byte size is given, so these calls count only towards kMaxQueuedCallbacks.
    deliver([what, action] {
        // The game is looked up when the action runs, not when it is queued, since a shutdown may
        // be asked for in between. With no game the action is dropped with a log line.
        if (HostedGame* game = gameOnThisThread(what)) action(*game);
    });
}

void deliverTouch(eng::TouchPhase phase, jfloat x, jfloat y) {
    deliverToGame("touch", [phase, x, y](HostedGame& game) { game.touch(phase, x, y); });
}

}   // namespace

extern "C" {

JNIEXPORT jboolean JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, start)(JNIEnv* env, jclass, jint viewWidth, jint viewHeight,
                                                                  jstring storePath, jstring resourceDir,
                                                                  jint sampleRate) {
    // Checked before any bridge state is touched, so a refused rate leaves a running game as it
    // was.
    if (!eng::AudioOutlet::usableRate(sampleRate)) {
        eng::logLine("JNI", "start: an audio rate of " + std::to_string(sampleRate) + " Hz is refused (" +
                                std::to_string(eng::AudioOutlet::kLowestRate) + " to " +
                                std::to_string(eng::AudioOutlet::kHighestRate) + ")");
        return JNI_FALSE;
    }
    host::jni::GameStart start;
    start.audioRate = sampleRate;
    start.viewWidth = viewWidth;
    start.viewHeight = viewHeight;
    start.storePath = host::jni::toStdString(env, storePath);
    start.resourceDir = host::jni::toStdString(env, resourceDir);
    start.seed = std::random_device{}();   // a child should not meet the same draws every time
    // The renderer is passed as a factory, and it is given the design size, not the view's size.
    start.render = [](const std::string& resources) -> std::unique_ptr<eng::SurfaceRender> {
        return std::make_unique<host::jni::GlesSurface>(eng::Size{shell::kDesignWidth, shell::kDesignHeight},
                                                        resources);
    };
    // False also stands for a start under way, a store path holding a NUL, or a process that is
    // exiting.
    return host::jni::startGame(start, &g_jniHost) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, step)(JNIEnv*, jclass) {
    // Queued callbacks run before the frame. If one of them leads to a shutdown, the frame is
    // skipped and the result is still true.
    return host::jni::stepGame() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, touchBegan)(JNIEnv*, jclass, jfloat x, jfloat y) {
    deliverTouch(eng::TouchPhase::Began, x, y);
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, touchMoved)(JNIEnv*, jclass, jfloat x, jfloat y) {
    deliverTouch(eng::TouchPhase::Moved, x, y);
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, touchEnded)(JNIEnv*, jclass, jfloat x, jfloat y) {
    deliverTouch(eng::TouchPhase::Ended, x, y);
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, backKey)(JNIEnv*, jclass) {
    deliverToGame("backKey", [](HostedGame& game) { game.backKey(); });
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, pause)(JNIEnv*, jclass) {
    // Silent at once: a paused view may run no frame (and so no queued work) until it resumes.
    host::jni::audioOutlet().hold(true);
    // Off the engine thread this part waits for the next step, while the hold above has already
    // taken effect.
    deliverToGame("pause", [](HostedGame& game) { game.pause(); });
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, resume)(JNIEnv*, jclass) {
    // Nothing here lifts the hold set by pause. A pause and a resume from the same thread reach
    // the game in that order.
    deliverToGame("resume", [](HostedGame& game) { game.resume(); });
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, surfaceCreated)(JNIEnv*, jclass) {
    // Called on the engine thread this runs at once, while the new context is current; from
    // another thread it would wait for the next step.
    deliverToGame("surfaceCreated", [](HostedGame& game) { game.surfaceCreated(); });
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, surfaceChanged)(JNIEnv*, jclass, jint width, jint height) {
    deliverToGame("surfaceChanged", [width, height](HostedGame& game) { game.surfaceChanged(width, height); });
}

JNIEXPORT jint JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, readAudio)(JNIEnv* env, jclass, jshortArray frames) {
    if (frames == nullptr) return 0;
    const jsize length = env->GetArrayLength(frames);
    // Piece by piece through a buffer on the stack: the audio thread allocates nothing.
    constexpr jsize kPiece = 2048;
    // 2048 is even, so a piece never splits a left and right pair.
    jshort piece[kPiece];
    // The cast in the loop hands jshort memory to a reader of int16_t, so the sizes must agree.
    static_assert(sizeof(jshort) == sizeof(std::int16_t));
    for (jsize at = 0; at < length; at += kPiece) {
        // The last piece may be short: for 5000 samples the counts are 2048, 2048 and 904.
        const jsize count = std::min(kPiece, length - at);
        host::jni::audioOutlet().read(reinterpret_cast<std::int16_t*>(piece), static_cast<std::size_t>(count));
        env->SetShortArrayRegion(frames, at, count, piece);
    }
    // Counts single samples, not stereo pairs: an array of 960 returns 960, which is 480 pairs.
    return length;
}

JNIEXPORT jboolean JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, shutdown)(JNIEnv*, jclass) {
    // True may mean only that the end is noted: inside game code the game goes once the outermost
    // entry returns, and until then gameOnThisThread gives null.
    return host::jni::shutDownGame() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, keepLog)(JNIEnv*, jclass, jint lines) {
    // Clamped before the cast, as -1 turned into a size_t would be the largest count there is.
    const auto count = static_cast<std::size_t>(std::max<jint>(lines, 0));
    deliverToGame("keepLog", [count](HostedGame& game) { game.keepLog(count); });
}

JNIEXPORT jobjectArray JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, takeLog)(JNIEnv* env, jclass) {
    // A reader can't be queued because its caller waits for the answer, so it is refused off the
    // engine thread. If that thread ended without a shutdown, this lookup makes the caller the new
    // one.
    HostedGame* game = gameOnThisThread("takeLog");
    return game != nullptr ? host::jni::toJavaStrings(env, game->takeLog()) : nullptr;
}

JNIEXPORT jstring JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, dump)(JNIEnv* env, jclass) {
    HostedGame* game = gameOnThisThread("dump");
    // Runs outside inGameCode, so the depth count isn't raised; the reader must therefore reach no
    // host method.
    return game != nullptr ? host::jni::toJavaString(env, game->dump()) : nullptr;
}

JNIEXPORT jstring JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, store)(JNIEnv* env, jclass) {
    HostedGame* game = gameOnThisThread("store");
    return game != nullptr ? host::jni::toJavaString(env, game->storeListing()) : nullptr;
}

}   // extern "C"
