/*
 * Turns a string and a style into a pixel size or an RGBA picture. Both measure() and render()
 * first obtain an open face from the cache, then run the same layoutText(), so the size reported
 * and the size drawn come from one calculation. Layout keeps only glyph indices and pen positions,
 * and drawing loads each glyph again and writes its coverage into the alpha. The FreeType face,
 * its shaper and its buffer are reused and changed by every layout and draw, and all faces hang on
 * one library handle that must outlive them.
 */
#include "engine/decode/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log.h"
#include "engine/texture_cache.h"

namespace eng::decode {
namespace {

// Layout, drawing and the shaper all use these flags. If they differed, the advances and boxes
// measured would not fit the glyphs drawn.
constexpr int kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

// 26.6 fixed point to whole pixels, rounding down or up.
constexpr long floor26(long x) { return (x & -64) / 64; }
// Adding 63 before rounding down lifts any fraction: 65 becomes floor26(128) = 2, while an exact
// 64 stays 1. Negative values work too: floor26(-10) is -1 and ceil26(-10) is 0.
constexpr long ceil26(long x) { return floor26(x + 63); }

// One glyph of a laid-out line: its index and pen position (26.6).
struct Placed {
    // This is a glyph index in the font, as the shaper returns it, not a character code.
    FT_UInt index;
    long x, y;
};

// One laid-out line: its box in pixels and where its pen starts inside the box.
struct Line {
    // xstart and ystart are above 0 only when ink reaches left of the pen's origin or above the
    // top row.
    int width = 0, height = 0, xstart = 0, ystart = 0;
    std::vector<Placed> glyphs;
};

}   // namespace

// Owns the three handles, each of which may still be null when opening stopped halfway. The
// metrics are whole pixels and hold for the one size set by setSize().
struct TextRasteriser::Face {
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    hb_buffer_t* buffer = nullptr;
    int ascent = 0, height = 0, lineskip = 0;
    // Value of the rasteriser's use counter at the last request; the smallest one is evicted
    // first.
    std::uint64_t lastUse = 0;

    // The shaper was made without ownership of the FreeType face, so it goes first, while the face
    // it points to still exists.
    ~Face() {
        if (buffer) hb_buffer_destroy(buffer);
        if (shaper) hb_font_destroy(shaper);
        if (face) FT_Done_Face(face);
    }

    // The charmap the text library picks: full Unicode first, then the others it knows.
    void chooseCharmap() {
        // The first match in the font's own order wins. When nothing matches, the charmap FreeType
        // selected on opening stays in force.
        FT_CharMap found = nullptr;
        for (int i = 0; i < face->num_charmaps && !found; ++i) {
            const FT_CharMap c = face->charmaps[i];
            if (c->platform_id == 3 && c->encoding_id == 10) found = c;
        }
        for (int i = 0; i < face->num_charmaps && !found; ++i) {
            const FT_CharMap c = face->charmaps[i];
            if ((c->platform_id == 3 && (c->encoding_id == 1 || c->encoding_id == 0)) ||
                (c->platform_id == 2 && c->encoding_id == 1) || c->platform_id == 0)
                found = c;
        }
        if (found) FT_Set_Charmap(face, found);
    }

    // Needs the shaper to exist already, because it ends by telling it about the new size.
    bool setSize(int points) {
        if (FT_IS_SCALABLE(face)) {
            // The size is in 26.6 units, so 12 points is passed as 768. Zero width means the same
            // as the height, and zero resolutions mean 72 dpi, where a point is a pixel.
            if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(points) * 64, 0, 0) != 0) return false;
            const FT_Fixed scale = face->size->metrics.y_scale;
            ascent = static_cast<int>(ceil26(FT_MulFix(face->ascender, scale)));
            height = static_cast<int>(ceil26(FT_MulFix(face->ascender - face->descender, scale)));
            lineskip = static_cast<int>(ceil26(FT_MulFix(face->height, scale)));
        } else {
            if (face->num_fixed_sizes <= 0) return false;
            // For a bitmap-only font the point size serves as an index into its fixed sizes, not
            // as a size: with three of them, 12 is clamped to index 2.
            if (FT_Select_Size(face, std::clamp(points, 0, face->num_fixed_sizes - 1)) != 0) return false;
            ascent = static_cast<int>(ceil26(face->size->metrics.ascender));
            height = static_cast<int>(ceil26(face->size->metrics.height));
            lineskip = height;
        }
        // HarfBuzz keeps its own copy of the scale, so without this call it would go on shaping at
        // the earlier size.
        hb_ft_font_changed(shaper);
        return true;
    }

    // Lays out one line (no breaks inside); false when a glyph cannot be loaded.
    bool layout(const char* text, int length, Line& out) {
        out.glyphs.clear();
        hb_buffer_clear_contents(buffer);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
        // A length of -1 takes the text up to its end.
        hb_buffer_add_utf8(buffer, text, length, 0, -1);
        hb_shape(shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        long x = 0, y = 0;
        // The box starts with the full face height and the pen's origin, so glyphs can only
        // enlarge it. A line without ink still gets the height of the face.
        long minx = 0, maxx = 0, miny = 0, maxy = height;
        for (unsigned g = 0; g < count; ++g) {
            if (FT_Load_Glyph(face, info[g].codepoint, kLoadFlags) != 0) return false;
            const FT_GlyphSlot slot = face->glyph;
            long left = slot->bitmap_left, top = slot->bitmap_top;
            long rows = slot->bitmap.rows, width = slot->bitmap.width;
            if (left == 0 && top == 0 && rows == 0 && width == 0) {
                // What the box would be, from the outline's metrics.
                const FT_Glyph_Metrics& m = slot->metrics;
                // With a left bearing of 70 and a width of 100 (26.6), the edges are floor26(70) =
                // 1 and ceil26(170) = 3, so 2 pixels wide.
                const long gminx = floor26(m.horiBearingX), gmaxx = ceil26(m.horiBearingX + m.width);
                const long gmaxy = floor26(m.horiBearingY), gminy = gmaxy - ceil26(m.height);
                left = gminx;
                top = gmaxy;
                rows = gmaxy - gminy;
                width = gmaxx - gminx;
            }
            const long penX = x + pos[g].x_offset;
            // Rows count downwards from the top of the line, so the baseline lies at the ascent,
            // and HarfBuzz's upward offset is subtracted.
            const long penY = y + (static_cast<long>(ascent) << 6) - pos[g].y_offset;
            x += pos[g].x_advance;
            y += pos[g].y_advance;
            out.glyphs.push_back({info[g].codepoint, penX, penY});
            const long bx = floor26(penX) + left, by = floor26(penY) - top;
            minx = std::min(minx, bx);
            maxx = std::max(maxx, bx + width);
            miny = std::min(miny, by);
            maxy = std::max(maxy, by + rows);
        }
        // A trailing space has no ink but moves the pen, so the pen's end counts towards the
        // width.
        maxx = std::max(maxx, floor26(x));
        // If ink reaches column -2, the pen starts at 2, which puts that ink in column 0; the
        // width already includes those two columns.
        out.xstart = minx < 0 ? static_cast<int>(-minx) : 0;
        out.ystart = miny < 0 ? static_cast<int>(-miny) : 0;
        out.width = static_cast<int>(maxx - minx);
        out.height = static_cast<int>(maxy - miny);
        return true;
    }

    // Or's each glyph's coverage into the alpha of `into` (RGBA, `w` × `h`), the line's pen
    // starting at (xstart, ystart).
    bool draw(const Line& line, int xstart, int ystart, std::vector<std::uint8_t>& into, int w, int h) {
        for (const Placed& glyph : line.glyphs) {
            // A face holds one loaded glyph at a time, so the one layout() loaded is gone and must
            // be loaded again.
            if (FT_Load_Glyph(face, glyph.index, kLoadFlags | FT_LOAD_COLOR) != 0) return false;
            if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            if (bitmap.width == 0) continue;
            const long x0 = xstart + floor26(glyph.x) + slot->bitmap_left;
            const long y0 = ystart + floor26(glyph.y) - slot->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const long y = y0 + row;
                if (y < 0 || y >= h) continue;
                // The cast keeps the product signed: pitch can be negative, and an unsigned row
                // would turn it into a huge offset.
                const unsigned char* src = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const long x = x0 + col;
                    if (x < 0 || x >= w) continue;
                    std::uint8_t coverage = 0;
                    switch (bitmap.pixel_mode) {
                        case FT_PIXEL_MODE_GRAY: coverage = src[col]; break;
                        // One bit a pixel, highest bit first: column 10 is byte 1, mask 0x20.
                        case FT_PIXEL_MODE_MONO: coverage = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0; break;
                        // Only the alpha of a colour glyph is taken, so it appears in the style's
                        // colour.
                        case FT_PIXEL_MODE_BGRA: coverage = src[col * 4 + 3]; break;
                        default: break;
                    }
                    // Where glyphs overlap, or'ing never lowers the alpha already there: 0x80 and
                    // 0x40 give 0xC0.
                    into[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 +
                         3] |= coverage;
                }
            }
        }
        return true;
    }
};

namespace {

// The lines of a text, split at each line break (a last break ends the last line, it does not
// start another).
std::vector<std::pair<int, int>> splitLines(const std::string& text) {
    std::vector<std::pair<int, int>> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.emplace_back(static_cast<int>(start), static_cast<int>(text.size() - start));
            break;
        }
        lines.emplace_back(static_cast<int>(start), static_cast<int>(end - start));
        start = end + 1;
        if (start >= text.size()) break;
    }
    return lines;
}

// The whole layout of a text: its box and each line with the pen's start inside the box.
struct Layout {
    int width = 0, height = 0;
    std::vector<std::pair<Line, int>> lines;   // a line and its top row
};

// Shapes the whole text first, breaks included, since its width serves when only one line results
// and its height sets the row height below.
bool layoutText(TextRasteriser::Face& face, const std::string& text, Layout& out) {
    Line whole;
    if (!face.layout(text.data(), static_cast<int>(text.size()), whole)) return false;
    out = Layout{};
    if (text.find('\n') == std::string::npos) {
        out.width = whole.width;
        out.height = whole.height;
        out.lines.emplace_back(std::move(whole), 0);
        return true;
    }
    if (whole.width == 0) return false;
    const auto parts = splitLines(text);
    out.width = whole.width;
    if (parts.size() > 1) out.width = 0;
    int row = 0;
    for (const auto& [start, length] : parts) {
        Line line;
        if (!face.layout(text.data() + start, length, line)) return false;
        if (parts.size() > 1) out.width = std::max(out.width, line.width);
        out.lines.emplace_back(std::move(line), row);
        row += face.lineskip;
    }
    // With a whole height of 20, a line skip of 22 and three lines, the box is 22 + 2 · 22 = 66
    // high.
    const int rowHeight = std::max(whole.height, face.lineskip);
    out.height = rowHeight + face.lineskip * static_cast<int>(parts.size() - 1);
    return true;
}

}   // namespace

TextRasteriser::TextRasteriser(FontFinder finder) : finder_(std::move(finder)) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        logLine("engine", "text rendering unavailable: FreeType does not start");
        library = nullptr;
    }
    library_ = library;
}

TextRasteriser::~TextRasteriser() {
    // Each face must be closed before the library, which would otherwise destroy the faces itself
    // and leave their destructors with dead handles.
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

int TextRasteriser::pointSize(const TextStyle& style) {
    // Written as a negated comparison because NaN fails every comparison. Both limits are tested
    // before rounding, so lround only sees values in range; 11.5 gives 12.
    if (!(style.size >= 1)) return 1;   // NaN too
    if (style.size >= static_cast<float>(kLargestPointSize)) return kLargestPointSize;
    return static_cast<int>(std::lround(style.size));
}

// Returns a borrowed pointer that a later call may invalidate by evicting the face. The finder is
// asked every time, and the key is the file it names, so two face names with the same file share
// one entry.
TextRasteriser::Face* TextRasteriser::face(const TextStyle& style) {
    if (!library_) return nullptr;
    const std::string file = finder_ ? finder_(style.font, style.bold) : std::string();
    Key key{file, pointSize(style)};
    if (auto it = faces_.find(key); it != faces_.end()) {
        it->second->lastUse = ++uses_;
        return it->second.get();
    }
    if (failed_.contains(key)) return nullptr;
    auto opened = std::make_unique<Face>();
    const char* why = nullptr;
    if (file.empty() || FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &opened->face) != 0) {
        // Cleared so that the destructor does not close a face that never opened.
        opened->face = nullptr;
        why = "the file does not open as a font";
    } else {
        opened->chooseCharmap();
        opened->shaper = hb_ft_font_create(opened->face, nullptr);
        opened->buffer = hb_buffer_create();
        // hb_buffer_create returns an inert buffer rather than null when memory runs out, hence
        // the separate test.
        if (!opened->shaper || !hb_buffer_allocation_successful(opened->buffer)) {
            why = "no shaper for it";
        } else {
            // Without this HarfBuzz would take unhinted advances, which do not match the hinted
            // glyphs.
            hb_ft_font_set_load_flags(opened->shaper, kLoadFlags);
            if (!opened->setSize(key.second)) why = "the size cannot be set";
        }
    }
    if (why) {
        logLine("engine", "cannot open the font \"" + style.font + "\" (" + file + "): " + why);
        failed_.insert(std::move(key));
        return nullptr;
    }
    // Eviction comes only after the new face has opened, so a failed request costs no cached one.
    if (faces_.size() >= kMostOpen) {
        auto oldest = std::min_element(faces_.begin(), faces_.end(), [](const auto& a, const auto& b) {
            return a.second->lastUse < b.second->lastUse;
        });
        faces_.erase(oldest);
    }
    opened->lastUse = ++uses_;
    return faces_.emplace(std::move(key), std::move(opened)).first->second.get();
}

// On failure width and height are left as they were.
bool TextRasteriser::measure(const std::string& text, const TextStyle& style, int& width, int& height) {
    if (text.empty()) return false;
    Face* f = face(style);
    Layout layout;
    if (!f || !layoutText(*f, text, layout)) return false;
    width = layout.width;
    height = layout.height;
    return true;
}

bool TextRasteriser::render(const std::string& text, const TextStyle& style, Pixels& out) {
    out = Pixels{};
    if (text.empty()) return false;
    Face* f = face(style);
    Layout layout;
    if (!f || !layoutText(*f, text, layout) || layout.width <= 0 || layout.height <= 0) return false;
    // Checked before the pixels are allocated, which bounds the buffer at 4096 · 4096 · 4 bytes,
    // 64 MB.
    if (layout.width > TextureCache::kMaxImageSide || layout.height > TextureCache::kMaxImageSide) {
        logLine("engine", "text refused: " + std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                              " pixels, more than " + std::to_string(TextureCache::kMaxImageSide) + " a side");
        return false;
    }
    out.width = layout.width;
    out.height = layout.height;
    out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    // Alpha stays 0 here and comes from the glyphs alone; the style's own alpha is not read.
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = style.color.r;
        out.rgba[i + 1] = style.color.g;
        out.rgba[i + 2] = style.color.b;
    }
    for (const auto& [line, top] : layout.lines) {
        // Each line adds its own start to its row, so a line with ink left of its origin is
        // shifted right on its own.
        if (!f->draw(line, line.xstart, line.ystart + top, out.rgba, out.width, out.height)) {
            out = Pixels{};
            return false;
        }
    }
    out.findOpaque();
    return true;
}

}   // namespace eng::decode
