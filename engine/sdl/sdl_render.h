// The desktop RenderBackend: pictures through SDL2_image, labels through SDL2_ttf, frames through
// the DrawListPainter onto an SDL_Renderer (which the window owns and outlives this object).
//
// Loading: an image is decoded once (the TextureCache keeps it); one that is fully opaque is
// stored without an alpha channel and flagged opaque, so it is drawn without blending. A text is
// rendered once per (text, style) and shared while any label still holds it; a label that changes
// its text asks again.
//
// A frame: present() draws and shows; drawFrame()/show() split it for screenshots, which must read
// the pixels before the frame is shown.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/sdl/draw_list_painter.h"
#include "engine/sdl/exact_fit.h"
#include "engine/sdl/font_cache.h"

namespace eng::sdl {

class SdlRender : public RenderBackend {
public:
    SdlRender(SDL_Renderer* renderer, Size designSize);
    ~SdlRender() override;
    SdlRender(const SdlRender&) = delete;
    SdlRender& operator=(const SdlRender&) = delete;

    TexturePtr loadTexture(const std::string& path) override;
    TexturePtr loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) override;
    TexturePtr renderText(const std::string& text, const TextStyle& style) override;
    void present(const DrawList& list) override;

    void drawFrame(const DrawList& list);
    void show();
    // Writes what drawFrame left on the output as a PNG; false (and a log line) on failure.
    bool saveScreenshot(const std::string& path);
    // The pixels of a rendered text, for the draw-list recorder (null when it cannot be rendered).
    SDL_Surface* renderTextSurface(const std::string& text, const TextStyle& style);

    void setDesignSize(Size s) { designSize_ = s; }
    ExactFit currentFit() const;
    const DrawListPainter::Stats& lastStats() const { return painter_.lastStats(); }
    std::uint64_t framesShown() const { return framesShown_; }

private:
    // Takes the surface (frees it) and makes the texture; null when it cannot.
    TexturePtr textureFromImage(const std::string& key, SDL_Surface* loaded);

    SDL_Renderer* renderer_;
    Size designSize_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    FontCache fonts_;
    DrawListPainter painter_;
    std::map<std::string, std::weak_ptr<Texture>> texts_;
    std::uint64_t framesShown_ = 0;
};

}  // namespace eng::sdl
