// The Java test's own GL surface (not part of the phone library): an OpenGL ES 2 context on an
// offscreen pbuffer, made current on the calling thread as a phone's GLSurfaceView makes its
// context current on its GL thread, on Mesa's software rasteriser with no display at all. The
// test reads the pixels back to find what the game drew.
//
//   TestSurface.create(width, height)  true when a context is current on this thread
//   TestSurface.destroy()              the context and surface go (as a phone's do in the background)
//   TestSurface.readPixels()           the whole surface, ARGB, top row first; null without a context
#include <jni.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "tests/gles/egl_context.h"

#ifndef TUMBLEROOT_JNI_PREFIX
#error "TUMBLEROOT_JNI_PREFIX comes from tests/jni/CMakeLists.txt"
#endif
#define TEST_PASTE_(a, b) a##b
#define TEST_PASTE(a, b) TEST_PASTE_(a, b)
#define TEST_EXPORT(method) TEST_PASTE(TUMBLEROOT_JNI_PREFIX, TestSurface_##method)

namespace {

// One context at a time, made and destroyed by the Java test on its engine thread.
std::unique_ptr<glestest::EglContext> g_egl;

bool create(int width, int height) {
    g_egl.reset();
    g_egl = std::make_unique<glestest::EglContext>(width, height);
    if (g_egl->ok()) return true;
    std::fprintf(stderr, "TestSurface: %s\n", g_egl->problem().c_str());
    g_egl.reset();
    return false;
}

}   // namespace

extern "C" {

JNIEXPORT jboolean JNICALL TEST_EXPORT(create)(JNIEnv*, jclass, jint width, jint height) {
    return width > 0 && height > 0 && create(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL TEST_EXPORT(destroy)(JNIEnv*, jclass) { g_egl.reset(); }

JNIEXPORT jintArray JNICALL TEST_EXPORT(readPixels)(JNIEnv* env, jclass) {
    if (!g_egl || !g_egl->current()) return nullptr;
    const int width = g_egl->width(), height = g_egl->height();
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::vector<std::uint8_t> rgba = g_egl->read();   // rows from the top, as Java's picture
    std::vector<jint> argb(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = rgba.data() + i * 4;
        argb[i] = static_cast<jint>((std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                                    (std::uint32_t{p[1]} << 8) | p[2]);
    }
    jintArray out = env->NewIntArray(static_cast<jsize>(pixels));
    if (out) env->SetIntArrayRegion(out, 0, static_cast<jsize>(pixels), argb.data());
    return out;
}

}   // extern "C"
