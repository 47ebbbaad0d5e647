// A GL ES 2 context with no display, made by the test the way a host makes one: Mesa's
// surfaceless EGL platform, a pbuffer of the picture's size as the current framebuffer. It can be
// destroyed and made again, as a phone's context is when the app pauses.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace glestest {

class EglContext {
public:
    EglContext(int width, int height) : width_(width), height_(height) { create(); }
    ~EglContext() { destroy(); }
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool ok() const { return context_ != EGL_NO_CONTEXT; }
    // Whether this context is the calling thread's current one.
    bool current() const { return ok() && eglGetCurrentContext() == context_; }
    const std::string& problem() const { return problem_; }

    // Everything made in the context goes with it. (The display stays initialised for the
    // process: Mesa unloads its driver on the last terminate, and what the driver keeps for good
    // would then be reported as leaks nobody can name.)
    void destroy() {
        if (display_ == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        context_ = EGL_NO_CONTEXT;
        surface_ = EGL_NO_SURFACE;
    }

    bool create() {
        destroy();
        display_ = sharedDisplay();
        if (display_ == EGL_NO_DISPLAY) return fail("no EGL display");
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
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
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) return fail("no EGL config");
        const EGLint surfaceAttributes[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
        if (surface_ == EGL_NO_SURFACE) return fail("no pbuffer");
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT) return fail("no GL ES 2 context");
        if (!eglMakeCurrent(display_, surface_, surface_, context_)) return fail("cannot make the context current");
        return true;
    }

    // The framebuffer's pixels, RGBA, rows from the top.
    std::vector<std::uint8_t> read() const {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<std::uint8_t> flipped(rgba.size());
        const std::size_t row = static_cast<std::size_t>(width_) * 4;
        for (int y = 0; y < height_; ++y)
            std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row), row,
                        flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
        return flipped;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    static EGLDisplay sharedDisplay() {
        static const EGLDisplay display = [] {
            auto getPlatformDisplay =
                reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
            EGLDisplay d = getPlatformDisplay
                               ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                               : EGL_NO_DISPLAY;
            return d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr) ? d : EGL_NO_DISPLAY;
        }();
        return display;
    }
    bool fail(const char* what) {
        problem_ = std::string(what) + " (EGL error 0x" + std::to_string(eglGetError()) + ")";
        destroy();
        return false;
    }
    int width_, height_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    std::string problem_;
};

}   // namespace glestest
