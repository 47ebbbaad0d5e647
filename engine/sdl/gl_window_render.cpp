/*
 * Draws a window's frames through an OpenGL ES 2 context, from the context's creation to its
 * deletion. The attributes are set first, then create makes the context current and starts the
 * renderer in it. Each frame is drawn by drawFrame into the back buffer, which saveScreenshot can
 * read until show swaps it.
 */
#include "engine/sdl/gl_window_render.h"

#include <GLES2/gl2.h>
#include <SDL_image.h>

#include <vector>

#include "engine/fonts/fonts.h"
#include "engine/log.h"

namespace eng::sdl {

void requestGlesContexts() {
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// Runs with the context already current, because glGetString answers only then. It may return
// null, so each string has a "?" to fall back on.
GlWindowRender::GlWindowRender(SDL_Window* window, SDL_GLContext context, Size design)
    : window_(window),
      context_(context),
      render_(std::make_unique<gles::GlesRender>(
          design, [](const std::string& face, bool bold) { return resolveFontFile(face, bold); })) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    description_ = std::string("gl: ") + (version ? version : "?") + ", " + (renderer ? renderer : "?");
    render_->setLetterboxed(true);   // a fullscreen or resized window keeps the game's shape
}

std::unique_ptr<GlWindowRender> GlWindowRender::create(SDL_Window* window, Size design, std::string& error) {
    // A null window takes the same way out as a context SDL could not make: null is returned and
    // `error` is filled.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        error = std::string("cannot make an OpenGL ES 2 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(1);
    // From here the object owns the context, so when surfaceCreated fails, the early return
    // deletes the context through the destructor.
    std::unique_ptr<GlWindowRender> made(new GlWindowRender(window, context, design));
    if (!made->render_->surfaceCreated()) {
        error = "the OpenGL ES renderer cannot start in the window's context";
        return nullptr;
    }
    return made;
}

GlWindowRender::~GlWindowRender() {
    // The order matters: the renderer is destroyed while its context is current and still exists.
    // Left to the member's own destruction, it would go only after the context was deleted.
    SDL_GL_MakeCurrent(window_, context_);
    render_.reset();
    SDL_GL_DeleteContext(context_);
}

void GlWindowRender::drawFrame(const DrawList& list, Size design) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // The size is compared on every frame, so a resize needs no event to reach the renderer;
    // surfaceChanged runs only when the size differs.
    if (w != render_->surfaceWidth() || h != render_->surfaceHeight()) render_->surfaceChanged(w, h);
    render_->setDesignSize(design);
    render_->present(list);
}

void GlWindowRender::show() { SDL_GL_SwapWindow(window_); }

bool GlWindowRender::saveScreenshot(const std::string& path) {
    const int w = render_->surfaceWidth(), h = render_->surfaceHeight();
    SDL_Surface* shot = w > 0 && h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    bool ok = shot != nullptr;
    if (ok) {
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // GL's rows run from the bottom; the window has no transparency.
        for (int y = 0; y < h; ++y) {
            auto* to = static_cast<std::uint8_t*>(shot->pixels) + static_cast<std::ptrdiff_t>(y) * shot->pitch;
            // Turns the picture upright: with h = 600, row 0 of the PNG comes from row 599 of what
            // GL returned, and row 599 from row 0.
            const std::uint8_t* from = rows.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
            for (int x = 0; x < w; ++x) {
                to[x * 4] = from[x * 4];
                to[x * 4 + 1] = from[x * 4 + 1];
                to[x * 4 + 2] = from[x * 4 + 2];
                to[x * 4 + 3] = 255;
            }
        }
        ok = glGetError() == GL_NO_ERROR && IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) logLine("engine", "cannot write the screenshot " + path + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}   // namespace eng::sdl
