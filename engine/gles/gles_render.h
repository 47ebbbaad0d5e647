// The OpenGL ES 2.0 RenderBackend (GLSL ES 1.00, no extensions): the engine's draw list drawn as
// the desktop painter draws it — tinted quads, upright or turned, parts of atlas pages, labels,
// meshes, the four blend modes, the round fade — into whatever framebuffer is current when present() is
// called, at the size it was last told, with the exact fit (the design window stretched over the
// whole surface; what no quad covers stays black).
//
// A frame: one vertex buffer and one index buffer filled once, one draw call per run of quads and
// meshes sharing a texture and a blend mode (QuadBatch); nothing is allocated in a steady frame. Labels are rendered by
// the shared decoding when they load; picture files are sized from their headers then and decoded
// on a worker (DecodeAhead), to be taken at their first draw. Each is uploaded once, at its first
// draw; a texture the engine lets go frees its GL texture.
//
// The context is the host's. surfaceCreated() is called with a new context current (the first,
// and each one after a loss: a phone's context goes when the app pauses): the renderer makes its
// program and buffers again and uploads every live texture again at its next draw, from its file,
// its encoded bytes or its text, so the next frame is the same picture as before the loss.
// contextLost() forgets every GL name without touching GL (the objects are gone with the context).
// Every GL call is made on the thread whose context is current: the engine's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/decode/decode_ahead.h"
#include "engine/decode/text_raster.h"
#include "engine/gles/gles_state.h"
#include "engine/gles/quad_batch.h"
#include "engine/gles/shared_pages.h"
#include "engine/platform.h"

namespace eng::gles {

class GlesTexture;

class GlesRender : public RenderBackend, private TexturePlacer {
public:
    // `fonts` finds the font file for a face (fontconfig on the desktop, the font table elsewhere).
    GlesRender(Size designSize, decode::TextRasteriser::FontFinder fonts);
    ~GlesRender() override;
    GlesRender(const GlesRender&) = delete;
    GlesRender& operator=(const GlesRender&) = delete;

    // A context is current (new, or after a loss): makes the program and buffers; false (and a
    // log line) when they cannot be made, and nothing is drawn until a later call succeeds.
    bool surfaceCreated();
    // The context went away with everything in it; nothing is drawn until surfaceCreated().
    void contextLost();
    // The surface's size in pixels (a resize or a rotation); sizes that are not positive draw
    // nothing, sizes past what GL can show are clamped.
    void surfaceChanged(int width, int height);
    void setDesignSize(Size s) { designSize_ = s; }
    // On: the design window is drawn in the largest centred view with its proportions and the
    // rest of the surface stays black (a desktop window); off: it fills the surface (a phone's
    // view, the exact fit).
    void setLetterboxed(bool on) { letterboxed_ = on; }

    TexturePtr loadTexture(const std::string& path) override;
    TexturePtr loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) override;
    TexturePtr renderText(const std::string& text, const TextStyle& style) override;
    void present(const DrawList& list) override;

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int culled = 0;
        int uploads = 0;   // textures uploaded during the frame
    };
    const Stats& lastStats() const { return stats_; }
    bool ready() const { return state_->ready; }
    int surfaceWidth() const { return width_; }
    int surfaceHeight() const { return height_; }

    using State = GlesState;

private:
    // Where a texture is drawn from, uploading it first when it must be.
    Placed place(const Texture* texture) override;
    bool upload(GlesTexture& texture);
    bool makePage(GlesTexture& page);
    bool restorePixels(GlesTexture& texture, decode::Pixels& pixels);
    void drawRuns();
    void releaseNames();

    Size designSize_;
    int width_ = 0, height_ = 0;
    bool letterboxed_ = false;
    int maxViewport_[2] = {0, 0};
    bool loggedBadSize_ = false;
    decode::TextRasteriser text_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    unsigned program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    int scaleUniform_ = -1, premultiplyUniform_ = -1, samplerUniform_ = -1;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;   // bytes the buffers hold
    std::shared_ptr<GlesTexture> white_, irisMask_;
    SharedPages pages_{state_};
    QuadBatch batch_;
    Stats stats_;
    decode::DecodeAhead decoder_;   // last: its workers stop first
};

}   // namespace eng::gles
