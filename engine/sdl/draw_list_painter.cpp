#include "engine/sdl/draw_list_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/log.h"
#include "engine/sdl/alpha_runs.h"
#include "engine/sdl/pixel_blend.h"
#include "engine/sdl/sdl_texture.h"
#include "engine/sdl/turned_rect.h"

namespace eng::sdl {
namespace {

constexpr int kIrisMaskSize = 512;
// A drawn size must hold this many requests in a row before a copy is made at it.
constexpr int kAsksBeforeResizing = 3;
constexpr int kLargestResizedPixels = 4096 * 4096;
// Scales this close count as the same.
constexpr float kSameScale = 1e-3f;
// Copies a picture may get; one whose drawn scale keeps moving is drawn scaled after that.
constexpr int kMostCopies = 6;
// Copies of a picture's regions kept, and the frames one may go undrawn before it is dropped.
constexpr std::size_t kMostParts = 48;
constexpr std::uint64_t kIdlePartFrames = 60;
// What all region copies may hold together; past it, regions are scaled as they are drawn. Only
// upright parts and small pictures use them (turned ones are sampled), so a megabyte holds those
// of a screen full of characters and bubbles.
constexpr std::size_t kPartBudget = 1u << 20;
// A whole picture drawn at most this size (a bubble, a particle) may have copies at several sizes,
// like the regions of a sheet.
constexpr long long kSmallPicturePixels = 128 * 128;
// A scaled picture with transparency is first scaled alone into a scratch texture (SDL's fast
// stretch), then blended unscaled (SDL's fast blend): cheaper than SDL's scaling blend, and the
// same pixels however the copy is clipped. Up to this size.
constexpr long long kLargestScratchPixels = 512 * 512;
// Every this many frames the scratch textures shrink to what those frames drew through them.
constexpr std::uint64_t kScratchSettleFrames = 120;
// Below this many pixels a rotated copy's fixed cost (SDL makes a turned surface for each call)
// outweighs what it saves over a batch of triangles: particles stay in their batch.
constexpr float kSmallestTurnedCopy = 24 * 24;

// A quad's box on the output, for culling.
struct Bounds {
    float minX, minY, maxX, maxY;
};

Bounds boundsOf(const SDL_FPoint (&p)[4]) {
    Bounds b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const auto& q : p) {
        b.minX = std::min(b.minX, q.x);
        b.maxX = std::max(b.maxX, q.x);
        b.minY = std::min(b.minY, q.y);
        b.maxY = std::max(b.maxY, q.y);
    }
    return b;
}

SDL_Color sdlColor(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// Whether an axis-aligned quad also samples its image unturned, so a plain copy shows it exactly
// (an atlas region stored turned on its page is axis-aligned on screen but not in the image).
bool plainTextureMapping(const DrawCommand& c) {
    const Vertex& bl = c.corners[0];
    const Vertex& br = c.corners[1];
    const Vertex& tr = c.corners[2];
    const Vertex& tl = c.corners[3];
    return bl.u == tl.u && br.u == tr.u && bl.v == br.v && tl.v == tr.v && bl.u < br.u && tl.v < bl.v;
}

// Bytes held in a shared pool while alive (the painter bounds what all region copies hold).
class Charge {
public:
    Charge() = default;
    Charge(std::shared_ptr<std::size_t> pool, std::size_t bytes) : pool_(std::move(pool)), bytes_(bytes) {
        *pool_ += bytes_;
    }
    Charge(Charge&& o) noexcept : pool_(std::move(o.pool_)), bytes_(o.bytes_) { o.bytes_ = 0; }
    Charge& operator=(Charge&& o) noexcept {
        if (this != &o) {
            if (pool_) *pool_ -= bytes_;
            pool_ = std::move(o.pool_);
            bytes_ = o.bytes_;
            o.bytes_ = 0;
        }
        return *this;
    }
    ~Charge() {
        if (pool_) *pool_ -= bytes_;
    }

private:
    std::shared_ptr<std::size_t> pool_;
    std::size_t bytes_ = 0;
};

bool near(float a, float b) { return std::abs(a - b) <= kSameScale * std::max(a, b); }

// Whether a whole picture drawn at width × height is small enough for copies at several sizes.
bool smallPicture(int width, int height) { return static_cast<long long>(width) * height <= kSmallPicturePixels; }

// The region a quad copies: `src`, or all of the picture.
SDL_Rect regionOf(const SdlTexture& texture, const SDL_Rect& src, bool wholeImage) {
    return wholeImage ? SDL_Rect{0, 0, texture.pixelWidth(), texture.pixelHeight()} : src;
}

}   // namespace

// What the painter keeps for one picture: its copy at the scale it keeps being drawn at, with the
// last scales asked for and the number of frames in a row each was asked in (the parts of one
// picture may be drawn at several), and copies of regions of it (a character's parts on its sheet)
// at the size each keeps being drawn at.
struct DrawListPainter::Copies final : SdlTexture::PainterCache {
    std::unique_ptr<SdlTexture> resized;
    float resizedScaleX = 1, resizedScaleY = 1;
    std::uint64_t resizedLastFrame = 0;
    int copiesMade = 0;
    bool keepOriginal = false;   // was drawn larger than its smaller copy: never replaced again
    struct Asked {
        float scaleX = 0, scaleY = 0;
        std::uint64_t lastFrame = 0;
        int framesInARow = 0;
    };
    std::array<Asked, 3> asked{};
    struct Part {
        SDL_Rect src{};
        int width = 0, height = 0;
        std::unique_ptr<SdlTexture> copy;
        Charge charge;
        std::uint64_t lastFrame = 0;
        int framesInARow = 0;
        bool isOf(const SDL_Rect& region, int w, int h) const {
            return width == w && height == h && src.x == region.x && src.y == region.y && src.w == region.w &&
                   src.h == region.h;
        }
    };
    std::vector<Part> parts;
    // Where its rows are clear or solid, for blending it onto the window; made from the handle
    // named, on the first blend.
    std::unique_ptr<AlphaRuns> runs;
    const SDL_Texture* runsOf = nullptr;

    const Part* partAt(const SDL_Rect& src, int width, int height) const {
        auto it = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.isOf(src, width, height); });
        return it == parts.end() ? nullptr : &*it;
    }
};

DrawListPainter::Copies& DrawListPainter::copiesOf(SdlTexture& texture) const {
    if (!texture.painterCache_) texture.painterCache_ = std::make_unique<Copies>();
    return static_cast<Copies&>(*texture.painterCache_);
}

const DrawListPainter::Copies* DrawListPainter::existingCopiesOf(const SdlTexture& texture) {
    return static_cast<const Copies*>(texture.painterCache_.get());
}

void DrawListPainter::forgetCopies(SdlTexture& texture) {
    if (!texture.painterCache_) return;
    Copies& copies = copiesOf(texture);
    copies.resized.reset();
    copies.parts.clear();
    copies.asked = {};
    copies.runs.reset();
}

SDL_BlendMode blendModeFor(BlendMode mode, bool opaqueImage, std::uint8_t alpha) {
    switch (mode) {
        case BlendMode::Normal: return opaqueImage && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::Screen:
            // The software renderer has no custom blend factors; adding is the near match
            // (screen is a + b − ab) for the light effects that use it.
            return SDL_BLENDMODE_ADD;
    }
    return SDL_BLENDMODE_BLEND;
}

DrawListPainter::DrawListPainter(SDL_Renderer* renderer, bool resizeCopies)
    : renderer_(renderer), resizeCopies_(resizeCopies) {
    vertices_.reserve(4 * 256);
    indices_.reserve(6 * 256);
}

void DrawListPainter::releaseScratch() {
    scratch_ = {};
    readScratch_ = {};
    turnedScratch_ = {};
}

DrawListPainter::~DrawListPainter() {
    if (irisMask_) SDL_DestroyTexture(irisMask_);
}

void DrawListPainter::begin(const DrawList& list, const ExactFit& fit) {
    ++frame_;
    if (frame_ % kScratchSettleFrames == 0) {
        scratch_.settle();
        readScratch_.settle();
        turnedScratch_.settle();
    }
    fit_ = fit;
    list_ = &list;
    reaches_.clear();
    for (const DrawCommand& c : list.commands()) reaches_.push_back(outputBoxOf(c, fit_));
    stats_ = {};
    clip_.reset();
    output_ = nullptr;
    if (ownBlending_ && resizeCopies_ && sdlBlendsLikeThis()) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        if (surface && !SDL_MUSTLOCK(surface) && surface->w == width && surface->h == height &&
            (surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_RGB888))
            output_ = surface;
    }
}

SDL_Surface* DrawListPainter::ownOutput() const {
    return output_ && !SDL_GetRenderTarget(renderer_) ? output_ : nullptr;
}

namespace {

std::uint32_t* pixelRow(void* pixels, int pitch, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pitch);
}

Uint32 formatOf(SDL_Texture* handle) {
    Uint32 format = 0;
    SDL_QueryTexture(handle, &format, nullptr, nullptr, nullptr);
    return format;
}

}   // namespace

bool DrawListPainter::drawnPart(const SDL_Surface& out, const SDL_Rect& place, SDL_Rect& drawn) const {
    SDL_Rect bounds{0, 0, out.w, out.h};
    if (clip_ && !SDL_IntersectRect(&bounds, &*clip_, &bounds)) return false;
    return SDL_IntersectRect(&place, &bounds, &drawn);
}

std::optional<std::uint32_t> DrawListPainter::ownTint(Color4B color, SDL_BlendMode blend) const {
    const SDL_Surface* out = ownOutput();
    if (!out || blend != SDL_BLENDMODE_BLEND) return std::nullopt;
    if (color == Color4B{}) return kUntinted;
    // SDL blends a tinted copy over a window without alpha its own way, which the painter
    // matches in every colour (it leaves the window's unused alpha byte alone where a pixel is
    // clear, which SDL clears).
    if (out->format->format != SDL_PIXELFORMAT_RGB888 || !sdlBlendsTintedLikeThis()) return std::nullopt;
    return std::uint32_t{color.a} << 24 | std::uint32_t{color.r} << 16 | std::uint32_t{color.g} << 8 | color.b;
}

bool DrawListPainter::blendScaledOntoOutput(SdlTexture& from, const SDL_Rect* src, const SDL_Rect& place,
                                            std::uint32_t tint) {
    SDL_Surface* out = ownOutput();
    if (!out || !from.readable() || formatOf(from.handle()) != SDL_PIXELFORMAT_ARGB8888) return false;
    const SDL_Rect whole{0, 0, from.pixelWidth(), from.pixelHeight()};
    SDL_Rect region = whole, drawn{};
    if (src && !SDL_IntersectRect(src, &whole, &region)) return true;
    if (place.w <= 0 || place.h <= 0 || region.w >= (1 << 16) || region.h >= (1 << 16)) return false;
    if (!drawnPart(*out, place, drawn)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_RenderFlush(renderer_);
    if (SDL_LockTexture(from.handle(), nullptr, &pixels, &pitch) != 0) return false;
    // SDL's nearest-pixel stretch, in 16.16 fixed point from the middle of the first step: the
    // pixels the scratch would hold, taken as they are blended.
    const std::uint32_t stepX = (static_cast<std::uint32_t>(region.w) << 16) / static_cast<std::uint32_t>(place.w);
    const std::uint32_t stepY = (static_cast<std::uint32_t>(region.h) << 16) / static_cast<std::uint32_t>(place.h);
    constexpr int kRun = 64;
    std::uint32_t run[kRun];
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
        const std::uint32_t fromY = stepY / 2 + static_cast<std::uint32_t>(y - place.y) * stepY;
        const std::uint32_t* row = pixelRow(pixels, pitch, region.y + static_cast<int>(fromY >> 16)) + region.x;
        std::uint32_t* onto = pixelRow(out->pixels, out->pitch, y);
        for (int x = drawn.x; x < drawn.x + drawn.w; x += kRun) {
            const int n = std::min(kRun, drawn.x + drawn.w - x);
            std::uint32_t fromX = stepX / 2 + static_cast<std::uint32_t>(x - place.x) * stepX;
            for (int i = 0; i < n; ++i, fromX += stepX) run[i] = row[fromX >> 16];
            blendPixels(onto + x, run, n, tint);
        }
    }
    SDL_UnlockTexture(from.handle());
    ++stats_.ownBlends;
    return true;
}

bool DrawListPainter::blendOntoOutput(SdlTexture& from, const SDL_Rect* src, const SDL_Rect& at, std::uint32_t tint) {
    SDL_Surface* out = ownOutput();
    if (!out || !from.readable() || formatOf(from.handle()) != SDL_PIXELFORMAT_ARGB8888) return false;
    const SDL_Rect whole{0, 0, from.pixelWidth(), from.pixelHeight()};
    const SDL_Rect region = src ? *src : whole;
    // SDL narrows a region reaching past the picture and then scales it: left to SDL.
    if (region.x < 0 || region.y < 0 || region.x + region.w > whole.w || region.y + region.h > whole.h) return false;
    const SDL_Rect place{at.x, at.y, region.w, region.h};
    SDL_Rect drawn{};
    if (!drawnPart(*out, place, drawn)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_RenderFlush(renderer_);   // what SDL still holds of this frame lands first
    if (SDL_LockTexture(from.handle(), nullptr, &pixels, &pitch) != 0) return false;
    // A picture keeps its pixels, so where it is clear or solid is worked out once; the scratch's
    // change with every draw.
    const AlphaRuns* runs = &from != readScratch_.texture.get() ? &alphaRunsOf(from, pixels, pitch) : nullptr;
    for (int y = 0; y < drawn.h; ++y) {
        const int fromY = region.y + drawn.y - place.y + y, fromX = region.x + drawn.x - place.x;
        std::uint32_t* onto = pixelRow(out->pixels, out->pitch, drawn.y + y) + drawn.x;
        if (runs) runs->blendRow(pixelRow(pixels, pitch, fromY), fromY, fromX, drawn.w, onto, tint);
        else blendPixels(onto, pixelRow(pixels, pitch, fromY) + fromX, drawn.w, tint);
    }
    SDL_UnlockTexture(from.handle());
    ++stats_.ownBlends;
    return true;
}

const AlphaRuns& DrawListPainter::alphaRunsOf(SdlTexture& texture, const void* pixels, int pitch) const {
    Copies& copies = copiesOf(texture);
    if (!copies.runs || copies.runsOf != texture.handle()) {
        copies.runs = std::make_unique<AlphaRuns>(pixels, pitch, texture.pixelWidth(), texture.pixelHeight());
        copies.runsOf = texture.handle();
    }
    return *copies.runs;
}

bool DrawListPainter::readInto(SDL_Texture* target, SdlTexture& texture, const SDL_Rect* src, const SDL_Rect* into) {
    if (!texture.readable()) return false;
    int targetWidth = 0, targetHeight = 0;
    Uint32 targetFormat = 0;
    SDL_QueryTexture(target, &targetFormat, nullptr, &targetWidth, &targetHeight);
    // As SDL's copy: the region narrowed to the picture, then copied or scaled to the place.
    const SDL_Rect whole{0, 0, texture.pixelWidth(), texture.pixelHeight()};
    SDL_Rect region = whole;
    if (src && !SDL_IntersectRect(src, &whole, &region)) return true;
    SDL_Rect place = into ? *into : SDL_Rect{0, 0, targetWidth, targetHeight};
    void *fromPixels = nullptr, *intoPixels = nullptr;
    int fromPitch = 0, intoPitch = 0;
    if (SDL_LockTexture(texture.handle(), nullptr, &fromPixels, &fromPitch) != 0) return false;
    if (SDL_LockTexture(target, nullptr, &intoPixels, &intoPitch) != 0) {
        SDL_UnlockTexture(texture.handle());
        return false;
    }
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(fromPixels, whole.w, whole.h, 32, fromPitch, formatOf(texture.handle()));
    SDL_Surface* onto =
        SDL_CreateRGBSurfaceWithFormatFrom(intoPixels, targetWidth, targetHeight, 32, intoPitch, targetFormat);
    bool done = false;
    if (from && onto && SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE) == 0) {
        done = (region.w == place.w && region.h == place.h ? SDL_BlitSurface(from, &region, onto, &place)
                                                           : SDL_BlitScaled(from, &region, onto, &place)) == 0;
    }
    if (from) SDL_FreeSurface(from);
    if (onto) SDL_FreeSurface(onto);
    SDL_UnlockTexture(target);
    SDL_UnlockTexture(texture.handle());
    return done;
}

void DrawListPainter::clearArea(const SDL_Rect* area, const DrawList& list) {
    // A full-window opaque background repaints every pixel: clearing first would be wasted work.
    const auto& commands = list.commands();
    if (!commands.empty() && coversOutput(commands.front())) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (!area) {
        SDL_RenderClear(renderer_);
        return;
    }
    // A box is filled (SDL's clear ignores the clip), and only where an opaque background that
    // comes first leaves it uncovered (a scene squeezed between black bars).
    SDL_Rect covered{};
    if (commands.empty() || !opaqueCover(commands.front(), covered) || !SDL_IntersectRect(area, &covered, &covered)) {
        SDL_RenderFillRect(renderer_, area);
        return;
    }
    const SDL_Rect around[4] = {
        {area->x, area->y, area->w, covered.y - area->y},                                           // above
        {area->x, covered.y + covered.h, area->w, area->y + area->h - covered.y - covered.h},       // below
        {area->x, covered.y, covered.x - area->x, covered.h},                                       // left
        {covered.x + covered.w, covered.y, area->x + area->w - covered.x - covered.w, covered.h},   // right
    };
    for (const SDL_Rect& r : around) {
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
    }
}

bool DrawListPainter::opaqueCover(const DrawCommand& c, SDL_Rect& covered) const {
    const auto* texture = dynamic_cast<const SdlTexture*>(c.texture);
    if (c.kind != DrawCommand::Kind::Quad || !texture || !texture->handle() || !texture->opaque || !c.axisAligned ||
        c.color.a != 255 || c.blend != BlendMode::Normal || !plainTextureMapping(c)) {
        return false;
    }
    const Vec2 topLeft = fit_.toSurface(c.corners[3].pos);
    const Vec2 bottomRight = fit_.toSurface(c.corners[1].pos);
    if (!(topLeft.x < bottomRight.x && topLeft.y < bottomRight.y)) return false;
    // However the copy rounds its edges (truncated when scaled, rounded when unscaled), it covers
    // these pixels.
    const float limit = 1 << 24;
    const float x0 = std::clamp(std::floor(topLeft.x) + 2, -limit, limit),
                x1 = std::clamp(std::floor(bottomRight.x) - 2, -limit, limit);
    const float y0 = std::clamp(std::floor(topLeft.y) + 2, -limit, limit),
                y1 = std::clamp(std::floor(bottomRight.y) - 2, -limit, limit);
    if (!(x0 < x1 && y0 < y1)) return false;
    covered =
        SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    return true;
}

// A letterboxed view draws nothing on its bars: what reaches past the design window is clipped.
std::optional<SDL_Rect> DrawListPainter::viewClip() const {
    if (!fit_.letterboxed()) return std::nullopt;
    return SDL_Rect{static_cast<int>(fit_.viewOrigin.x), static_cast<int>(fit_.viewOrigin.y),
                    static_cast<int>(fit_.viewWidth()), static_cast<int>(fit_.viewHeight())};
}

std::optional<PixelBox> DrawListPainter::irisOpening(const DrawList& list) const {
    const auto& commands = list.commands();
    if (commands.empty() || commands.back().kind != DrawCommand::Kind::Iris) return std::nullopt;
    const DrawCommand& c = commands.back();
    if (!std::isfinite(c.radius) || !std::isfinite(c.center.x) || !std::isfinite(c.center.y)) return std::nullopt;
    if (c.radius <= 0) return PixelBox{};
    // The circle's square on the output, as drawIris paints black around it.
    const Vec2 centre = fit_.toSurface(c.center);
    const float rx = c.radius * fit_.scaleX(), ry = c.radius * fit_.scaleY();
    const float limit = 1 << 24;
    auto at = [&](float v) { return static_cast<int>(std::clamp(v, -limit, limit)); };
    return PixelBox{at(std::floor(centre.x - rx)), at(std::floor(centre.y - ry)), at(std::ceil(centre.x + rx)),
                    at(std::ceil(centre.y + ry))};
}

void DrawListPainter::drawCommands(const DrawList& list, const PixelBox* box, std::size_t first) {
    // What lies wholly outside the round fade's opening is painted black over: it is not drawn
    // (nor a picture's pixels loaded for it) while the fade closes or opens.
    const std::optional<PixelBox> opening = irisOpening(list);
    const auto& commands = list.commands();
    for (std::size_t i = first; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if ((box || opening) && c.kind != DrawCommand::Kind::Iris) {
            const PixelBox& reach = reaches_[i];
            if ((box && !reach.overlaps(*box)) || (opening && !reach.overlaps(*opening))) continue;
        }
        drawCommand(c);
    }
    flushBatch();
}

void DrawListPainter::paint(const DrawList& list, const ExactFit& fit) {
    begin(list, fit);
    stats_.area = static_cast<long long>(fit.surfaceWidth) * static_cast<long long>(fit.surfaceHeight);
    clearArea(nullptr, list);
    clip_ = viewClip();
    if (clip_) SDL_RenderSetClipRect(renderer_, &*clip_);
    drawCommands(list, nullptr);
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void DrawListPainter::paintBoxes(const DrawList& list, const ExactFit& fit, const std::vector<PixelBox>& boxes) {
    begin(list, fit);
    for (const PixelBox& box : boxes) {
        if (box.empty()) continue;
        stats_.area += box.area();
        const SDL_Rect area{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        clip_ = area;
        SDL_RenderSetClipRect(renderer_, &area);
        // Layers of scenery hidden in the box by a solid one in front are neither cleared nor drawn.
        const std::size_t first = ownOutput() && !fit_.letterboxed() ? firstShownIn(list, box) : 0;
        if (first == 0) clearArea(&area, list);
        if (const std::optional<SDL_Rect> view = viewClip()) {
            SDL_Rect inView{};
            if (!SDL_IntersectRect(&area, &*view, &inView)) continue;   // all bar: cleared, nothing to draw
            clip_ = inView;
            SDL_RenderSetClipRect(renderer_, &inView);
        }
        drawCommands(list, &box, first);
        stats_.hidden += static_cast<int>(first);
        ++stats_.boxes;
    }
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

std::size_t DrawListPainter::firstShownIn(const DrawList& list, const PixelBox& box) {
    const auto& commands = list.commands();
    for (std::size_t i = commands.size(); i-- > 1;) {
        const PixelBox& reach = reaches_[i];
        const bool holdsBox = reach.x0 <= box.x0 && reach.y0 <= box.y0 && reach.x1 >= box.x1 && reach.y1 >= box.y1;
        if (holdsBox && paintsOver(commands[i], box)) return i;
    }
    return 0;
}

bool DrawListPainter::paintsOver(const DrawCommand& c, const PixelBox& box) {
    auto* texture = dynamic_cast<SdlTexture*>(const_cast<Texture*>(c.texture));
    if (c.kind != DrawCommand::Kind::Quad || !texture || !texture->handle() || !(c.color == Color4B{}) ||
        c.blend != BlendMode::Normal || wayOf(c, fit_) != Way::UprightCopy)
        return false;
    if (texture->opaque) {
        SDL_Rect covered{};
        return opaqueCover(c, covered) && covered.x <= box.x0 && covered.y <= box.y0 &&
               covered.x + covered.w >= box.x1 && covered.y + covered.h >= box.y1;
    }
    // A picture with transparency copied unscaled, from itself or a copy (not the scratch, whose
    // pixels are made as it is drawn), solid in every row of the box.
    const std::optional<UnscaledPlace> place = unscaledPlaceOf(c, *texture, fit_);
    if (!place || place->from == &scratch_) return false;
    auto& from = *const_cast<SdlTexture*>(static_cast<const SdlTexture*>(place->from));
    if (!from.readable() || from.opaque || formatOf(from.handle()) != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_Rect region{0, 0, from.pixelWidth(), from.pixelHeight()};
    if (&from == texture) {
        bool wholeImage = false;
        const SDL_Rect src = sourceRect(c, *texture, wholeImage);
        if (!wholeImage) region = src;
    }
    if (box.x0 < place->x || box.y0 < place->y || box.x1 > place->x + region.w || box.y1 > place->y + region.h)
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(from.handle(), nullptr, &pixels, &pitch) != 0) return false;
    const AlphaRuns& runs = alphaRunsOf(from, pixels, pitch);
    SDL_UnlockTexture(from.handle());
    const int x0 = region.x + box.x0 - place->x, x1 = region.x + box.x1 - place->x;
    for (int y = box.y0; y < box.y1; ++y) {
        if (!runs.solid(region.y + y - place->y, x0, x1)) return false;
    }
    return true;
}

bool DrawListPainter::coversOutput(const DrawCommand& c) const {
    if (c.kind != DrawCommand::Kind::Quad || !c.texture || !c.texture->opaque || !c.axisAligned || c.color.a != 255 ||
        c.blend != BlendMode::Normal || !plainTextureMapping(c)) {
        return false;
    }
    const Vec2 topLeft = fit_.toSurface(c.corners[3].pos);
    const Vec2 bottomRight = fit_.toSurface(c.corners[1].pos);
    return topLeft.x <= 0 && topLeft.y <= 0 && bottomRight.x >= fit_.surfaceWidth &&
           bottomRight.y >= fit_.surfaceHeight;
}

DrawListPainter::Way DrawListPainter::wayOf(const DrawCommand& c, const ExactFit& fit) const {
    if (c.kind == DrawCommand::Kind::Iris) return Way::Iris;
    if (c.color.a == 0) return Way::Skip;
    const auto* texture = dynamic_cast<const SdlTexture*>(c.texture);
    if (c.texture && !texture) return Way::Skip;
    if (c.kind == DrawCommand::Kind::Triangles) return Way::Mesh;
    const Vec2 topLeft = fit.toSurface(c.corners[3].pos), bottomRight = fit.toSurface(c.corners[1].pos);
    // Mirrored upright quads are drawn as flipped turned copies.
    const bool upright = c.axisAligned && bottomRight.x > topLeft.x && bottomRight.y > topLeft.y;
    if (!texture || !plainTextureMapping(c)) return upright && !texture ? Way::Fill : Way::Triangles;
    if (upright) return Way::UprightCopy;
    if (plain_) return Way::Triangles;
    SDL_FPoint points[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = fit.toSurface(c.corners[i].pos);
        points[i] = {p.x, p.y};
    }
    if (resizeCopies_ && sampleable(c, *texture, points)) return Way::Sampled;
    const std::optional<TurnedRect> turned = turnedRectOf(points);
    return turned && turned->dst.w * turned->dst.h >= kSmallestTurnedCopy ? Way::TurnedCopy : Way::Triangles;
}

HowDrawn DrawListPainter::howDrawnOf(const DrawCommand& c, const ExactFit& fit) const {
    HowDrawn how;
    switch (wayOf(c, fit)) {
        case Way::TurnedCopy: how.whole = WholeDraw::TurnedCopy; break;
        case Way::UprightCopy:
            how.unscaled = unscaledPlaceOf(c, static_cast<const SdlTexture&>(*c.texture), fit);
            if (!how.unscaled) how.whole = WholeDraw::ScaledCopy;
            break;
        default: break;
    }
    return how;
}

std::optional<UnscaledPlace> DrawListPainter::unscaledPlaceOf(const DrawCommand& c, const SdlTexture& texture,
                                                              const ExactFit& fit) const {
    const Vec2 topLeft = fit.toSurface(c.corners[3].pos), bottomRight = fit.toSurface(c.corners[1].pos);
    const float width = bottomRight.x - topLeft.x, height = bottomRight.y - topLeft.y;
    const float limit = 1 << 24;
    const int x = static_cast<int>(std::lround(std::clamp(topLeft.x, -limit, limit)));
    const int y = static_cast<int>(std::lround(std::clamp(topLeft.y, -limit, limit)));
    bool wholeImage = false;
    const SDL_Rect src = sourceRect(c, texture, wholeImage);
    const float fromW = wholeImage ? static_cast<float>(texture.pixelWidth()) : static_cast<float>(src.w);
    const float fromH = wholeImage ? static_cast<float>(texture.pixelHeight()) : static_cast<float>(src.h);
    if (std::abs(width - fromW) < 0.5f && std::abs(height - fromH) < 0.5f)
        return UnscaledPlace{&texture, x, y, src.w, src.h};
    // A picture that holds a smaller copy and is drawn larger gets its own pixels back first.
    if (texture.reduced() && (width > fromW + 0.5f || height > fromH + 0.5f)) return std::nullopt;
    if (!resizeCopies_ || plain_ || fromW <= 0 || fromH <= 0) return std::nullopt;
    if (const Copies* copies = existingCopiesOf(texture)) {
        if (wholeImage && copies->resized && near(copies->resizedScaleX, width / fromW) &&
            near(copies->resizedScaleY, height / fromH)) {
            return UnscaledPlace{copies->resized.get(), x, y, copies->resized->pixelWidth(),
                                 copies->resized->pixelHeight()};
        }
        const int w = static_cast<int>(std::lround(width)), h = static_cast<int>(std::lround(height));
        if (!wholeImage || smallPicture(w, h)) {
            const Copies::Part* part = copies->partAt(regionOf(texture, src, wholeImage), w, h);
            if (part && part->copy)
                return UnscaledPlace{part->copy.get(), x, y, part->copy->pixelWidth(), part->copy->pixelHeight()};
        }
    }
    if (scalesIntoScratch(blendModeFor(c.blend, texture.opaque, c.color.a), width, height)) {
        return UnscaledPlace{&scratch_, x, y, static_cast<int>(std::lround(width)),
                             static_cast<int>(std::lround(height))};
    }
    return std::nullopt;
}

bool DrawListPainter::scalesIntoScratch(SDL_BlendMode blend, float width, float height) const {
    const long long w = std::lround(width), h = std::lround(height);
    return blend != SDL_BLENDMODE_NONE && resizeCopies_ && !plain_ && w > 0 && h > 0 && w * h <= kLargestScratchPixels;
}

void DrawListPainter::drawCommand(const DrawCommand& c) {
    SdlTexture* texture = nullptr;
    if (c.texture) {
        texture = dynamic_cast<SdlTexture*>(const_cast<Texture*>(c.texture));
        if (!texture) {
            if (!loggedForeignTexture_) {
                logLine("engine", "a quad's texture was not made by the window's renderer; skipped");
                loggedForeignTexture_ = true;
            }
            return;
        }
        if (c.color.a != 0 && !texture->handle() && !(restorer_ && restorer_(*texture))) return;
    }
    switch (wayOf(c, fit_)) {
        case Way::Skip: return;
        case Way::Iris:
            flushBatch();
            drawIris(c);
            return;
        case Way::Fill:
            if (!drawPlainCopy(c, nullptr)) addToBatch(c, nullptr);
            return;
        case Way::UprightCopy:
            if (!drawPlainCopy(c, texture)) addToBatch(c, texture);
            return;
        case Way::Sampled:
        case Way::TurnedCopy:
            if (!drawTurnedCopy(c, *texture, true)) addToBatch(c, texture);
            return;
        case Way::Triangles: addToBatch(c, texture); return;
        case Way::Mesh: addTrianglesToBatch(c, texture); return;
    }
}

SDL_Rect DrawListPainter::sourceRect(const DrawCommand& c, const SdlTexture& texture, bool& wholeImage) const {
    const Vertex& bl = c.corners[0];
    const Vertex& tr = c.corners[2];
    wholeImage = bl.u == 0 && bl.v == 1 && tr.u == 1 && tr.v == 0;
    const float w = static_cast<float>(texture.pixelWidth());
    const float h = static_cast<float>(texture.pixelHeight());
    SDL_Rect src;
    src.x = static_cast<int>(std::lround(bl.u * w));
    src.y = static_cast<int>(std::lround(tr.v * h));
    src.w = static_cast<int>(std::lround(tr.u * w)) - src.x;
    src.h = static_cast<int>(std::lround(bl.v * h)) - src.y;
    return src;
}

SdlTexture* DrawListPainter::copySource(const DrawCommand& c, SdlTexture& texture, float width, float height,
                                        SDL_Rect& src, bool& wholeImage, bool& unscaled) {
    src = sourceRect(c, texture, wholeImage);
    float fromW = wholeImage ? static_cast<float>(texture.pixelWidth()) : static_cast<float>(src.w);
    float fromH = wholeImage ? static_cast<float>(texture.pixelHeight()) : static_cast<float>(src.h);
    if (texture.reduced() && (width > fromW + 0.5f || height > fromH + 0.5f) && restorer_ && restorer_(texture)) {
        // A picture that keeps only a smaller copy is drawn larger: its own pixels come back from
        // its file (and stay), so nothing is enlarged from the smaller copy.
        copiesOf(texture).keepOriginal = true;
        copiesOf(texture).runs.reset();
        src = sourceRect(c, texture, wholeImage);
        fromW = wholeImage ? static_cast<float>(texture.pixelWidth()) : static_cast<float>(src.w);
        fromH = wholeImage ? static_cast<float>(texture.pixelHeight()) : static_cast<float>(src.h);
    }
    unscaled = std::abs(width - fromW) < 0.5f && std::abs(height - fromH) < 0.5f;
    if (unscaled || !resizeCopies_ || plain_ || fromW <= 0 || fromH <= 0) return &texture;
    // A whole picture has one copy at the scale it keeps being drawn at; a small one drawn at
    // several sizes at once (a shower of bubbles) also gets copies at each, as regions do.
    SdlTexture* copy = wholeImage ? scaledCopy(texture, width / fromW, height / fromH) : nullptr;
    const int w = static_cast<int>(std::lround(width)), h = static_cast<int>(std::lround(height));
    if (!copy && (!wholeImage || smallPicture(w, h)))
        copy = partCopy(texture, regionOf(texture, src, wholeImage), w, h);
    if (!copy) return &texture;
    src = SDL_Rect{0, 0, copy->pixelWidth(), copy->pixelHeight()};
    wholeImage = true;
    unscaled = true;
    ++stats_.resizedCopies;
    return copy;
}

bool DrawListPainter::drawTurnedCopy(const DrawCommand& c, SdlTexture& texture, bool sampled) {
    SDL_FPoint points[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = fit_.toSurface(c.corners[i].pos);
        points[i] = {p.x, p.y};
    }
    const Bounds b = boundsOf(points);
    if (b.minX >= fit_.surfaceWidth || b.minY >= fit_.surfaceHeight || b.maxX <= 0 || b.maxY <= 0) {
        ++stats_.culled;
        return true;
    }
    if (sampled && drawSampled(c, texture, points)) return true;
    std::optional<TurnedRect> turned = turnedRectOf(points);
    if (!turned || turned->dst.w * turned->dst.h < kSmallestTurnedCopy) return false;
    SDL_Rect src;
    bool wholeImage = false, unscaled = false;
    SdlTexture* from = copySource(c, texture, turned->dst.w, turned->dst.h, src, wholeImage, unscaled);
    if (src.w <= 0 || src.h <= 0) return false;
    if (unscaled) {
        // Exactly the source's size, so SDL turns the pixels without scaling them first.
        const float cx = turned->dst.x + turned->dst.w / 2, cy = turned->dst.y + turned->dst.h / 2;
        turned->dst =
            SDL_FRect{cx - src.w / 2.0f, cy - src.h / 2.0f, static_cast<float>(src.w), static_cast<float>(src.h)};
    }
    flushBatch();
    from->setState(c.color, blendModeFor(c.blend, from->opaque, c.color.a));
    SDL_RenderCopyExF(renderer_, from->handle(), wholeImage ? nullptr : &src, &turned->dst, turned->degrees, nullptr,
                      turned->flip);
    ++stats_.turnedCopies;
    return true;
}

bool DrawListPainter::sampleable(const DrawCommand& c, const SdlTexture& texture, const SDL_FPoint (&points)[4]) const {
    if (!texture.readable() || texture.reduced() || c.blend == BlendMode::Multiply) return false;
    bool wholeImage = false;
    const SDL_Rect src = sourceRect(c, texture, wholeImage);
    if (src.x < 0 || src.y < 0 || src.x + src.w > texture.pixelWidth() || src.y + src.h > texture.pixelHeight())
        return false;
    if (!quadSamplingOf(points, src)) return false;
    const float size = std::abs((points[1].x - points[0].x) * (points[3].y - points[0].y) -
                                (points[1].y - points[0].y) * (points[3].x - points[0].x));
    return size >= kSmallestTurnedCopy;
}

bool DrawListPainter::drawSampled(const DrawCommand& c, SdlTexture& texture, const SDL_FPoint (&points)[4]) {
    if (!resizeCopies_ || plain_ || !sampleable(c, texture, points)) return false;
    bool wholeImage = false;
    const SDL_Rect src = sourceRect(c, texture, wholeImage);
    const std::optional<QuadSampling> quad = quadSamplingOf(points, src);
    // Only the pixels inside the output (and the box being drawn) are sampled.
    SDL_Rect box{0, 0, static_cast<int>(std::ceil(fit_.surfaceWidth)), static_cast<int>(std::ceil(fit_.surfaceHeight))};
    if (clip_) SDL_IntersectRect(&box, &*clip_, &box);
    if (!SDL_IntersectRect(&box, &quad->reach, &box)) {
        ++stats_.culled;
        return true;
    }
    flushBatch();
    SDL_Surface* out = ownOutput();
    const SDL_Rect outBounds{0, 0, out ? out->w : 0, out ? out->h : 0};
    const std::optional<std::uint32_t> tint = c.blend == BlendMode::Normal ? ownTint(c.color, SDL_BLENDMODE_BLEND)
                                                                           : std::nullopt;
    if (out && tint && SDL_IntersectRect(&box, &outBounds, &box)) {
        // Sampled and blended straight onto the window: the pixels the scratch would have given.
        void* pixels = nullptr;
        int pitch = 0;
        SDL_RenderFlush(renderer_);
        if (SDL_LockTexture(texture.handle(), nullptr, &pixels, &pitch) == 0) {
            // What lies outside the picture's visible part is clear, and leaves the window as it is.
            QuadSampling visible = *quad;
            if (!texture.opaque && formatOf(texture.handle()) == SDL_PIXELFORMAT_ARGB8888) {
                const AlphaRuns::Box seen = alphaRunsOf(texture, pixels, pitch).visible();
                const SDL_Rect shown{seen.x, seen.y, seen.w, seen.h};
                if (!SDL_IntersectRect(&quad->region, &shown, &visible.region)) visible.region = SDL_Rect{};
            }
            if (visible.region.w > 0 && visible.region.h > 0)
                blendQuad(visible, pixels, pitch, texture.opaque, box, pixelRow(out->pixels, out->pitch, box.y) + box.x,
                          out->pitch, *tint);
            SDL_UnlockTexture(texture.handle());
            ++stats_.turnedCopies;
            ++stats_.ownBlends;
            return true;
        }
    }
    SdlTexture* scratch =
        turnedScratch_.atLeast(renderer_, SDL_TEXTUREACCESS_STREAMING, box.w, box.h, texture.rendererAlive());
    if (!scratch) return false;
    void* from = nullptr;
    void* into = nullptr;
    int fromPitch = 0, intoPitch = 0;
    const SDL_Rect area{0, 0, box.w, box.h};
    if (SDL_LockTexture(texture.handle(), nullptr, &from, &fromPitch) != 0) return false;
    if (SDL_LockTexture(scratch->handle(), &area, &into, &intoPitch) != 0) {
        SDL_UnlockTexture(texture.handle());
        return false;
    }
    sampleQuad(*quad, from, fromPitch, texture.opaque, box, into, intoPitch);
    SDL_UnlockTexture(scratch->handle());
    SDL_UnlockTexture(texture.handle());
    // Outside the quad the sampled pixels are clear, so even an opaque picture is blended.
    const SDL_BlendMode blend = blendModeFor(c.blend, texture.opaque, c.color.a);
    scratch->setState(c.color, blend == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : blend);
    SDL_RenderCopy(renderer_, scratch->handle(), &area, &box);
    ++stats_.turnedCopies;
    return true;
}

bool DrawListPainter::drawPlainCopy(const DrawCommand& c, SdlTexture* texture) {
    const Vec2 topLeft = fit_.toSurface(c.corners[3].pos);
    const Vec2 bottomRight = fit_.toSurface(c.corners[1].pos);
    const SDL_FRect dst{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    if (dst.w <= 0 || dst.h <= 0) return false;   // mirrored: a flipped copy draws it
    if (dst.x >= fit_.surfaceWidth || dst.y >= fit_.surfaceHeight || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) {
        ++stats_.culled;
        return true;
    }
    flushBatch();
    if (!texture) {
        fillRect(dst, c.color, blendModeFor(c.blend, true, c.color.a));
        return true;
    }
    SDL_Rect src;
    bool wholeImage = false, unscaled = false;
    SdlTexture* from = copySource(c, *texture, dst.w, dst.h, src, wholeImage, unscaled);
    const SDL_BlendMode blend = blendModeFor(c.blend, from->opaque, c.color.a);
    const std::optional<std::uint32_t> tint = ownTint(c.color, blend);
    if (from == texture && !unscaled && scalesIntoScratch(blend, dst.w, dst.h)) {
        // Scaled and blended in one pass where the painter may, through the scratch otherwise.
        const SDL_Rect place{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                             static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
        if (tint && blendScaledOntoOutput(*texture, wholeImage ? nullptr : &src, place, *tint)) {
            ++stats_.plainCopies;
            return true;
        }
        if (SdlTexture* scaled = scaledIntoScratch(*texture, wholeImage ? nullptr : &src, dst)) {
            from = scaled;
            src = SDL_Rect{0, 0, static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
            wholeImage = false;
            unscaled = true;
        }
    }
    from->setState(c.color, blend);
    if (from != texture || unscaled) {
        // Whole pixels, the size of the source: SDL copies them without scaling.
        const SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), src.w, src.h};
        if (!tint || !blendOntoOutput(*from, wholeImage ? nullptr : &src, at, *tint))
            SDL_RenderCopy(renderer_, from->handle(), wholeImage ? nullptr : &src, &at);
    } else {
        SDL_RenderCopyF(renderer_, from->handle(), wholeImage ? nullptr : &src, &dst);
    }
    ++stats_.plainCopies;
    return true;
}

SdlTexture* DrawListPainter::scaledIntoScratch(SdlTexture& texture, const SDL_Rect* src, const SDL_FRect& dst) {
    const int width = static_cast<int>(std::lround(dst.w)), height = static_cast<int>(std::lround(dst.h));
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kLargestScratchPixels) return nullptr;
    const SDL_Rect into{0, 0, width, height};
    if (ownBlending_ && texture.readable()) {
        SdlTexture* scratch =
            readScratch_.atLeast(renderer_, SDL_TEXTUREACCESS_STREAMING, width, height, texture.rendererAlive());
        if (scratch && readInto(scratch->handle(), texture, src, &into)) return scratch;
    }
    SdlTexture* scratch = scratch_.atLeast(renderer_, SDL_TEXTUREACCESS_TARGET, width, height, texture.rendererAlive());
    if (!scratch) return nullptr;
    copyInto(scratch->handle(), texture, src, &into);
    return scratch;
}

SdlTexture* DrawListPainter::Scratch::atLeast(SDL_Renderer* renderer, int access, int width, int height,
                                              const std::weak_ptr<void>& alive) {
    neededWidth = std::max(neededWidth, width);
    neededHeight = std::max(neededHeight, height);
    if (!texture || texture->pixelWidth() < width || texture->pixelHeight() < height) {
        const int w = std::max(width, texture ? texture->pixelWidth() : 0);
        const int h = std::max(height, texture ? texture->pixelHeight() : 0);
        texture.reset();
        SDL_Texture* handle = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, w, h);
        if (!handle) return nullptr;
        texture = std::make_unique<SdlTexture>(handle, alive);
    }
    return texture.get();
}

void DrawListPainter::Scratch::settle() {
    // Made again at the size needed next time it is asked for.
    if (texture && (neededWidth < texture->pixelWidth() || neededHeight < texture->pixelHeight())) texture.reset();
    neededWidth = neededHeight = 0;
}

SdlTexture* DrawListPainter::scaledCopy(SdlTexture& texture, float scaleX, float scaleY) {
    Copies& copies = copiesOf(texture);
    if (copies.resized && near(copies.resizedScaleX, scaleX) && near(copies.resizedScaleY, scaleY)) {
        copies.resizedLastFrame = frame_;
        return copies.resized.get();
    }
    // The scale's count of frames in a row (a frame drawn in several boxes asks several times).
    Copies::Asked* entry = nullptr;
    for (Copies::Asked& a : copies.asked) {
        if (near(a.scaleX, scaleX) && near(a.scaleY, scaleY)) entry = &a;
    }
    if (!entry) {
        entry = &*std::min_element(copies.asked.begin(), copies.asked.end(),
                                   [](const auto& a, const auto& b) { return a.lastFrame < b.lastFrame; });
        *entry = Copies::Asked{scaleX, scaleY, 0, 0};
    }
    if (entry->lastFrame != frame_) entry->framesInARow = entry->lastFrame + 1 == frame_ ? entry->framesInARow + 1 : 1;
    entry->lastFrame = frame_;
    const int asksInARow = entry->framesInARow;
    const int width = static_cast<int>(std::lround(texture.pixelWidth() * scaleX));
    const int height = static_cast<int>(std::lround(texture.pixelHeight() * scaleY));
    // One copy a picture: while the one there is still in use, other scales are drawn scaled, and
    // a picture whose parts keep changing scale stops getting copies.
    const bool copyInUse = copies.resized && copies.resizedLastFrame + kAsksBeforeResizing >= frame_;
    if (asksInARow < kAsksBeforeResizing || copyInUse || copies.copiesMade >= kMostCopies || width <= 0 ||
        height <= 0 || static_cast<long long>(width) * height > kLargestResizedPixels) {
        return nullptr;
    }
    SDL_Texture* handle = makeCopy(texture, nullptr, width, height);
    if (!handle) return nullptr;
    ++copies.copiesMade;
    // A smaller copy of a picture that can be loaded again from its file takes its place; the
    // picture's own pixels come back if it is ever drawn larger.
    const bool shrinks = scaleX <= 1 + kSameScale && scaleY <= 1 + kSameScale;
    if (shrinks && !texture.reduced() && !copies.keepOriginal && !texture.source && texture.encoded.empty() &&
        !texture.file.empty()) {
        texture.replaceHandle(handle);
        copies.runs.reset();
        copies.resized.reset();
        copies.asked = {};
        return &texture;
    }
    copies.resized = std::make_unique<SdlTexture>(handle, texture.rendererAlive());
    copies.resized->opaque = texture.opaque;
    copies.resizedScaleX = scaleX;
    copies.resizedScaleY = scaleY;
    copies.resizedLastFrame = frame_;
    return copies.resized.get();
}

SDL_Texture* DrawListPainter::makeCopy(SdlTexture& texture, const SDL_Rect* src, int width, int height) {
    const Uint32 format = texture.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    // A picture the painter can read is copied by reading it, into a copy it can read in turn.
    if (ownBlending_ && texture.readable()) {
        if (SDL_Texture* handle = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height)) {
            if (readInto(handle, texture, src, nullptr)) return handle;
            SDL_DestroyTexture(handle);
        }
    }
    SDL_Texture* handle = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (handle) copyInto(handle, texture, src, nullptr);
    return handle;
}

void DrawListPainter::copyInto(SDL_Texture* target, SdlTexture& texture, const SDL_Rect* src, const SDL_Rect* into) {
    // The pixels as they are (alpha included, no tint); the pending draws of this frame are
    // flushed first, so the order on the output does not change. Drawing then goes on where it
    // was (the window or another target), inside the box it was in.
    flushBatch();
    SDL_Texture* drawingOn = SDL_GetRenderTarget(renderer_);
    texture.setState(Color4B{}, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderCopy(renderer_, texture.handle(), src, into);
    SDL_SetRenderTarget(renderer_, drawingOn);
    SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
}

SdlTexture* DrawListPainter::partCopy(SdlTexture& texture, const SDL_Rect& src, int width, int height) {
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kLargestResizedPixels) return nullptr;
    auto& parts = copiesOf(texture).parts;
    auto it =
        std::find_if(parts.begin(), parts.end(), [&](const Copies::Part& p) { return p.isOf(src, width, height); });
    if (it == parts.end()) {
        // Parts not drawn for a while, then the one drawn longest ago, make room.
        std::erase_if(parts, [&](const Copies::Part& p) { return p.lastFrame + kIdlePartFrames < frame_; });
        if (parts.size() >= kMostParts) {
            parts.erase(std::min_element(parts.begin(), parts.end(),
                                         [](const auto& a, const auto& b) { return a.lastFrame < b.lastFrame; }));
        }
        Copies::Part part;
        part.src = src;
        part.width = width;
        part.height = height;
        parts.push_back(std::move(part));
        it = parts.end() - 1;
    }
    if (it->lastFrame != frame_) it->framesInARow = it->lastFrame + 1 == frame_ ? it->framesInARow + 1 : 1;
    it->lastFrame = frame_;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (!it->copy && it->framesInARow >= kAsksBeforeResizing && *partBytes_ + bytes <= kPartBudget) {
        if (SDL_Texture* handle = makeCopy(texture, &src, width, height)) {
            it->copy = std::make_unique<SdlTexture>(handle, texture.rendererAlive());
            it->copy->opaque = texture.opaque;
            it->charge = Charge(partBytes_, bytes);
        }
    }
    return it->copy.get();
}

void DrawListPainter::addToBatch(const DrawCommand& c, SdlTexture* texture) {
    SDL_FPoint points[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = fit_.toSurface(c.corners[i].pos);
        points[i] = {p.x, p.y};
    }
    const Bounds b = boundsOf(points);
    if (b.minX >= fit_.surfaceWidth || b.minY >= fit_.surfaceHeight || b.maxX <= 0 || b.maxY <= 0 ||
        b.maxX - b.minX <= 0 || b.maxY - b.minY <= 0) {
        ++stats_.culled;
        return;
    }
    joinBatch(texture, blendModeFor(c.blend, texture ? texture->opaque : true, c.color.a));
    const int base = static_cast<int>(vertices_.size());
    const SDL_Color color = sdlColor(c.color);
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back(SDL_Vertex{points[i], color, SDL_FPoint{c.corners[i].u, c.corners[i].v}});
    }
    for (int offset : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + offset);
}

void DrawListPainter::joinBatch(SdlTexture* texture, SDL_BlendMode blend) {
    if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flushBatch();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

SDL_BlendMode DrawListPainter::trianglesBlend(const DrawCommand& c, const SdlTexture* texture) {
    const SDL_BlendMode straight = blendModeFor(c.blend, texture ? texture->opaque : true, c.color.a);
    if (!c.premultipliedAlpha || !texture || (c.blend != BlendMode::Normal && c.blend != BlendMode::Additive)) {
        return straight;
    }
    const SDL_BlendFactor dst = c.blend == BlendMode::Normal ? SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA
                                                             : SDL_BLENDFACTOR_ONE;
    const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, dst, SDL_BLENDOPERATION_ADD,
                                                                   SDL_BLENDFACTOR_ONE, dst, SDL_BLENDOPERATION_ADD);
    if (!premultipliedBlends_) {
        // Asked once, on a scratch texture, so no picture's own state is disturbed.
        SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        premultipliedBlends_ = probe && SDL_SetTextureBlendMode(probe, premultiplied) == 0;
        if (probe) SDL_DestroyTexture(probe);
    }
    if (*premultipliedBlends_) return premultiplied;
    if (!loggedStraightPremultiplied_) {
        logLine("engine", "the renderer cannot blend premultiplied alpha; such meshes are blended as straight alpha");
        loggedStraightPremultiplied_ = true;
    }
    return straight;
}

void DrawListPainter::addTrianglesToBatch(const DrawCommand& c, SdlTexture* texture) {
    if (!list_) return;
    const std::span<const Vertex> vertices = list_->verticesOf(c);
    const std::span<const std::uint16_t> indices = list_->indicesOf(c);
    if (vertices.empty() || indices.empty()) return;
    SDL_FPoint box[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = fit_.toSurface(c.corners[i].pos);
        box[i] = {p.x, p.y};
    }
    const Bounds b = boundsOf(box);
    if (b.minX >= fit_.surfaceWidth || b.minY >= fit_.surfaceHeight || b.maxX <= 0 || b.maxY <= 0) {
        ++stats_.culled;
        return;
    }
    joinBatch(texture, trianglesBlend(c, texture));
    const int base = static_cast<int>(vertices_.size());
    const SDL_Color color = sdlColor(c.color);
    for (const Vertex& v : vertices) {
        const Vec2 p = fit_.toSurface(v.pos);
        vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{v.u, v.v}});
    }
    for (const std::uint16_t i : indices) indices_.push_back(base + i);
}

void DrawListPainter::flushBatch() {
    if (vertices_.empty()) return;
    SDL_Texture* handle = nullptr;
    if (batchTexture_) {
        // Per-vertex colours carry the tint; the texture's own modulation stays neutral.
        batchTexture_->setBlend(batchBlend_);
        handle = batchTexture_->handle();
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, batchBlend_);
    }
    SDL_RenderGeometry(renderer_, handle, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++stats_.geometryCalls;
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

void DrawListPainter::fillRect(const SDL_FRect& rect, Color4B color, SDL_BlendMode blend) {
    if (rect.w <= 0 || rect.h <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &rect);
    ++stats_.fills;
}

void DrawListPainter::drawIris(const DrawCommand& c) {
    constexpr Color4B black{0, 0, 0, 255};
    const float width = fit_.surfaceWidth;
    const float height = fit_.surfaceHeight;
    // A circle that cannot be placed (bad numbers from a transition) shows the scene uncovered.
    if (!std::isfinite(c.radius) || !std::isfinite(c.center.x) || !std::isfinite(c.center.y)) return;
    if (c.radius <= 0) {
        fillRect(SDL_FRect{0, 0, width, height}, black, SDL_BLENDMODE_NONE);
        return;
    }
    // Nothing to paint once the circle holds every corner of the window.
    const Size design = fit_.design;
    float farthest = 0;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{design.width, 0}, Vec2{0, design.height}, Vec2{design.width, design.height}}) {
        const float dx = corner.x - c.center.x, dy = corner.y - c.center.y;
        farthest = std::max(farthest, dx * dx + dy * dy);
    }
    if (c.radius * c.radius >= farthest) return;

    // The circle's square on the output (an ellipse when the fit stretches one axis more), on
    // whole pixels so the mask and the black around it meet without a seam.
    const Vec2 centre = fit_.toSurface(c.center);
    const float rx = c.radius * fit_.scaleX(), ry = c.radius * fit_.scaleY();
    const float left = std::floor(centre.x - rx), right = std::ceil(centre.x + rx);
    const float top = std::floor(centre.y - ry), bottom = std::ceil(centre.y + ry);
    fillRect(SDL_FRect{0, 0, width, top}, black, SDL_BLENDMODE_NONE);
    fillRect(SDL_FRect{0, bottom, width, height - bottom}, black, SDL_BLENDMODE_NONE);
    fillRect(SDL_FRect{0, top, left, bottom - top}, black, SDL_BLENDMODE_NONE);
    fillRect(SDL_FRect{right, top, width - right, bottom - top}, black, SDL_BLENDMODE_NONE);
    if (SDL_Texture* mask = irisMask()) {
        // Kept in floats: a far-off centre can put the square beyond the range of int.
        const SDL_FRect square{left, top, right - left, bottom - top};
        SDL_RenderCopyF(renderer_, mask, nullptr, &square);
        ++stats_.plainCopies;
    }
}

SDL_Texture* DrawListPainter::irisMask() {
    if (irisMask_ || irisMaskFailed_) return irisMask_;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kIrisMaskSize, kIrisMaskSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        irisMaskFailed_ = true;
        logLine("engine", std::string("cannot make the round-fade mask: ") + SDL_GetError());
        return nullptr;
    }
    // Black outside the inscribed circle, clear inside, with a one-pixel soft edge.
    const float r = kIrisMaskSize / 2.0f;
    for (int y = 0; y < kIrisMaskSize; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kIrisMaskSize; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            const float outside = std::clamp(std::sqrt(dx * dx + dy * dy) - (r - 1.0f), 0.0f, 1.0f);
            row[x] = static_cast<std::uint32_t>(std::lround(outside * 255.0f)) << 24;
        }
    }
    irisMask_ = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!irisMask_) {
        irisMaskFailed_ = true;
        logLine("engine", std::string("cannot make the round-fade mask: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(irisMask_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(irisMask_, SDL_ScaleModeLinear);
    return irisMask_;
}

}   // namespace eng::sdl
