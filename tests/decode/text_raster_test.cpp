// The shared text rasteriser measures every text exactly as the desktop's text library does (the
// headless harness and the window measure with it today), and draws the same pixels: a table of
// texts the game shows, and awkward ones, in every face the game names, at the sizes it uses.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/decode/text_raster.h"
#include "engine/fonts/fonts.h"
#include "tests/support/log_capture.h"

namespace {

using eng::TextStyle;
using eng::decode::Pixels;
using eng::decode::TextRasteriser;

// Besides plain words there are spaces at either end, pairs that kern, letters that may join,
// characters of two to four bytes, and line breaks in each position. In the malformed text, C3
// starts a two-byte character that the bracket does not complete, and FF never occurs in UTF-8. A
// hex escape swallows every hex digit after it, so take care which character follows one.
const std::vector<std::string> kTexts = {
    "A",
    "b",
    "0",
    "9",
    "10",
    "Play",
    "NEXT LEVEL",
    "Score: 12",
    "Settings",
    "Music",
    "Sound effects",
    "Apple",
    "Watermelon",
    "Tyrannosaurus",
    "WAVY fjord, quick jig",
    "AVAToWa",
    "ffi fl",
    "  lead",
    "trail  ",
    " ",
    "   ",
    ".",
    "Ü ñ é ß Ø",
    "中文",
    "\xF0\x9F\x8D\x8E apple",
    "\xC3(bad utf-8\xFF",
    "two\nlines",
    "three\nlines\nhere",
    "ends with a break\n",
    "\nstarts with one",
    "a\n\nb",
    "\n",
    "wide first line\nx",
    "x\nwide second line",
    "tab\there",
};

struct Face {
    const char* name;
    bool bold;
};
const Face kFaces[] = {
    {"Arial Rounded MT Bold", false}, {"Arial Rounded MT Bold", true}, {"BubbleGum", false},
    {"Marker Felt", false},           {"Marker Felt", true},           {"Arial", false},
    {"Chalkboard SE", false},         {"No Such Face", false},         {"No Such Face", true},
};
// The fractional sizes pass through pointSize, which turns them into whole points.
const float kSizes[] = {1, 9.6f, 12, 18, 24.5f, 30, 40, 56, 75, 120};

// The desktop's side of the comparison. It takes its file from resolveFontFile and its size from
// TextRasteriser::pointSize, as the rasteriser under test does, so a difference comes from
// measuring or drawing. A mistake in pointSize itself would not show here, because both sides
// would share it.
class SdlTtf {
public:
    SdlTtf() { ready_ = TTF_Init() == 0; }
    ~SdlTtf() {
        // Fonts have to be closed while the library is still up, so this loop comes before
        // TTF_Quit.
        for (auto& [key, font] : open_) TTF_CloseFont(font);
        if (ready_) TTF_Quit();
    }
    TTF_Font* font(const TextStyle& style) {
        // Faces that resolve to the same file at the same point size share one open font, and each
        // is opened once for the whole run.
        const auto key = std::make_pair(eng::resolveFontFile(style.font, style.bold), TextRasteriser::pointSize(style));
        auto it = open_.find(key);
        if (it == open_.end()) it = open_.emplace(key, TTF_OpenFont(key.first.c_str(), key.second)).first;
        return it->second;
    }
    // The size the desktop gives a text's texture, and its pixels when it draws one.
    SDL_Surface* render(const std::string& text, const TextStyle& style) {
        const SDL_Color color{style.color.r, style.color.g, style.color.b, 255};
        // The plain call does not break lines, so a text with a break goes to the wrapped one. Its
        // wrap width of 0 means that lines end only at the breaks in the text.
        return text.find('\n') == std::string::npos
                   ? TTF_RenderUTF8_Blended(font(style), text.c_str(), color)
                   : TTF_RenderUTF8_Blended_Wrapped(font(style), text.c_str(), color, 0);
    }

private:
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

TextRasteriser::FontFinder desktopFinder() {
    return [](const std::string& face, bool bold) { return eng::resolveFontFile(face, bold); };
}

TEST(TextRaster, MeasuresAndDrawsEveryTextAsTheDesktopDoes) {
    SdlTtf ttf;
    TextRasteriser raster(desktopFinder());
    int compared = 0;
    for (const Face& face : kFaces) {
        for (float size : kSizes) {
            TextStyle style;
            style.font = face.name;
            style.bold = face.bold;
            style.size = size;
            style.color = {250, 120, 7};
            for (const std::string& text : kTexts) {
                SCOPED_TRACE(std::string(face.name) + (face.bold ? " bold " : " ") + std::to_string(size) + " \"" +
                             text + "\"");
                // Starting from -1 means that a call which leaves the sizes untouched cannot match
                // by chance.
                int w = -1, h = -1;
                const bool measured = raster.measure(text, style, w, h);
                // TTF_SizeUTF8 measures a single line only. A text with breaks is checked further
                // down, against the size of the picture the library draws.
                if (text.find('\n') == std::string::npos) {
                    int tw = -1, th = -1;
                    ASSERT_EQ(TTF_SizeUTF8(ttf.font(style), text.c_str(), &tw, &th), 0);
                    ASSERT_TRUE(measured);
                    EXPECT_EQ(w, tw);
                    EXPECT_EQ(h, th);
                }
                SDL_Surface* theirs = ttf.render(text, style);
                Pixels ours;
                const bool drawn = raster.render(text, style, ours);
                // Where the library gives no picture, ours must refuse as well; such a text then
                // has no pixels to compare.
                ASSERT_EQ(drawn, theirs != nullptr);
                if (!theirs) continue;
                if (text.find('\n') != std::string::npos) {
                    ASSERT_TRUE(measured);
                    EXPECT_EQ(w, theirs->w);
                    EXPECT_EQ(h, theirs->h);
                }
                ASSERT_EQ(ours.width, theirs->w);
                ASSERT_EQ(ours.height, theirs->h);
                ASSERT_EQ(theirs->format->format, SDL_PIXELFORMAT_ARGB8888);
                // Differences are counted so that a bad text gives one failure with a number, not
                // one for each pixel.
                int differing = 0;
                for (int y = 0; y < theirs->h; ++y) {
                    const auto* row =
                        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(theirs->pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * theirs->pitch);
                    for (int x = 0; x < theirs->w; ++x) {
                        const std::uint8_t* p = &ours.rgba[(static_cast<std::size_t>(y) * ours.width + x) * 4];
                        // Our bytes are in the order R, G, B, A and SDL's pixel is one word with
                        // alpha on top. A solid pixel of the test's colour, 250, 120, 7, 255,
                        // becomes 0xFFFA7807. Fully transparent pixels must agree in colour too,
                        // since whole words are compared.
                        const std::uint32_t argb = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                                                   (std::uint32_t{p[1]} << 8) | p[2];
                        if (argb != row[x]) ++differing;
                    }
                }
                EXPECT_EQ(differing, 0) << "pixels that differ";
                SDL_FreeSurface(theirs);
                ++compared;
            }
        }
    }
    // 9 faces × 10 sizes × 35 texts make 3150 rounds. Those without a picture are not counted, so
    // this fails if too many drop out and the test compares little.
    EXPECT_GT(compared, 2000);
}

TEST(TextRaster, EmptyTextAndBadSizesAreHarmless) {
    TextRasteriser raster(desktopFinder());
    TextStyle style;
    int w = 0, h = 0;
    Pixels out;
    EXPECT_FALSE(raster.measure("", style, w, h));
    EXPECT_FALSE(raster.render("", style, out));
    // NaN is neither below nor above any limit, and turning it, an infinity or 1e30 into an int is
    // undefined in C++. The bounds must therefore be applied before the conversion.
    for (float size :
         {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), 1e30f, std::numeric_limits<float>::infinity()}) {
        style.size = size;
        const int points = TextRasteriser::pointSize(style);
        EXPECT_GE(points, 1);
        EXPECT_LE(points, TextRasteriser::kLargestPointSize);
        (void)raster.measure("Hello", style, w, h);
        (void)raster.render("Hello", style, out);
    }
    // A text whose picture would pass the pixel budget is refused, with a line saying so.
    test_support::LogCapture log;
    style.size = 3000;
    EXPECT_FALSE(raster.render("WWWWWWWW", style, out));
    // `out` is shared with the calls above and may hold their pixels, so a refusal has to clear
    // it.
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.logged("engine", "text refused"));
}

TEST(TextRaster, AFaceThatDoesNotOpenIsNamedOnceAndDrawsNothing) {
    test_support::LogCapture log;
    TextRasteriser raster([](const std::string&, bool) { return std::string("/nonexistent/Gone.ttf"); });
    TextStyle style;
    style.font = "Gone Face";
    int w = 0, h = 0;
    Pixels out;
    EXPECT_FALSE(raster.measure("Hi", style, w, h));
    EXPECT_FALSE(raster.render("Hi", style, out));
    // measure and render both ask for the same face, and the second failure must stay quiet: the
    // log would otherwise gain a line each time the text is measured or drawn.
    EXPECT_EQ(log.tagged("engine").size(), 1u);
    EXPECT_TRUE(log.logged("engine", "/nonexistent/Gone.ttf"));
}

TEST(TextRaster, KeepsAtMostItsOpenFaces) {
    TextRasteriser raster(desktopFinder());
    TextStyle style;
    int w = 0, h = 0;
    // Twenty sizes of one face are asked for in turn. The count is checked after each, so the
    // limit has to hold all along and not just at the end.
    for (int size = 10; size < 30; ++size) {
        style.size = static_cast<float>(size);
        ASSERT_TRUE(raster.measure("x", style, w, h));
        EXPECT_LE(raster.openCount(), TextRasteriser::kMostOpen);
    }
}

}   // namespace
