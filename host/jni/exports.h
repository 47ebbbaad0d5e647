// What the phone bridge exports: the native methods of two Java classes in the host's package
// (TUMBLEROOT_HOST_PACKAGE, "org/tumbleroot/app" by default), named by JNI's scheme at build time.
//
//   AndroidJNI  the host's bridge class: the game's native callbacks (the host tells the game
//               something). Java declarations: docs/android.md.
//   GameLoop    the loop of a host that owns the window: start the game, step one frame (drawn
//               into the current GL context), the surface's changes, input, pause and resume,
//               the sound the app pulls, shut down, and readers of the game's state for tests.
//
// How a host calls (the thread rule, bridge_state.h): the thread that calls GameLoop.start is the
// engine thread; call GameLoop.start, step, shutdown, dump, store and takeLog on it only (on
// Android: the GL thread of the view's renderer). Every other method may be called from any
// thread; readAudio answers at once on whatever thread calls it. AndroidJNI callbacks and GameLoop input made on the engine thread run at once; made on
// another thread (the UI thread, a service's thread) they are queued and run on the engine thread
// at the start of the next frame, in the order they arrived, so they never race with a frame.
// isSoundFIleExist answers at once on every thread: it reads no game state. Before start and
// after shutdown callbacks run at once on the calling thread. Inside a host method (the game
// calls the host, the host calls back) a step is refused and a shutdown waits until the game
// code under way has returned.
//
// Every argument may be anything: null strings, arrays and elements read as empty; any text is
// taken, NUL and characters outside the basic plane included.
#pragma once

#include <jni.h>

#include "host/jni/export_names.h"

extern "C" {

// --- AndroidJNI: the native callbacks -----------------------------------------------------------
JNIEXPORT jboolean JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, isSoundFIleExist)(JNIEnv*, jclass, jstring path);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, getMorePath)(JNIEnv*, jclass, jstring path);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, isMoreAppShowFromService)(JNIEnv*, jclass, jboolean value);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, isshowFullAdAtLevelScreenFromService)(JNIEnv*, jclass,
                                                                                               jboolean value);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, PauseView)(JNIEnv*, jclass);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, ResumeView)(JNIEnv*, jclass);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, FullAdClosedCallback)(JNIEnv*, jclass, jboolean value);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, getMoreAppImgPath)(JNIEnv*, jclass, jobjectArray paths,
                                                                            jobjectArray urls);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, getMoreAppBtnImgPath)(JNIEnv*, jclass, jobjectArray paths,
                                                                               jobjectArray urls);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, getMoreAppExtras)(JNIEnv*, jclass, jintArray values);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, InternetTrueCallback)(JNIEnv*, jclass);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, InternetFalseCallback)(JNIEnv*, jclass);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, SignInSuccessfully)(JNIEnv*, jclass);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, SignOutSuccessfully)(JNIEnv*, jclass);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(AndroidJNI, ScaleMyView)(JNIEnv*, jclass, jstring n);

// --- GameLoop: the host-owned loop ---------------------------------------------------------------
// The host's view size in pixels (touches come in its pixels, origin top left), the settings-store
// file (empty: a temporary one), the resource folder (empty: the build's) and the rate the app's
// audio output runs at (44100, 48000, ...; 8000 to 192000 Hz). The GL context the game draws
// into must be current. False when a game runs already or the rate is refused.
JNIEXPORT jboolean JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, start)(JNIEnv*, jclass, jint viewWidth, jint viewHeight,
                                                                  jstring storePath, jstring resourceDir,
                                                                  jint sampleRate);
// One frame of 1/60 s, drawn into the current GL context. False when no game runs or off the
// engine thread.
JNIEXPORT jboolean JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, step)(JNIEnv*, jclass);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, touchBegan)(JNIEnv*, jclass, jfloat x, jfloat y);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, touchMoved)(JNIEnv*, jclass, jfloat x, jfloat y);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, touchEnded)(JNIEnv*, jclass, jfloat x, jfloat y);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, backKey)(JNIEnv*, jclass);
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, pause)(JNIEnv*, jclass);    // the app goes to the background
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, resume)(JNIEnv*, jclass);   // and comes back
// A new GL context is current (the one before was lost): the renderer makes again what it held.
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, surfaceCreated)(JNIEnv*, jclass);
// The view's size in pixels changed (a turn, a resize): drawing and touches follow. A size of 0
// or less is ignored; a huge one is drawn at most 16384 pixels a side.
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, surfaceChanged)(JNIEnv*, jclass, jint width, jint height);
// Any thread (the app's AudioTrack thread): fills `frames` with the next interleaved 16-bit stereo
// samples at start's rate and returns how many it filled (0 for null). Silence before start,
// after shutdown and while paused; it waits on no frame and allocates nothing.
JNIEXPORT jint JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, readAudio)(JNIEnv*, jclass, jshortArray frames);
// Ends the game (the store keeps what was flushed). False when no game runs or off the engine thread.
JNIEXPORT jboolean JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, shutdown)(JNIEnv*, jclass);
// Keeps the latest `lines` log lines of the running game for takeLog (0 keeps none).
JNIEXPORT void JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, keepLog)(JNIEnv*, jclass, jint lines);
// The kept log lines since the last call, oldest first; null when refused.
JNIEXPORT jobjectArray JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, takeLog)(JNIEnv*, jclass);
// The running scene's node tree and the settings store, in the headless driver's formats.
JNIEXPORT jstring JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, dump)(JNIEnv*, jclass);
JNIEXPORT jstring JNICALL TUMBLEROOT_JNI_EXPORT(GameLoop, store)(JNIEnv*, jclass);

}   // extern "C"
