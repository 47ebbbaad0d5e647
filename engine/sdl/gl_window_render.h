// The window drawn through the OpenGL ES 2 renderer (engine/gles) instead of SDL's renderer
// (`--renderer gl`): an OpenGL ES 2.0 context on the SDL window (EGL, or a compatible desktop GL
// driver), made current on the engine's thread, the GL ES backend drawing every frame into the
// window's framebuffer at its drawable size, and the buffers swapped. A screenshot reads the
// frame back before the swap.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/draw_list.h"
#include "engine/gles/gles_render.h"

namespace eng::sdl {

class GlWindowRender {
public:
    // The window must have been made with SDL_WINDOW_OPENGL. Null, with `error`, when no GL ES 2
    // context can be made or the renderer cannot start in it.
    static std::unique_ptr<GlWindowRender> create(SDL_Window* window, Size design, std::string& error);
    ~GlWindowRender();
    GlWindowRender(const GlWindowRender&) = delete;
    GlWindowRender& operator=(const GlWindowRender&) = delete;

    gles::GlesRender& backend() { return *render_; }
    // Draws the frame at the window's drawable size (not shown yet).
    void drawFrame(const DrawList& list, Size design);
    void show();
    // Writes the frame drawFrame left as a PNG; false (and a log line) on failure.
    bool saveScreenshot(const std::string& path);
    const std::string& description() const { return description_; }

private:
    GlWindowRender(SDL_Window* window, SDL_GLContext context, Size design);
    SDL_Window* window_;
    SDL_GLContext context_;
    std::unique_ptr<gles::GlesRender> render_;
    std::string description_;
};

// Asks SDL for OpenGL ES 2.0 contexts; call before the window is made.
void requestGlesContexts();

}   // namespace eng::sdl
