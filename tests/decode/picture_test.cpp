// The shared picture decoder: the same pixels as the desktop's decoder gives for the game's own
// pictures, and the pixel budget held for what is really decoded — hostile files that claim a
// small size and decode to a huge one, or whose decoded size cannot be known, are refused without
// the decoder ever holding more than the ceiling worked out from the header.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/decode/picture.h"

namespace {

using eng::decode::Pixels;
using Bytes = std::vector<std::uint8_t>;

std::string resources() {
    const char* other = std::getenv("TUMBLEROOT_TEST_RESOURCES");
    return other && *other ? other : TUMBLEROOT_DEFAULT_RESOURCES;
}

// PNG stores numbers with the high byte first: 64 becomes 00 00 00 40.
void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data, which is why
// both are gathered in `body` first. With a wrong checksum a picture could be refused for that,
// and not for the fault its case is about.
void chunk(Bytes& png, const char* type, const Bytes& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A PNG whose header says w × h (RGBA, 8 bits) and whose data inflates to `rawBytes` zeros.
Bytes png(std::uint32_t w, std::uint32_t h, std::size_t rawBytes) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    // A true w × h picture needs h × (1 + 4w) bytes, one filter byte and the pixels for each row.
    // For 64 × 64 that is 64 × 257 = 16448, so 100 bytes are too few and 200 MB far too many.
    const Bytes raw(rawBytes, 0);
    // compressBound gives the worst case to allocate. compress2 then overwrites `size` with the
    // length really used, and the resize cuts off the unused tail, which would otherwise end up
    // inside the IDAT chunk.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

// A GIF of a 1 × 1 screen whose first frame is `first` and second `second` (w, h) large.
Bytes gif(std::uint16_t firstW, std::uint16_t firstH, std::uint16_t secondW, std::uint16_t secondH) {
    // After the signature come the screen's width and height, low byte first, then a flag for a
    // colour table of two entries, black and white.
    Bytes out = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff};
    // The frame's size is written low byte first, so 30000 (0x7530) becomes 30 75. The compressed
    // data after it is the same single pixel whatever size is claimed, so a huge frame costs only
    // a few bytes of file.
    auto frame = [&](std::uint16_t w, std::uint16_t h) {
        out.insert(out.end(),
                   {0x2C, 0, 0, 0, 0, static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
                    static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), 0, 2, 2, 0x44, 0x01, 0});
    };
    frame(firstW, firstH);
    frame(secondW, secondH);
    out.push_back(0x3B);
    return out;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(PictureDecode, TheGamesPicturesDecodeToTheDesktopDecodersPixels) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(resources()))
        if (entry.path().extension() == ".png") files.push_back(entry.path().string());
    // A directory walk has no promised order. Sorting makes the step of four below pick the same
    // pictures on each run over the same resources.
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 20u);
    int compared = 0;
    for (std::size_t i = 0; i < files.size(); i += 4) {
        SCOPED_TRACE(files[i]);
        Pixels ours;
        std::string why;
        ASSERT_TRUE(eng::decode::decodePictureFile(files[i], ours, why)) << why;
        SDL_Surface* loaded = IMG_Load(files[i].c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* theirs = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);   // RGBA in memory
        SDL_FreeSurface(loaded);
        ASSERT_EQ(ours.width, theirs->w);
        ASSERT_EQ(ours.height, theirs->h);
        bool same = true;
        // Rows are compared one at a time because SDL may pad them: its rows start `pitch` bytes
        // apart, ours exactly width × 4.
        for (int y = 0; y < theirs->h && same; ++y)
            same = std::equal(
                ours.rgba.begin() + static_cast<std::ptrdiff_t>(y) * ours.width * 4,
                ours.rgba.begin() + static_cast<std::ptrdiff_t>(y + 1) * ours.width * 4,
                static_cast<const std::uint8_t*>(theirs->pixels) + static_cast<std::ptrdiff_t>(y) * theirs->pitch);
        EXPECT_TRUE(same);
        SDL_FreeSurface(theirs);
        // The file's length is not at hand, so 0 is passed for it and 64 MiB of slack is added
        // instead.
        EXPECT_LE(eng::decode::lastDecodePeak(), eng::decode::decodeCeiling(ours.width, ours.height, 0) + (64u << 20));
        ++compared;
    }
    // With at least 21 files, the steps 0, 4, 8, 12, 16 and 20 compare six pictures, so more than
    // five must be reached.
    EXPECT_GT(compared, 5);
}

// One input and the outcome wanted. `name` goes to the decoder along with the bytes, and `what`
// only labels a failure.
struct Hostile {
    const char* what;
    Bytes bytes;
    const char* name;
    const char* reason;   // a part of the refusal; null: it may decode, within its header's size
};

TEST(PictureDecode, HostilePicturesAreRefusedWithinTheBudget) {
    const std::string svgHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">";
    const Hostile cases[] = {
        {"a PNG header of 30000 a side", png(30000, 30000, 16), "big.png", "more than 4096 a side"},
        {"a 64² PNG inflating to 200 MB", png(64, 64, 200u << 20), "bomb.png", "does not decode"},
        {"a 64² PNG with too little data", png(64, 64, 100), "short.png", "does not decode"},
        {"an SVG", text(svgHead + "<svg width=\"30000\" height=\"30000\"/></svg>"), "a.svg", "not decoded"},
        {"an SVG without a name", text(svgHead + "</svg>"), "", "not decoded"},
        {"a GIF whose second frame is 30000²", gif(1, 1, 30000, 30000), "a.gif", nullptr},
        {"a GIF whose first frame is empty", gif(0, 0, 30000, 30000), "a.gif", nullptr},
        {"nothing at all", {}, "a.png", ""},
        {"a cut PNG signature", {0x89, 'P', 'N'}, "a.png", ""},
        {"random bytes", text("\x01\x02\x03 not a picture at all, not even close"), "x.bin", ""},
        {"a 0 x 0 PNG", png(0, 0, 0), "zero.png", ""},
        {"a JPEG (the decoder writes past its tables on hostile ones)",
         text(std::string(
             "\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 23)),
         "a.jpg", "not decoded"},
        {"a 16-bit PNM (the decoder writes past its buffer on these)",
         text(std::string("P6\n2 2\n525\n") + std::string(24, '\0')), "a.ppm", "not decoded"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        Pixels out;
        std::string why;
        // `out` and `why` are fresh for each case, so a message or pixels from an earlier case
        // cannot satisfy the checks.
        const bool decoded = eng::decode::decodePicture(c.bytes, c.name, out, why);
        if (c.reason) {
            EXPECT_FALSE(decoded);
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
            EXPECT_TRUE(out.empty());
        } else if (decoded) {
            // A picture that does decode must have the size pictureSize reads from the same bytes;
            // a later or larger frame may not change it.
            int w = 0, h = 0;
            std::string sizeWhy;
            ASSERT_TRUE(eng::decode::pictureSize(c.bytes, c.name, w, h, sizeWhy));
            EXPECT_EQ(out.width, w);
            EXPECT_EQ(out.height, h);
        }
        // The ceiling is that of a 64 × 64 picture for every case, even the one whose header
        // claims 30000 a side. That one has to be refused before memory for its pixels is taken.
        EXPECT_LE(eng::decode::lastDecodePeak(), eng::decode::decodeCeiling(64, 64, c.bytes.size()));
    }
}

TEST(PictureDecode, OpaqueIsFoundAndAFileIsReadWhole) {
    const std::string dir = ::testing::TempDir();
    Pixels out;
    std::string why;
    EXPECT_FALSE(eng::decode::decodePictureFile(dir + "/no-such-picture.png", out, why));
    EXPECT_EQ(why, "cannot be read");
    Pixels p;
    p.width = 2;
    p.height = 1;
    // Two pixels of four bytes each, with their alphas at index 3 and 7.
    p.rgba = {1, 2, 3, 255, 4, 5, 6, 255};
    EXPECT_TRUE(p.findOpaque());
    // A single alpha one step below 255 is enough to make the picture not opaque.
    p.rgba[7] = 254;
    EXPECT_FALSE(p.findOpaque());
}

}   // namespace
