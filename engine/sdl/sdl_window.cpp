/*
 * Opens the game window and settles which renderer draws into it. create picks a path and may try
 * twice: open sets the SDL hints, makes the window and then the renderer, and close tears both
 * down so that open can run again on the same object. The probes for GPU devices and for the GL
 * renderer string feed the automatic choice, and the string also goes into the description.
 */
#include "engine/sdl/sdl_window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include <unistd.h>

#include "engine/log.h"
#include "engine/sdl/gl_window_render.h"

namespace eng::sdl {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;   // GL_RENDERER

// Works only while a GL context is current, which an SDL renderer on a GL driver leaves behind.
// With another driver the result is empty, and isSoftwareRasterizer takes an empty string as no
// match.
std::string glRendererString() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return {};
    const unsigned char* text = getString(kGlRenderer);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

}   // namespace

bool SdlWindow::isSoftwareRasterizer(const std::string& glRenderer) {
    std::string lower = glRenderer;
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (lower.find(name) != std::string::npos) return true;
    }
    return false;
}

// Tries the height first and falls back to the width. With an aspect of 0.5625, a usable 1920x1080
// gives 993.6 high and 558.9 wide, so 559x994; a usable 500x1000 would need 517.5 across, over the
// limit of 460, so it becomes 460x818.
void SdlWindow::fitToDisplay(Size design, int usableWidth, int usableHeight, int& width, int& height) {
    const double aspect = design.width / design.height;
    double h = usableHeight * 0.92;
    double w = h * aspect;
    if (w > usableWidth * 0.92) {
        w = usableWidth * 0.92;
        h = w / aspect;
    }
    width = std::max(1, static_cast<int>(std::lround(w)));
    height = std::max(1, static_cast<int>(std::lround(h)));
}

bool SdlWindow::hasGpuDevice(const std::string& devFolder) {
    std::error_code ec;
    // With the error code passed, a missing dri folder gives an empty loop instead of an
    // exception, and the NVIDIA check still runs.
    for (const auto& entry : std::filesystem::directory_iterator(devFolder + "/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if ((name.starts_with("renderD") || name.starts_with("card")) &&
            ::access(entry.path().c_str(), R_OK | W_OK) == 0) {
            return true;
        }
    }
    const std::string nvidia = devFolder + "/nvidia0";
    return ::access(nvidia.c_str(), R_OK | W_OK) == 0;
}

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowOptions& options, std::string& error,
                                             bool* restartOnSoftware) {
    if (restartOnSoftware) *restartOnSoftware = false;
    std::unique_ptr<SdlWindow> made(new SdlWindow());
    if (options.renderer == RendererChoice::Gles) {
        // No SDL renderer: the session makes the GL ES context and renderer on the window.
        if (!made->open(options, false, error)) return nullptr;
        return made;
    }
    // Offscreen runs use the software renderer unless acceleration is asked for by name.
    bool wantSoftware = options.renderer == RendererChoice::Software ||
                        (options.offscreen && options.renderer != RendererChoice::Accelerated);
    if (!wantSoftware && options.renderer == RendererChoice::Automatic && !hasGpuDevice()) {
        logLine("engine", "no GPU device: using the software renderer");
        wantSoftware = true;
    }
    // A failed open leaves no window behind, so the second try starts afresh. This fallback also
    // serves an explicit Accelerated choice. After it succeeds, error still holds the first
    // failure's text, so the returned pointer is what tells success.
    if (!made->open(options, wantSoftware, error)) {
        if (wantSoftware) return nullptr;
        logLine("engine", "no accelerated renderer (" + error + "); using the software renderer");
        if (!made->open(options, true, error)) return nullptr;
        return made;
    }
    // Only the automatic choice is second-guessed; an explicit Accelerated keeps a CPU rasteriser.
    if (!wantSoftware && options.renderer == RendererChoice::Automatic) {
        const std::string gl = glRendererString();
        if (isSoftwareRasterizer(gl) || made->software_) {
            logLine("engine", "the GL renderer \"" + gl + "\" draws on the CPU; restarting on the software renderer");
            made->close();
            // Null here asks for a restart and is no failure, so the caller has to look at the
            // flag too.
            if (options.processRestartAllowed && restartOnSoftware) {
                *restartOnSoftware = true;
                return nullptr;
            }
            if (!made->open(options, true, error)) return nullptr;
        }
    }
    return made;
}

bool SdlWindow::open(const WindowOptions& options, bool software, std::string& error) {
    // Both hints must be set before the window exists: with framebuffer acceleration on, SDL
    // would still load GL (and its CPU rasteriser) just to put the software frame on screen.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, software ? "0" : "1");
    if (software) {
        // Override priority beats a driver set in the environment; the reset in the other branch
        // lets that setting count again.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
    // Smooth scaling is free on a GPU and costly on the CPU.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, software ? "0" : "1");
    // A child's first tap on an unfocused window is a tap, not just a focus change.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    int width = options.width, height = options.height;
    // One missing dimension is enough to replace both. The plain design size stays when offscreen
    // or when the display's bounds can't be read.
    if (width <= 0 || height <= 0) {
        width = static_cast<int>(options.design.width);
        height = static_cast<int>(options.design.height);
        SDL_Rect usable;
        if (!options.offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            fitToDisplay(options.design, usable.w, usable.h, width, height);
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen || options.kiosk) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.kiosk) {
        flags |= SDL_WINDOW_INPUT_GRABBED;
        SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");   // Alt+Tab and the Super key come to us
        // Otherwise SDL itself lets go of the grab and minimises the window on Alt+Tab.
        SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
    }
    // SDL reads the GL attributes while creating the window, so they have to be requested before
    // it.
    if (options.renderer == RendererChoice::Gles) {
        flags |= SDL_WINDOW_OPENGL;
        requestGlesContexts();
    }
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // On this path renderer() stays null, and software() and waitsForVsync() stay false.
    if (options.renderer == RendererChoice::Gles) {
        description_ = "gl";
        return true;
    }
    const Uint32 rendererFlags = software ? SDL_RENDERER_SOFTWARE
                                          : (SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // The flags come from the renderer actually made, since SDL may not grant what was requested,
    // vsync included.
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vsync_ = !software_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    description_ = info.name ? info.name : "unknown";
    if (!software_) {
        const std::string gl = glRendererString();
        if (!gl.empty()) description_ += ": " + gl;
    }
    return true;
}

// The renderer goes before the window it draws into. Nulling both makes a repeated call harmless,
// as when the destructor follows a failed open.
void SdlWindow::close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
}

SdlWindow::~SdlWindow() { close(); }

// SDL's desktop fullscreen flag includes this bit, so one test covers both kinds of fullscreen.
bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::toggleFullscreen() {
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::raise() {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

void SdlWindow::resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

}   // namespace eng::sdl
