// Turns the engine's draw list into SDL_Renderer calls for one frame.
//
// What a frame costs on the software renderer decides the shape: an unrotated image is one plain
// copy (SDL_RenderCopyF), drawn without blending when it is fully opaque and untinted in alpha. A
// turned image that is a parallelogram on the output (a sprite, a label, a skeleton part whose
// atlas region is stored upright, any of them in a squeezed scene) is sampled by the painter
// itself when its pixels can be read (see SdlTexture::readable): only the pixels inside the box
// being drawn, with no scaled copy first, into a scratch that is then blended unscaled. One whose
// pixels cannot be read and that is still a rectangle is a rotated copy (SDL_RenderCopyExF), about
// a third of the cost of triangles. What is truly deformed (bent quads, regions stored turned on
// their atlas page, solid turned quads) and turned images too small for a copy to pay off
// (particles) are gathered into triangle batches, one SDL_RenderGeometry call per run of quads
// that share a texture and a blend mode. Quads wholly outside the window are skipped (the game
// parks sprites far off screen). The round fade is a cached circle mask stretched over the
// circle's square plus four black rectangles around it.
//
// On the software renderer a scaled copy costs several times an unscaled one, so a picture drawn
// at the same scale frame after frame (a background stretched to the window, a title at design
// scale) gets a copy made once at that scale, and a region of a picture drawn at the same size
// (a character's part on its sheet) a copy of that region at that size; both are then copied
// unscaled, plainly or turned. What keeps changing size stays on the scaled path.
//
// Triangles (meshes) join the same batches, their vertices as given. Where the renderer can blend
// with custom factors, premultiplied-alpha triangles are blended as such; where it cannot (the
// software renderer), as straight alpha, which darkens their soft edges a little (logged once).
//
// A frame can also be drawn only inside a few boxes of the output (paintBoxes): each box is
// cleared and gets, clipped to it, every command that reaches it, in order, from the last that
// paints all of it with solid pixels (layers of scenery hidden there are skipped). How each command is
// drawn is decided in one place (wayOf), which also tells FrameChanges which commands SDL draws
// whole in one call, whatever box clips them, and which it copies unscaled on whole pixels
// (howDrawnOf).
//
// On the software renderer the painter blends the commonest copies onto the window itself: a
// picture with transparency copied unscaled (by runs of clear, solid and soft pixels, see
// alpha_runs.h), one scaled (stretched as SDL stretches, and blended in the same pass), and a
// turned one it samples (straight onto the window, with no scratch between), untinted or tinted.
// It does so only where SDL would give the very same pixels (see pixel_blend.h), and it reads the
// pictures' pixels for it, so the copies it makes of a picture it can read are made by reading it
// (SDL's own scaling) and can be read in turn. Where it cannot, SDL blends, as before.
//
// The copies are the painter's own: kept with each texture (SdlTexture::PainterCache), read by
// nothing else, dropped with the texture or when its pixels are let go (forgetCopies).
//
// A picture whose pixels were let go (see SdlTexture) is loaded again through the restorer when a
// quad draws it.
//
// No allocation in the steady state: the batch buffers keep their capacity across frames.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/draw_list.h"
#include "engine/exact_fit.h"
#include "engine/sdl/frame_changes.h"

namespace eng::sdl {

class AlphaRuns;
class SdlTexture;

class DrawListPainter {
public:
    // `resizeCopies`: keep copies of images at the size they are drawn at (for the software
    // renderer; a GPU scales for free).
    DrawListPainter(SDL_Renderer* renderer, bool resizeCopies);
    ~DrawListPainter();
    DrawListPainter(const DrawListPainter&) = delete;
    DrawListPainter& operator=(const DrawListPainter&) = delete;

    // Clears the output and draws the list (does not present). `fit` maps window units to the
    // pixels of the renderer's current target.
    void paint(const DrawList& list, const ExactFit& fit);
    // Draws the list only inside the boxes (pixels of the current target), the rest untouched.
    void paintBoxes(const DrawList& list, const ExactFit& fit, const std::vector<PixelBox>& boxes);

    // Draws as the plainest painter would, a reference to compare pictures with: every turned quad
    // with triangles, every scaled picture scaled as it is drawn.
    void setPlain(bool on) { plain_ = on; }
    // Off: SDL does all the pixel work, the painter's copies made by drawing them (a reference the
    // painter's own blending is compared with).
    void setOwnBlending(bool on) { ownBlending_ = on; }

    // Lets go of the scratch texture (made again when next needed).
    void releaseScratch();
    // Drops the copies made of a picture whose pixels are let go.
    void forgetCopies(SdlTexture& texture);

    // How a command is drawn through `fit`.
    enum class Way {
        Skip,          // invisible, or a texture of another backend
        Iris,          // the round fade
        Fill,          // an upright quad without a texture
        Triangles,     // in a batch of triangles
        Mesh,          // a mesh's own triangles, in a batch
        UprightCopy,   // a plain copy, scaled or not
        Sampled,       // a turned picture sampled by the painter, only inside the box drawn
        TurnedCopy,    // a turned copy, which SDL turns whole
    };
    Way wayOf(const DrawCommand& c, const ExactFit& fit) const;
    // What FrameChanges needs to know of how the command is drawn with the copies the painter
    // holds now: whether SDL draws it whole in one call however it is clipped (boxes grow around
    // it), and where it is copied unscaled on whole pixels (a smaller move changes nothing).
    HowDrawn howDrawnOf(const DrawCommand& c, const ExactFit& fit) const;

    // Loads the pixels of a picture that gave them back; false when it cannot.
    using Restorer = std::function<bool(SdlTexture&)>;
    void setRestorer(Restorer restorer) { restorer_ = std::move(restorer); }

    // What the last paint sent to SDL, for benchmarks and tests.
    struct Stats {
        int plainCopies = 0;
        int turnedCopies = 0;   // rotated copies (SDL_RenderCopyExF)
        int geometryCalls = 0;
        int fills = 0;
        int culled = 0;
        int resizedCopies = 0;   // plain copies drawn from a copy made at the drawn size
        int boxes = 0;           // boxes drawn by paintBoxes (0 for a whole frame)
        long long area = 0;      // output pixels the frame was drawn in (the boxes', or all)
        int ownBlends = 0;       // copies the painter blended onto the window itself
        int hidden = 0;          // commands not drawn in a box because a solid one covers it
    };
    const Stats& lastStats() const { return stats_; }

private:
    struct Copies;
    Copies& copiesOf(SdlTexture& texture) const;
    static const Copies* existingCopiesOf(const SdlTexture& texture);
    // Where an upright copy of `texture` is copied unscaled (from the picture at its own size, a
    // copy at the drawn size or the scratch); none when SDL scales it as it draws it.
    std::optional<UnscaledPlace> unscaledPlaceOf(const DrawCommand& c, const SdlTexture& texture,
                                                 const ExactFit& fit) const;
    // Whether a scaled picture of this blending and drawn size is scaled whole into the scratch.
    bool scalesIntoScratch(SDL_BlendMode blend, float width, float height) const;
    // Whether a turned picture can be sampled by the painter.
    bool sampleable(const DrawCommand& c, const SdlTexture& texture, const SDL_FPoint (&points)[4]) const;
    void begin(const DrawList& list, const ExactFit& fit);
    // Draws the commands of the list from `first` on that reach `box` (null: all), then what is
    // batched.
    void drawCommands(const DrawList& list, const PixelBox* box, std::size_t first = 0);
    // The first command that shows in `box`: the last that paints every pixel of it with a solid
    // pixel of its own (what comes before is hidden there), or the first of all.
    std::size_t firstShownIn(const DrawList& list, const PixelBox& box);
    // Whether the command paints every pixel of `box` with a solid pixel of its own.
    bool paintsOver(const DrawCommand& c, const PixelBox& box);
    // The part of the output a round fade that ends the list leaves open (empty when it is
    // closed); none when the list ends otherwise.
    std::optional<PixelBox> irisOpening(const DrawList& list) const;
    void clearArea(const SDL_Rect* area, const DrawList& list);
    // The pixels an opaque, unblended upright picture surely paints over; false for any other.
    bool opaqueCover(const DrawCommand& c, SDL_Rect& covered) const;
    void drawCommand(const DrawCommand& c);
    bool drawPlainCopy(const DrawCommand& c, SdlTexture* texture);
    bool drawTurnedCopy(const DrawCommand& c, SdlTexture& texture, bool sampled);
    // Draws a parallelogram of a picture whose pixels can be read by sampling it into the turned
    // scratch, clipped to what is drawn; false when it is not drawn that way.
    bool drawSampled(const DrawCommand& c, SdlTexture& texture, const SDL_FPoint (&points)[4]);
    SDL_Rect sourceRect(const DrawCommand& c, const SdlTexture& texture, bool& wholeImage) const;
    void addToBatch(const DrawCommand& c, SdlTexture* texture);
    void addTrianglesToBatch(const DrawCommand& c, SdlTexture* texture);
    // Joins the batch of (texture, blend), flushing the one before when it differs.
    void joinBatch(SdlTexture* texture, SDL_BlendMode blend);
    SDL_BlendMode trianglesBlend(const DrawCommand& c, const SdlTexture* texture);
    void flushBatch();
    void fillRect(const SDL_FRect& rect, Color4B color, SDL_BlendMode blend);
    void drawIris(const DrawCommand& c);
    SDL_Texture* irisMask();
    bool coversOutput(const DrawCommand& c) const;
    // The copy of `texture` made at (scaleX, scaleY) of its pixels, once that scale has been asked
    // for in a few frames in a row; null until then. A copy a little smaller than the picture takes
    // its place (the picture keeps only the copy), so the pixels are not held twice.
    SdlTexture* scaledCopy(SdlTexture& texture, float scaleX, float scaleY);
    // The copy of the region `src` of `texture` at width × height, once asked for in a few frames
    // in a row and while all such copies stay within kPartBudget bytes; null until then.
    SdlTexture* partCopy(SdlTexture& texture, const SDL_Rect& src, int width, int height);
    // The scratch texture holding `src` (null: all) of `texture` scaled to the size of `dst`, its
    // top-left corner; null when it cannot be made.
    SdlTexture* scaledIntoScratch(SdlTexture& texture, const SDL_Rect* src, const SDL_FRect& dst);
    // A new texture holding `src` (null: all) of `texture` at width × height; drawing goes on
    // where it was. Null when it cannot be made.
    SDL_Texture* makeCopy(SdlTexture& texture, const SDL_Rect* src, int width, int height);
    // Copies `src` (null: all) of `texture` untinted and unblended to `into` (null: all) of `target`.
    void copyInto(SDL_Texture* target, SdlTexture& texture, const SDL_Rect* src, const SDL_Rect* into);
    // The same for a readable `texture` and a streaming `target`, by reading and writing their
    // pixels with the scaling SDL's copy does; false when it cannot.
    bool readInto(SDL_Texture* target, SdlTexture& texture, const SDL_Rect* src, const SDL_Rect* into);
    // Where the rows of the picture whose pixels are these are clear or solid, worked out on first use.
    const AlphaRuns& alphaRunsOf(SdlTexture& texture, const void* pixels, int pitch) const;
    // The surface the painter may blend onto itself: the window's, while the renderer draws there.
    SDL_Surface* ownOutput() const;
    // Blends `src` (null: all) of `from` unscaled at `at` onto the output, clipped as SDL clips
    // (the box being drawn); false when the painter cannot, and SDL must.
    bool blendOntoOutput(SdlTexture& from, const SDL_Rect* src, const SDL_Rect& at, std::uint32_t tint);
    // The same for `src` of `from` scaled to `place` as SDL's nearest-pixel stretch scales it.
    bool blendScaledOntoOutput(SdlTexture& from, const SDL_Rect* src, const SDL_Rect& place, std::uint32_t tint);
    // The tint (ARGB) the painter blends a copy of `color` and `blend` onto the output with, where
    // it gives SDL's pixels; none when SDL must blend it.
    std::optional<std::uint32_t> ownTint(Color4B color, SDL_BlendMode blend) const;
    // The part of `place` drawn on `out`: inside it and the box being drawn; false when none.
    bool drawnPart(const SDL_Surface& out, const SDL_Rect& place, SDL_Rect& drawn) const;
    // Where to copy a quad's pixels from when they are drawn at `size` output pixels: the texture
    // itself, or a copy at that scale (then `src` is the region in it and is drawn unscaled).
    SdlTexture* copySource(const DrawCommand& c, SdlTexture& texture, float width, float height, SDL_Rect& src,
                           bool& wholeImage, bool& unscaled);

    SDL_Renderer* renderer_;
    bool resizeCopies_;
    const DrawList* list_ = nullptr;   // the list being painted (triangles keep their vertices there)
    std::vector<PixelBox> reaches_;    // the output pixels each of its commands can touch
    // Null until asked: whether the renderer takes the premultiplied-alpha blend factors.
    std::optional<bool> premultipliedBlends_;
    bool loggedStraightPremultiplied_ = false;
    bool plain_ = false;
    bool ownBlending_ = true;
    SDL_Surface* output_ = nullptr;   // the window's surface, when the painter may blend onto it
    ExactFit fit_;
    Stats stats_;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SdlTexture* batchTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;

    Restorer restorer_;
    // A texture that grows to the largest area drawn through it and, every kScratchSettleFrames,
    // shrinks to the largest those frames drew (or goes when they drew nothing): what a scene
    // drew while it settled (a picture scaled until its copy was made) is not held for good.
    struct Scratch {
        std::unique_ptr<SdlTexture> texture;
        int neededWidth = 0, neededHeight = 0;
        // The texture, at least width × height; null when it cannot be made.
        SdlTexture* atLeast(SDL_Renderer* renderer, int access, int width, int height,
                            const std::weak_ptr<void>& alive);
        void settle();
    };
    Scratch scratch_;         // a target: scaled pictures with transparency are scaled into it
    Scratch readScratch_;     // streaming: the same for pictures the painter reads
    Scratch turnedScratch_;   // streaming: turned pictures are sampled into it
    std::shared_ptr<std::size_t> partBytes_ = std::make_shared<std::size_t>(0);   // held by region copies
    std::uint64_t frame_ = 0;
    std::optional<SDL_Rect> viewClip() const;
    std::optional<SDL_Rect> clip_;   // the box being drawn by paintBoxes, or the letterboxed view

    SDL_Texture* irisMask_ = nullptr;
    bool irisMaskFailed_ = false;
    bool loggedForeignTexture_ = false;
};

// The SDL blend mode for a quad: none for an opaque image drawn at full opacity.
SDL_BlendMode blendModeFor(BlendMode mode, bool opaqueImage, std::uint8_t alpha);

}   // namespace eng::sdl
