// What the desktop window is asked to be: its size, fullscreen or offscreen, and which renderer
// draws it. Plain data, free of SDL, so the host can fill it in without seeing SDL.
#pragma once

#include <string>

#include "engine/geometry.h"

namespace eng::sdl {

// Gles: an OpenGL ES 2 context drawn by the GL ES backend (engine/gles) instead of an SDL renderer.
enum class RendererChoice { Automatic, Software, Accelerated, Gles };

struct WindowOptions {
    std::string title = "Tumbleroot";
    Size design;     // the application's design window (window units); the host fills it in
    int width = 0;   // 0: fit the display at the design aspect
    int height = 0;
    bool fullscreen = false;
    // Kiosk mode: fullscreen with the keyboard (and pointer) grabbed, so the desktop's shortcuts
    // reach the window instead of the desktop. What the session then ignores: SessionOptions::kiosk.
    bool kiosk = false;
    bool offscreen = false;   // no display (SDL's offscreen driver): the software renderer, design size
    // The caller restarts the process on the software path when the GL probe finds a CPU
    // rasteriser (SdlWindow::create then returns null with restartOnSoftware set).
    bool processRestartAllowed = false;
    RendererChoice renderer = RendererChoice::Automatic;
};

}   // namespace eng::sdl
