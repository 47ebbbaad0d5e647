// The game's window and the SDL_Renderer that draws into it, and the choice between the GPU and
// the software renderer.
//
// Many machines report an accelerated OpenGL renderer that is really Mesa rasterising on the CPU
// (llvmpipe, softpipe, swrast): there it costs several cores and a hundred megabytes to draw what
// SDL's own software renderer draws on one core in a fraction of the memory. So the automatic
// choice creates the accelerated renderer, reads the GL renderer string, and when it names a
// software rasteriser starts over on the software path (framebuffer acceleration off, so SDL
// does not load GL just to present). The software renderer does not wait for vsync: the frame
// loop caps the rate itself.
//
// The window is portrait at the design aspect, as large as fits the display, resizable (the
// picture is stretched to it with the exact fit), optionally fullscreen on the desktop's mode.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/sdl/window_options.h"

namespace eng::sdl {

class SdlWindow {
public:
    // Needs SDL's video subsystem running. Null, with `error` set, when no window or renderer can
    // be made.
    static std::unique_ptr<SdlWindow> create(const WindowOptions& options, std::string& error,
                                             bool* restartOnSoftware = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool software() const { return software_; }
    bool waitsForVsync() const { return vsync_; }
    // "software", or the SDL driver and the GL renderer string ("opengl: Mesa Intel(R) UHD ...").
    const std::string& description() const { return description_; }

    void toggleFullscreen();
    bool fullscreen() const;
    // Brings the window to the front (restoring it when minimised): a second start asked for it.
    void raise();
    void resize(int width, int height);

    // The window size a display of usable size (w, h) gets: the design aspect, 92 % of the height
    // (or of the width, whichever binds).
    static void fitToDisplay(Size design, int usableWidth, int usableHeight, int& width, int& height);
    // Whether a GL renderer string names a rasteriser that runs on the CPU.
    static bool isSoftwareRasterizer(const std::string& glRenderer);
    // Whether the machine has a device a GL driver could draw with (a DRM node or NVIDIA's
    // device, readable and writable by us), under the given /dev folder.
    static bool hasGpuDevice(const std::string& devFolder = "/dev");

private:
    SdlWindow() = default;
    bool open(const WindowOptions& options, bool software, std::string& error);
    void close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool vsync_ = false;
    std::string description_;
};

}   // namespace eng::sdl
