// The desktop RenderBackend: pictures and labels decoded by the shared decoding (engine/decode),
// frames through the DrawListPainter onto an SDL_Renderer (which the window owns and outlives this
// object).
//
// Loading: an image is decoded once (the TextureCache keeps it); one that is fully opaque is
// stored without an alpha channel and flagged opaque, so it is drawn without blending. A picture
// file is sized from its header when it is loaded and decoded on a worker (DecodeAhead); its
// texture is made on this thread when the pixels are ready, a few a frame, or when it is first
// drawn, whichever comes first (the first draw waits only for a decode already under way). A text is
// rendered once per (text, style) and shared while any label still holds it; a label that changes
// its text asks again.
//
// A frame: present() draws and shows; drawFrame()/show() split it for screenshots, which must read
// the pixels before the frame is shown. A frame whose draw list equals the one drawn last (same
// commands, textures, corners, colours) is neither drawn nor shown: the window still holds it. On
// the software renderer a frame is drawn only where it differs from the last one (FrameChanges),
// straight onto the window: its pictures are streaming textures, so the painter reads their
// pixels and turns even a squeezed scene's pictures itself. A GPU draws changed frames whole.
// Anything that may have spoilt what the window holds (an expose, a resize, a switch to
// fullscreen) calls invalidate(), and the next frame is drawn whole.
//
// Memory: pictures the texture cache alone still holds (no node draws them) give their pixels back
// when the session says the running scene changed, and are loaded again from their file if a
// later scene draws them.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/decode/decode_ahead.h"
#include "engine/decode/text_raster.h"
#include "engine/platform.h"
#include "engine/sdl/draw_list_painter.h"
#include "engine/exact_fit.h"
#include "engine/sdl/frame_changes.h"

namespace eng::sdl {

class SdlTexture;

class SdlRender : public RenderBackend {
public:
    // `decodeWorkers`: the threads that decode pictures ahead (0: each is decoded at its first draw).
    SdlRender(SDL_Renderer* renderer, Size designSize, int decodeWorkers = decode::DecodeAhead::defaultWorkers());
    ~SdlRender() override;
    SdlRender(const SdlRender&) = delete;
    SdlRender& operator=(const SdlRender&) = delete;

    TexturePtr loadTexture(const std::string& path) override;
    TexturePtr loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) override;
    TexturePtr renderText(const std::string& text, const TextStyle& style) override;
    void reused(const TexturePtr& texture) override;
    void present(const DrawList& list) override;

    // Draws the frame (not shown yet); false when it equals the last one and nothing was drawn.
    // `mustDraw`: the caller reads the pixels next, which a GPU keeps only for a frame just drawn.
    bool drawFrame(const DrawList& list, bool mustDraw = false);
    void show();
    void invalidate() { changes_.forget(); }
    // For a game running in real time: a frame that draws pictures still being decoded (or not
    // yet made into textures) is not drawn (the window keeps the last one, as for an unchanged
    // frame) for up to kMostHeldFrames frames, so a screen that appears at once does not stall a
    // frame waiting for its pictures.
    // The first frame, and frames drawn for a caller that reads them (mustDraw), never wait.
    void setHoldForPictures(bool on) { holdForPictures_ = on; }
    static constexpr int kMostHeldFrames = 6;
    // Reference drawing, to compare pictures with: every frame whole, straight onto the window,
    // every turned quad with triangles, every scaled picture scaled as drawn.
    void setReferenceDrawing(bool on);
    // Lets go of the pixels of every picture that only the texture cache still holds; returns
    // how many.
    int releaseUnusedPictures();
    // Writes what drawFrame left on the output as a PNG; false (and a log line) on failure.
    bool saveScreenshot(const std::string& path);
    // Takes every picture still decoding, waiting for those a worker is at (for callers that read
    // the textures next).
    void finishDecoding();
    // The pixels of a rendered text, for the draw-list recorder (null when it cannot be rendered).
    SDL_Surface* renderTextSurface(const std::string& text, const TextStyle& style);

    void setDesignSize(Size s) { designSize_ = s; }
    ExactFit currentFit() const;
    const DrawListPainter::Stats& lastStats() const { return painter_.lastStats(); }
    std::uint64_t framesShown() const { return framesShown_; }
    std::uint64_t framesSkipped() const { return framesSkipped_; }
    std::uint64_t framesHeld() const { return framesHeld_; }

private:
    // A texture of decoded pixels already in the drawn layout (they stay the caller's); null when
    // SDL cannot make one.
    SDL_Texture* textureOfDecoded(decode::Pixels& pixels);
    // Puts the pixels into the drawn layout and makes the texture; null (and a log line) when it cannot.
    TexturePtr textureFromDecoded(const std::string& key, decode::Pixels& pixels);
    // Gives a picture still decoding its pixels, waiting for them if a worker is at it; false (and
    // a log line, once: the picture stays undrawn) when they did not decode.
    bool takeDecoded(SdlTexture& texture);
    // Takes the decoded pictures that are ready, for at most `budgetMs`: a new screen's pictures
    // arrive over the frames before it is first drawn, not all in the frame that draws it.
    void takeDecodedAhead(double budgetMs);
    // Takes the pictures the frame draws that are still decoding, before the frame is compared
    // with the last one: how a picture is drawn depends on its pixels.
    void takeDecodedDrawnIn(const DrawList& list);
    // Whether this frame waits for its pictures (see setHoldForPictures); counts the frames held.
    bool waitsForPictures(const DrawList& list);
    bool restorePicture(SdlTexture& texture);
    // A texture of the surface's pixels (the surface stays the caller's); null when it cannot.
    SDL_Texture* textureOf(SDL_Surface* pixels);

    static constexpr double kTakeAheadMs = 2.0;
    static constexpr double kTakeWhileHeldMs = 8.0;

    SDL_Renderer* renderer_;
    Size designSize_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    decode::TextRasteriser text_;
    DrawListPainter painter_;
    bool software_;
    bool reference_ = false;
    FrameChanges changes_;
    std::map<std::string, std::weak_ptr<Texture>> texts_;
    std::vector<std::weak_ptr<SdlTexture>> pictures_;   // those loaded from files
    std::vector<std::weak_ptr<SdlTexture>> decoding_;   // those whose pixels are on their way
    std::uint64_t framesShown_ = 0;
    std::uint64_t framesSkipped_ = 0;
    std::uint64_t framesHeld_ = 0;
    bool holdForPictures_ = false;
    int heldFrames_ = 0;            // in a row, for the frame now waiting
    decode::DecodeAhead decoder_;   // last: its workers stop first
};

}   // namespace eng::sdl
