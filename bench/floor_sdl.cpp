// The floor the desktop game is measured against: one frame's draw list, recorded from the game
// (tumbleroot --record-draw-list FILE), replayed through plain SDL calls at 60 frames a second on
// SDL's software renderer — no engine, no scene graph, no game. What the game costs above this
// program is what its engine and screens cost.
//
//   floor_sdl LIST [--seconds S] [--windowed WxH] [--print-first-frame] [--print-frames]
//
// The replay draws the way a careful hand-written SDL program would: unrotated images as plain
// copies (opaque ones without blending), each picture drawn at another size than its own scaled
// once into a copy of that size, which is then copied unscaled every frame; everything else as
// triangles, one SDL_RenderGeometry call per run of quads that share a texture; the round fade as
// black outside a circle.
//
// --print-frames writes a line `frame EPOCH_SECONDS BUSY_SECONDS` for every frame (when it began,
// how long drawing and showing it took), the same lines the game writes with
// TUMBLEROOT_PRINT_FRAMES=1; at the end a line `frames N missed M` says how many frames were drawn
// and how many of the 60 a second were not.
#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A quad's corner in design units with y growing upward, and its place in the picture as fractions
// of width and height, v growing downward.
struct Corner {
    float x, y, u, v;
};

// Corners run bottom left, bottom right, top right, top left, the order that draw() indexes them
// in. A texture of -1 means plain colour. When iris is set, only cx, cy and radius count.
struct Quad {
    int texture = -1;
    int blend = 0;
    bool axisAligned = false;
    SDL_Color color{255, 255, 255, 255};
    Corner corners[4];
    bool iris = false;
    float cx = 0, cy = 0, radius = 0;
};

// The texture stays null when the picture could not be loaded; draw() then leaves out the quads
// that use it.
struct Image {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    int w = 0, h = 0;
};

// A region of a picture at a drawn size: the key of its scaled copy.
struct ScaledKey {
    int image, x, y, w, h, width, height;
    // All seven fields take part: one left out would let two different regions or sizes share one
    // cached copy.
    bool operator<(const ScaledKey& o) const {
        return std::tie(image, x, y, w, h, width, height) < std::tie(o.image, o.x, o.y, o.w, o.h, o.width, o.height);
    }
};

// Monotonic seconds, unaffected by changes to the wall clock. The frame deadlines must come from
// this clock because the sleep in main waits on the same one.
double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr int kMostTextures = 65536;

// Reads the list line by line, choosing by the first word and passing over lines of other kinds.
// Without a drawlist line the design size keeps the caller's values. False means the file did not
// open or a texture line was malformed; quads already read stay in the output.
bool readList(const std::string& path, float& designW, float& designH,
              std::map<int, std::pair<std::string, bool>>& files, std::vector<Quad>& quads) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "drawlist") {
            int version = 0;
            words >> version >> designW >> designH;
        } else if (kind == "texture") {
            int index = 0, opaque = 0;
            words >> index >> opaque;
            // The index sizes the image table: a corrupt list must not make it negative or vast.
            if (!words || index < 0 || index > kMostTextures) return false;
            // The path lies between the first and the last quote, so it may hold spaces. With a
            // single quote both searches find the same place, which close <= open rejects.
            const auto open = line.find('"'), close = line.rfind('"');
            if (open == std::string::npos || close <= open) return false;
            files[index] = {line.substr(open + 1, close - open - 1), opaque != 0};
        } else if (kind == "quad") {
            Quad q;
            int aligned = 0, r = 0, g = 0, b = 0, a = 0;
            words >> q.texture >> q.blend >> aligned >> r >> g >> b >> a;
            q.axisAligned = aligned != 0;
            q.color =
                SDL_Color{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
            for (Corner& c : q.corners) words >> c.x >> c.y >> c.u >> c.v;
            quads.push_back(q);
        } else if (kind == "iris") {
            Quad q;
            q.iris = true;
            words >> q.cx >> q.cy >> q.radius;
            quads.push_back(q);
        }
    }
    return true;
}

// Copying without blending gives the same result as blending only if neither picture nor tint lets
// anything through: an opaque picture at alpha 255 gets NONE, the same picture at alpha 128 gets
// BLEND.
SDL_BlendMode blendFor(int blend, bool opaque, Uint8 alpha) {
    if (blend == 1 || blend == 3) return SDL_BLENDMODE_ADD;
    if (blend == 2) return SDL_BLENDMODE_MUL;
    return opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

class Replay {
public:
    // The image table is held by reference, so it must outlive the Replay.
    Replay(SDL_Renderer* r, float designW, float designH, std::vector<Image>& images)
        : r_(r), dw_(designW), dh_(designH), images_(images) {}

    // The output size is read anew for each frame and sets the scale: a 746 × 1024 design on a 373
    // × 512 output gives 0.5 both ways. The two scales are independent, so another shape of window
    // stretches the picture.
    void frame(const std::vector<Quad>& quads) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        sx_ = w / dw_;
        sy_ = h / dh_;
        ow_ = static_cast<float>(w);
        oh_ = static_cast<float>(h);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        for (const Quad& q : quads) draw(q);
        // The last run of triangles is still waiting in the batch and would be missing from the
        // screen without this.
        flush();
        SDL_RenderPresent(r_);
    }

private:
    // Turns design units into output pixels and flips y: in a design 1024 high, y = 1024 lands on
    // pixel row 0.
    SDL_FPoint px(float x, float y) const { return SDL_FPoint{x * sx_, (dh_ - y) * sy_}; }

    // Quads must appear in list order. Triangles are only collected here, so each path that draws
    // at once calls flush() first, to put the earlier ones underneath.
    void draw(const Quad& q) {
        if (q.iris) {
            flush();
            iris(q);
            return;
        }
        if (q.color.a == 0) return;
        // A null image has two meanings, told apart by the next test: with texture -1 it is a
        // plain colour to draw, with an index beyond the table the quad is skipped.
        Image* image = q.texture >= 0 && q.texture < static_cast<int>(images_.size()) ? &images_[q.texture] : nullptr;
        if (q.texture >= 0 && (!image || !image->texture)) return;
        const SDL_BlendMode blend = blendFor(q.blend, image ? image->opaque : true, q.color.a);
        const Corner& bl = q.corners[0];
        const Corner& tr = q.corners[2];
        const SDL_FPoint topLeft = px(q.corners[3].x, q.corners[3].y), bottomRight = px(q.corners[1].x, q.corners[1].y);
        // Equal u along both sides and equal v along the bottom show that the picture is not
        // turned within its upright quad, so a rectangle copy can draw it. Others go to the
        // triangles.
        if (q.axisAligned && bl.u == q.corners[3].u && q.corners[1].u == tr.u && bl.v == q.corners[1].v) {
            flush();
            const SDL_FRect dst{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
            if (!image) {
                SDL_SetRenderDrawBlendMode(r_, blend);
                SDL_SetRenderDrawColor(r_, q.color.r, q.color.g, q.color.b, q.color.a);
                SDL_RenderFillRectF(r_, &dst);
                return;
            }
            // The top edge has the smaller v. In a picture 64 pixels high, tr.v = 0.25 and bl.v =
            // 0.75 give a source y of 16 and a height of 32.
            const SDL_Rect src{static_cast<int>(std::lround(bl.u * image->w)),
                               static_cast<int>(std::lround(tr.v * image->h)),
                               static_cast<int>(std::lround((tr.u - bl.u) * image->w)),
                               static_cast<int>(std::lround((bl.v - tr.v) * image->h))};
            const int width = static_cast<int>(std::lround(dst.w)), height = static_cast<int>(std::lround(dst.h));
            SDL_Texture* from = image->texture;
            const SDL_Rect* part = &src;
            // If the size rounds to nothing or no copy can be made, the original stays selected
            // and SDL scales it during the copy.
            if ((width != src.w || height != src.h) && width > 0 && height > 0) {
                if (SDL_Texture* copy = scaledCopy(q.texture, *image, src, width, height)) {
                    from = copy;
                    part = nullptr;
                }
            }
            // These settings stay with a texture between draws, and scaledCopy() changes those of
            // the original, so they are set after it, for each quad.
            SDL_SetTextureBlendMode(from, blend);
            SDL_SetTextureColorMod(from, q.color.r, q.color.g, q.color.b);
            SDL_SetTextureAlphaMod(from, q.color.a);
            if (from != image->texture) {
                // The copy has its final size already; rounding its position to whole pixels keeps
                // it unscaled. An x of 10.6 becomes 11.
                const SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), width,
                                  height};
                SDL_RenderCopy(r_, from, nullptr, &at);
            } else {
                SDL_RenderCopyF(r_, from, part, &dst);
            }
            return;
        }
        SDL_Texture* t = image ? image->texture : nullptr;
        // A run ends when texture or blend mode changes. Differing colours can share a run, since
        // each vertex carries its own.
        if (!vertices_.empty() && (t != batchTexture_ || blend != batchBlend_)) flush();
        batchTexture_ = t;
        batchBlend_ = blend;
        const int base = static_cast<int>(vertices_.size());
        for (const Corner& c : q.corners) vertices_.push_back(SDL_Vertex{px(c.x, c.y), q.color, SDL_FPoint{c.u, c.v}});
        // Two triangles share the diagonal from corner 0 to corner 2. The second quad of a run has
        // base 4 and adds 4 5 6 and 4 6 7.
        for (int o : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + o);
    }

    // The region `src` of the picture scaled to width × height, made on first use and kept.
    SDL_Texture* scaledCopy(int index, const Image& image, const SDL_Rect& src, int width, int height) {
        const ScaledKey key{index, src.x, src.y, src.w, src.h, width, height};
        if (auto found = scaled_.find(key); found != scaled_.end()) return found->second;
        SDL_Texture* copy = SDL_CreateTexture(r_, image.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, width, height);
        if (copy) {
            // This runs in the middle of a frame, so the current target is remembered and put
            // back; otherwise the rest of the frame would land in the copy.
            SDL_Texture* drawingOn = SDL_GetRenderTarget(r_);
            // Pixels and their alpha go over unchanged, replacing the new texture's undefined
            // contents. Tint and blending are applied when the copy itself is drawn.
            SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(image.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(image.texture, 255);
            SDL_SetRenderTarget(r_, copy);
            SDL_RenderCopy(r_, image.texture, &src, nullptr);
            SDL_SetRenderTarget(r_, drawingOn);
        }
        // A failed creation is stored too, as null, so it is not tried again every frame.
        scaled_[key] = copy;
        return copy;
    }

    // Draws the collected triangles in one call and empties the batch; with nothing collected it
    // does nothing.
    void flush() {
        if (vertices_.empty()) return;
        if (batchTexture_) {
            SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
            // The vertices already carry the quad's colour, so tints left on the texture by an
            // earlier plain copy are set back to neutral.
            SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
            SDL_SetTextureAlphaMod(batchTexture_, 255);
        } else {
            SDL_SetRenderDrawBlendMode(r_, batchBlend_);
        }
        SDL_RenderGeometry(r_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        // clear() keeps the vectors' capacity, so later runs of no greater size need no new
        // memory.
        vertices_.clear();
        indices_.clear();
    }

    // Blackens everything outside the circle: four rectangles around its bounding box, then the
    // mask stretched over the box. A radius of zero or less blackens the whole output.
    void iris(const Quad& q) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        if (q.radius <= 0) {
            SDL_RenderFillRectF(r_, nullptr);
            return;
        }
        if (!mask_) makeMask();
        const SDL_FPoint c = px(q.cx, q.cy);
        const float rx = q.radius * sx_, ry = q.radius * sy_;
        // Rounding outward to whole pixels makes rectangles and mask meet without a gap: a circle
        // from 272.5 to 473.5 gets a box from 272 to 474.
        const float l = std::floor(c.x - rx), r = std::ceil(c.x + rx), t = std::floor(c.y - ry),
                    b = std::ceil(c.y + ry);
        // Above, below, left and right of the box. Where the circle reaches past the output's
        // edge, the size comes out zero or negative and the rectangle is skipped.
        const SDL_FRect rects[4] = {{0, 0, ow_, t}, {0, b, ow_, oh_ - b}, {0, t, l, b - t}, {r, t, ow_ - r, b - t}};
        for (const SDL_FRect& rect : rects) {
            if (rect.w > 0 && rect.h > 0) SDL_RenderFillRectF(r_, &rect);
        }
        const SDL_Rect square{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l),
                              static_cast<int>(b - t)};
        SDL_RenderCopy(r_, mask_, nullptr, &square);
    }

    // Opaque black outside the inscribed circle, transparent inside, made once and reused at each
    // radius. Distances are taken from pixel centres: the corner pixel is about 361 from the
    // middle, beyond 256, and so black.
    void makeMask() {
        const int n = 512;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < n; ++y) {
            // Rows are pitch bytes apart, which may be more than the pixels alone take up.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < n; ++x) {
                const float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
                row[x] = std::sqrt(dx * dx + dy * dy) > n / 2.0f ? 0xff000000u : 0u;
            }
        }
        mask_ = SDL_CreateTextureFromSurface(r_, s);
        SDL_SetTextureBlendMode(mask_, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
    }

    SDL_Renderer* r_;
    float dw_, dh_, sx_ = 1, sy_ = 1, ow_ = 0, oh_ = 0;
    std::vector<Image>& images_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // The texture and blend mode of the waiting run; they mean something only while vertices_ is
    // not empty.
    SDL_Texture* batchTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    SDL_Texture* mask_ = nullptr;
    std::map<ScaledKey, SDL_Texture*> scaled_;   // freed with the renderer
};

// Nanoseconds are cut to microseconds and padded to six digits: 5,000,000 ns must print as
// .005000, not .5000.
void printFrameLine(const timespec& began, double busy) {
    std::printf("frame %lld.%06ld %.6f\n", static_cast<long long>(began.tv_sec), began.tv_nsec / 1000, busy);
}

}   // namespace

// Returns 2 for a bad command line and 1 when the list cannot be read or SDL cannot start. An
// option lacking its value falls through to the unknown-option message.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: floor_sdl LIST [--seconds S] [--windowed WxH] [--print-first-frame] [--print-frames]\n");
        return 2;
    }
    const std::string listPath = argv[1];
    // Zero means no time limit: the replay runs until the window is closed.
    double seconds = 0;
    int width = 746, height = 1024;
    bool printFirst = false, printFrames = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--windowed" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1) return 2;
        } else if (arg == "--print-first-frame") {
            printFirst = true;
        } else if (arg == "--print-frames") {
            printFrames = true;
        } else {
            std::fprintf(stderr, "floor_sdl: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    float designW = 746, designH = 1024;
    std::map<int, std::pair<std::string, bool>> files;
    std::vector<Quad> quads;
    if (!readList(listPath, designW, designH, files, quads)) {
        std::fprintf(stderr, "floor_sdl: cannot read %s\n", listPath.c_str());
        return 1;
    }

    // The hints must be in place before the window and renderer are made, to keep drawing and
    // showing on the CPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "floor_sdl: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // The map is sorted, so its last key is the highest index. Indices 0 and 3 give a table of
    // four, with 1 and 2 left empty.
    std::vector<Image> images(files.empty() ? 0 : static_cast<std::size_t>(files.rbegin()->first + 1));
    for (const auto& [index, file] : files) {
        SDL_Surface* s = IMG_Load(file.first.c_str());
        if (!s) continue;
        Image& image = images[static_cast<std::size_t>(index)];
        // Opaque pictures get a format without alpha, matching the copies made of them.
        SDL_Surface* converted =
            SDL_ConvertSurfaceFormat(s, file.second ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!converted) continue;
        image.texture = SDL_CreateTextureFromSurface(renderer, converted);
        image.opaque = file.second;
        image.w = converted->w;
        image.h = converted->h;
        SDL_FreeSurface(converted);
    }

    Replay replay(renderer, designW, designH, images);
    const double interval = 1.0 / 60, start = now();
    double deadline = start;
    bool running = true, first = true;
    // missed counts whole intervals passed over between two frame starts: a gap of 50 ms is three
    // intervals, so two were missed, while 20 ms is under the 25 ms limit and counts as none.
    long long frames = 0, missed = 0;
    double lastBegan = 0;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
        }
        timespec began{};
        // The wall clock is only for the printed start time, comparable with other programs'
        // output; durations use now().
        clock_gettime(CLOCK_REALTIME, &began);
        const double frameStart = now();
        // A frame that begins more than half an interval late has let the ones in between go by.
        if (frames > 0 && frameStart - lastBegan > 1.5 * interval)
            missed += std::lround((frameStart - lastBegan) / interval) - 1;
        lastBegan = frameStart;
        replay.frame(quads);
        ++frames;
        if (printFrames) printFrameLine(began, now() - frameStart);
        if (first && printFirst) {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            std::printf("first-frame %lld.%06ld\n", static_cast<long long>(ts.tv_sec), ts.tv_nsec / 1000);
            // Flushed at once, so a program reading through a pipe learns of the first frame while
            // the replay is still running.
            std::fflush(stdout);
        }
        first = false;
        // Checked after drawing, so even a tiny time limit shows one frame.
        if (seconds > 0 && now() - start >= seconds) break;
        // The deadline moves by a fixed step rather than from the present moment, so small
        // oversleeps do not add up.
        deadline += interval;
        const double t = now();
        // More than one interval behind, the schedule restarts from now instead of rushing out
        // frames to catch up.
        if (deadline < t - interval) deadline = t;
        if (deadline > t) {
            // Splits the deadline into seconds and nanoseconds: 12.25 becomes 12 and 250,000,000.
            // Being an absolute time, it can be reused unchanged when a signal interrupts the
            // sleep.
            timespec until{static_cast<time_t>(deadline), static_cast<long>((deadline - std::floor(deadline)) * 1e9)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
            }
        }
    }
    if (printFrames) std::printf("frames %lld missed %lld\n", frames, missed);
    if (missed > 0)
        std::fprintf(stderr, "floor_sdl: %lld of %lld frames missed their moment: not 60 a second\n", missed,
                     frames + missed);
    // Textures go before the renderer, because destroying the renderer frees its remaining
    // textures and would leave these pointers dangling. The mask and scaled copies are left to it.
    for (Image& image : images) {
        if (image.texture) SDL_DestroyTexture(image.texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
