// Text laid out and drawn into plain pixels for any backend: FreeType faces shaped by HarfBuzz,
// measured and drawn by the very rules the desktop's text library (SDL2_ttf, built with HarfBuzz)
// follows, so a label has the same size in pixels everywhere (hit tests depend on it) and the same
// look. The rules, as that library has them:
//  - a face opened at a whole point size (72 dpi), hinted (FreeType's default load, normal target);
//  - one line: HarfBuzz's glyph positions, left to right; the box runs from the leftmost to the
//    rightmost inked pixel (and at least to the pen's end), from the top of the face's height
//    (ascender minus descender, rounded up) or the highest ink to its bottom or the lowest ink;
//  - several lines (a text with line breaks): the lines split at each break, each as wide as it
//    measures, the box as wide as the widest (the whole text's width for one line) and one line
//    skip taller for every line after the first;
//  - pixels: the style's colour everywhere, each glyph's coverage or'ed into the alpha.
// Faces stay open per (file, point size), at most kMostOpen; a face that cannot be opened is
// logged once and remembered.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/decode/picture.h"
#include "engine/label.h"

namespace eng::decode {

class TextRasteriser {
public:
    // The font file for a face name and weight (fontconfig on the desktop, the font table
    // elsewhere); empty when there is none.
    using FontFinder = std::function<std::string(const std::string& face, bool bold)>;

    explicit TextRasteriser(FontFinder finder);
    ~TextRasteriser();
    TextRasteriser(const TextRasteriser&) = delete;
    TextRasteriser& operator=(const TextRasteriser&) = delete;

    static constexpr std::size_t kMostOpen = 8;
    static constexpr int kLargestPointSize = 4096;

    // The whole point size a style asks for (at least 1, at most kLargestPointSize).
    static int pointSize(const TextStyle& style);

    // The size of the text's picture; false for an empty text, a text with line breaks that has
    // no width, or when no face opens. A one-line text may measure 0 wide (it then renders to
    // nothing).
    bool measure(const std::string& text, const TextStyle& style, int& width, int& height);
    // Draws the text; false (out empty) when measure() fails, the text has no width, or the
    // picture would be larger than the engine's pixel budget.
    bool render(const std::string& text, const TextStyle& style, Pixels& out);

    std::size_t openCount() const { return faces_.size(); }

    struct Face;

private:
    Face* face(const TextStyle& style);
    FontFinder finder_;
    void* library_ = nullptr;   // FT_Library
    using Key = std::pair<std::string, int>;
    std::map<Key, std::unique_ptr<Face>> faces_;
    std::set<Key> failed_;
    std::uint64_t uses_ = 0;
};

}   // namespace eng::decode
