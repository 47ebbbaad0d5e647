// The Java test's own GL surface (not part of the phone library): an OpenGL ES 2 context on an
// offscreen pbuffer, made current on the calling thread as a phone's GLSurfaceView makes its
// context current on its GL thread, on Mesa's software rasteriser with no display at all. The
// test reads the pixels back to find what the game drew.
//
//   TestSurface.create(width, height)  true when a context is current on this thread
//   TestSurface.destroy()              the context and surface go (as a phone's do in the background)
//   TestSurface.readPixels()           the whole surface, ARGB, top row first; null without a context
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#ifndef TUMBLEROOT_JNI_PREFIX
#error "TUMBLEROOT_JNI_PREFIX comes from tests/jni/CMakeLists.txt"
#endif
#define TEST_PASTE_(a, b) a##b
#define TEST_PASTE(a, b) TEST_PASTE_(a, b)
#define TEST_EXPORT(method) TEST_PASTE(TUMBLEROOT_JNI_PREFIX, TestSurface_##method)

namespace {

EGLDisplay g_display = EGL_NO_DISPLAY;
EGLSurface g_surface = EGL_NO_SURFACE;
EGLContext g_context = EGL_NO_CONTEXT;
int g_width = 0, g_height = 0;

// Mesa's surfaceless platform needs no display server; the default display is the fallback.
EGLDisplay openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay) display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return display;
}

void release() {
    if (g_display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(g_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (g_context != EGL_NO_CONTEXT) eglDestroyContext(g_display, g_context);
    if (g_surface != EGL_NO_SURFACE) eglDestroySurface(g_display, g_surface);
    eglTerminate(g_display);
    g_display = EGL_NO_DISPLAY;
    g_surface = EGL_NO_SURFACE;
    g_context = EGL_NO_CONTEXT;
}

bool fail(const char* what) {
    std::fprintf(stderr, "TestSurface: %s (EGL error 0x%x)\n", what, eglGetError());
    release();
    return false;
}

bool create(int width, int height) {
    release();
    g_display = openDisplay();
    if (g_display == EGL_NO_DISPLAY || !eglInitialize(g_display, nullptr, nullptr)) return fail("no EGL display");
    const EGLint configWanted[] = {EGL_SURFACE_TYPE,
                                   EGL_PBUFFER_BIT,
                                   EGL_RENDERABLE_TYPE,
                                   EGL_OPENGL_ES2_BIT,
                                   EGL_RED_SIZE,
                                   8,
                                   EGL_GREEN_SIZE,
                                   8,
                                   EGL_BLUE_SIZE,
                                   8,
                                   EGL_ALPHA_SIZE,
                                   8,
                                   EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(g_display, configWanted, &config, 1, &count) || count < 1)
        return fail("no RGBA8 pbuffer config");
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    g_surface = eglCreatePbufferSurface(g_display, config, size);
    if (g_surface == EGL_NO_SURFACE) return fail("no pbuffer");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("no OpenGL ES");
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    g_context = eglCreateContext(g_display, config, EGL_NO_CONTEXT, version);
    if (g_context == EGL_NO_CONTEXT) return fail("no OpenGL ES 2 context");
    if (!eglMakeCurrent(g_display, g_surface, g_surface, g_context)) return fail("cannot make the context current");
    g_width = width;
    g_height = height;
    return true;
}

}   // namespace

extern "C" {

JNIEXPORT jboolean JNICALL TEST_EXPORT(create)(JNIEnv*, jclass, jint width, jint height) {
    return width > 0 && height > 0 && create(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL TEST_EXPORT(destroy)(JNIEnv*, jclass) { release(); }

JNIEXPORT jintArray JNICALL TEST_EXPORT(readPixels)(JNIEnv* env, jclass) {
    if (g_context == EGL_NO_CONTEXT || eglGetCurrentContext() != g_context) return nullptr;
    const auto pixels = static_cast<std::size_t>(g_width) * static_cast<std::size_t>(g_height);
    std::vector<unsigned char> rgba(pixels * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g_width, g_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run bottom up; Java's picture top down.
    std::vector<jint> argb(pixels);
    for (int y = 0; y < g_height; ++y) {
        const unsigned char* row = rgba.data() + static_cast<std::size_t>(g_height - 1 - y) * g_width * 4;
        for (int x = 0; x < g_width; ++x) {
            const unsigned char* p = row + static_cast<std::size_t>(x) * 4;
            argb[static_cast<std::size_t>(y) * g_width + x] = static_cast<jint>(
                (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
        }
    }
    jintArray out = env->NewIntArray(static_cast<jsize>(pixels));
    if (out) env->SetIntArrayRegion(out, 0, static_cast<jsize>(pixels), argb.data());
    return out;
}

}   // extern "C"
