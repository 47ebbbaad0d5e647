// Pictures are held to the texture budget from their headers before anything decodes them: files
// by name (the host's more-apps picture, the resources), and a particle file's embedded texture.
// Each oversized or unreadable header is refused with one log line; small real pictures decode.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/image_header.h"
#include "engine/particles.h"
#include "engine/texture_cache.h"
#include "shell/entry.h"
#include "tests/robust/robust_support.h"
#include "tests/support/game_run.h"

namespace {
using robust::be16;
using robust::be32;
using robust::le16;
using robust::le32;

// The name matters as well as the bytes, since several cases give a picture the extension of
// another kind. The refusal is looked for anywhere in the log line, so a case may quote just part
// of the message.
struct PictureCase {
    const char* name;
    std::string bytes;
    const char* refusal;   // the end of the log line; null when the picture loads
};

// Segment lengths count their own two bytes: 16 covers the 14 bytes of the JFIF payload. In the
// frame header the height comes before the width. Strings holding NUL bytes are built with an
// explicit length, as a plain literal would stop at the first NUL.
std::string jpeg(std::uint32_t w, std::uint32_t h) {
    // SOI, an APP0 segment to walk past, then a baseline frame header.
    return std::string("\xFF\xD8\xFF\xE0", 4) + be16(16) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14) +
           std::string("\xFF\xC0", 2) + be16(17) + "\x08" + be16(h) + be16(w) + std::string(12, '\0');
}

// Screen and frame sizes are separate so that a test can make them disagree. A 10 x 10 screen with
// a 60000 x 60000 frame must be refused, while a 300 x 20 screen with a 10 x 10 frame must read as
// 300 x 20: the larger counts on each side.
std::string gif(std::uint32_t screenW, std::uint32_t screenH, std::uint32_t frameW, std::uint32_t frameH) {
    // No global colour table, a graphic-control extension, then the image descriptor.
    return "GIF89a" + le16(screenW) + le16(screenH) + std::string("\0\0\0", 3) +
           std::string("\x21\xF9\x04\0\0\0\0\0", 8) + "\x2C" + le16(0) + le16(0) + le16(frameW) + le16(frameH) +
           std::string(1, '\0');
}

// The attributes go in unescaped just before the root tag's closing bracket, so a caller can also
// end the tag early and slip in further markup.
std::string svg(const std::string& attributes) {
    return "<?xml version=\"1.0\"?>\n<!-- a comment -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
           "><rect width=\"4\" height=\"4\" fill=\"red\"/></svg>\n";
}

// Some expected sizes differ from the numbers in the bytes: 50in at 96 pixels an inch is 4800, a
// WEBP canvas is stored less one (0xFFFF gives 65536), and a negative BMP height counts by its
// magnitude. The PCX spans 0 to 9, so 10 x 10; with the 90000 x 9 SVG inside it, the larger of
// each side is reported, 90000 x 10. In bmp-as.tga, bytes 12 to 15 are replaced, where a TGA keeps
// its width and height.
std::vector<PictureCase> pictureCases() {
    return {
        {"huge.bmp", robust::bmp(30000, 30000, false), "BMP of 30000 x 30000, more than 4096 a side"},
        {"tall.bmp", robust::bmp(2, -30000, false), "BMP of 2 x 30000, more than 4096 a side"},
        {"huge.png", robust::pngHeader(12000, 12000), "PNG of 12000 x 12000, more than 4096 a side"},
        {"huge.svg", svg("width=\"100000000\" height=\"100000000\""), "SVG of 100000000 x 100000000"},
        {"inches.svg", svg("width=\"50in\" height=\"1in\""), "SVG of 4800 x 96"},
        {"boxed.svg", svg("viewBox=\"0 0 90000 10\""), "SVG of 90000 x 10"},
        {"huge.jpg", jpeg(5000, 100), "JPEG of 5000 x 100"},
        {"frame.gif", gif(10, 10, 60000, 60000), "GIF of 60000 x 60000"},
        {"huge.webp",
         "RIFF" + le32(30) + "WEBPVP8X" + le32(10) + std::string(4, '\0') + le16(0xFFFF) + std::string(1, '\0') +
             le16(0xFFFF) + std::string(9, '\0'),
         "WEBP of 65536 x 65536"},
        {"huge.qoi", "qoif" + be32(5000) + be32(5000) + std::string("\4\0", 2), "QOI of 5000 x 5000"},
        {"huge.ppm", "P6\n# made by hand\n20000 20000\n255\n", "PNM of 20000 x 20000"},
        {"huge.tga", std::string(12, '\0') + le16(9000) + le16(9000) + std::string("\x20\0", 2), "TGA of 9000 x 9000"},
        {"cut.png", robust::pngHeader(8, 8).substr(0, 20), "the header is cut short"},
        {"truncated.png", robust::pngHeader(8, 8, false) + std::string(500, '\x11'), "the PNG is cut short"},
        {"zero.bmp", robust::bmp(0, 5, false), "the header gives no size"},
        {"empty.png", "", "not a picture of a known kind"},
        {"garbage.dat", std::string(300, '\x5a'), "not a picture of a known kind"},
        {"scan.tif", std::string("II*\0", 4) + std::string(16, '\0'), "a TIFF picture, whose size is not checked"},
        // The decoder turns a PCX of another version down and finds the SVG further on; a real
        // PCX that holds an SVG is held to both readings, a BMP named .tga to the TGA one too.
        {"hidden.dat", std::string("\x0A\x02\x01\x08", 4) + std::string(60, '\0') + svg("width=\"90000\" height=\"9\""),
         "SVG of 90000 x 9"},
        {"pcx-in-svg.pcx",
         std::string("\x0A\x05\x01\x08", 4) + le16(0) + le16(0) + le16(9) + le16(9) + std::string(116, '\0') +
             svg("width=\"90000\" height=\"9\""),
         "SVG of 90000 x 10"},
        {"bmp-as.tga",
         robust::bmp(3, 2, true).substr(0, 12) + le16(9000) + le16(9000) + robust::bmp(3, 2, true).substr(16),
         "TGA of 9000 x 9000"},
        {"small.bmp", robust::bmp(3, 2, true), nullptr},
        {"bmp-named.png", robust::bmp(2, 2, true), nullptr},   // the decoder knows it by content
        {"png-named.bmp", robust::pngHeader(8, 8), nullptr},
    };
}

TEST(ImageBudget, EveryPictureIsCheckedFromItsHeaderBeforeItDecodes) {
    robust::Scratch dir;
    gametest::BareRun run(dir.path());
    for (const PictureCase& c : pictureCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        robust::writeFile(path, c.bytes);
        // One run serves all the cases, so lines left by start-up or the previous picture must go
        // before this one's are counted.
        run.harness.clearLines();
        const eng::TexturePtr texture = eng::Engine::current()->textures().get(path);
        if (c.refusal == nullptr) {
            ASSERT_NE(texture, nullptr);
            EXPECT_LE(texture->width, eng::TextureCache::kMaxImageSide);
            EXPECT_TRUE(run.harness.lines().empty());
        } else {
            EXPECT_EQ(texture, nullptr);
            // An assertion rather than an expectation, because the checks below index the first
            // line.
            ASSERT_EQ(run.harness.lines().size(), 1u);
            EXPECT_NE(run.harness.lines()[0].find("log engine \"image refused: " + path + ": "), std::string::npos)
                << run.harness.lines()[0];
            EXPECT_NE(run.harness.lines()[0].find(c.refusal), std::string::npos) << run.harness.lines()[0];
        }
    }
}

// A small SVG passes the header check, but no renderer decodes it: how large a vector picture
// decodes is whatever its markup says last (a nested root, a duplicate width), so its header
// cannot vouch for it.
TEST(ImageBudget, AnSvgWithinTheBudgetIsStillNotDecoded) {
    robust::Scratch dir;
    gametest::BareRun run(dir.path());
    const std::string path = dir.file("small.svg");
    // The argument closes the root tag itself, giving a 16 x 8 root with a 30000 x 30000 one
    // nested inside; the helper's own closing bracket then ends the nested tag.
    robust::writeFile(path, svg("width=\"16\" height=\"8\"><svg width=\"30000\" height=\"30000\"/"));
    run.harness.clearLines();
    EXPECT_EQ(eng::Engine::current()->textures().get(path), nullptr);
    ASSERT_EQ(run.harness.lines().size(), 1u);
    // This wording, unlike "image refused", shows that the header check let the file through and
    // the decoding step turned it down.
    EXPECT_NE(run.harness.lines()[0].find("image could not be decoded: " + path), std::string::npos)
        << run.harness.lines()[0];
}

TEST(ImageBudget, TheBudgetIsInclusiveAndEachSideCounts) {
    // The lambda returns a value, so it can't use ASSERT_TRUE; when a header is unreadable the
    // failure is recorded and the comparison still runs. An empty name leaves just the bytes to
    // tell the kind.
    const auto sizeOf = [](const std::string& bytes, const std::string& name) {
        eng::ImageHeader header;
        std::string why;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        EXPECT_TRUE(eng::readImageHeader({data, bytes.size()}, name, header, why)) << why;
        return std::make_pair(header.width, header.height);
    };
    EXPECT_EQ(sizeOf(robust::pngHeader(4096, 1), "a.png"), std::make_pair(std::int64_t{4096}, std::int64_t{1}));
    EXPECT_EQ(sizeOf(gif(300, 20, 10, 10), ""), std::make_pair(std::int64_t{300}, std::int64_t{20}));
    EXPECT_EQ(sizeOf(jpeg(640, 480), "photo.jpeg"), std::make_pair(std::int64_t{640}, std::int64_t{480}));
    // The viewBox gives 30 x 20, here with commas between its numbers. The width is 50% of 30, so
    // 15, and the absent height falls back to 20.
    EXPECT_EQ(sizeOf(svg("viewBox=\"0,0,30,20\" width=\"50%\""), ""),
              std::make_pair(std::int64_t{15}, std::int64_t{20}));

    robust::Scratch dir;
    gametest::BareRun run(dir.path());
    // The same limit through the texture cache: 4096 loads, one pixel more does not.
    robust::writeFile(dir.file("edge.bmp"), robust::bmp(4096, 1, true));
    robust::writeFile(dir.file("over.bmp"), robust::bmp(4097, 1, true));
    EXPECT_NE(eng::Engine::current()->textures().get(dir.file("edge.bmp")), nullptr);
    EXPECT_EQ(eng::Engine::current()->textures().get(dir.file("over.bmp")), nullptr);
}

// The host names its more-apps picture; a damaged one is refused and the game goes on.
TEST(ImageBudget, AHugeMoreAppsPictureFromTheHostIsRefusedAndTheGameGoesOn) {
    robust::Scratch dir;
    const std::string picture = dir.file("more.bmp");
    robust::writeFile(picture, robust::bmp(30000, 30000, false));
    gametest::GameRun run;
    std::optional<std::string> result;
    ASSERT_TRUE(shell::callNativeCallback("isMoreAppShowFromService", {"true"}, result));
    ASSERT_TRUE(shell::callNativeCallback("getMorePath", {picture}, result));
    run.harness.advance(6);
    // The lines are not cleared first, so this counts the whole run: the refusal is logged once,
    // not again as the game goes on.
    EXPECT_EQ(run.harness.countLines("image refused: " + picture + ": BMP of 30000 x 30000"), 1u);
    EXPECT_NE(run.scene(), nullptr);
}

std::string base64(const std::string& bytes) {
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The casts to unsigned char keep bytes of 0x80 and above from being sign-extended over
        // the other bits of the group.
        std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
        // Each group of three bytes yields four digits of six bits, highest first. Digits past the
        // rounded-up total of 4n/3 become padding: 4 bytes need 6 digits, so the second group,
        // starting at digit 4, gives two digits and then "==".
        for (int k = 0; k < 4; ++k)
            out += i * 4 / 3 + k < (bytes.size() * 4 + 2) / 3 ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::string zlibbed(const std::string& bytes) {
    // The size goes in as the buffer's capacity, zlib's upper bound for this input, and comes back
    // as the length actually written; the resize below drops the unused tail.
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(),
              9);
    out.resize(size);
    return out;
}

// The picture is wrapped as a particle file carries it, compressed and then base64-encoded, so its
// header can be read only after both layers are undone.
TEST(ImageBudget, AnEmbeddedParticleTextureIsHeldToTheSameBudget) {
    robust::Scratch dir;
    const auto plist = [](const std::string& image) {
        return "<plist><dict><key>maxParticles</key><integer>5</integer><key>duration</key><real>-1</real>"
               "<key>particleLifespan</key><real>1</real><key>textureImageData</key><string>" +
               base64(zlibbed(image)) + "</string></dict></plist>";
    };
    robust::writeFile(dir.file("huge.plist"), plist(robust::bmp(30000, 30000, false)));
    robust::writeFile(dir.file("small.plist"), plist(robust::bmp(4, 4, true)));
    gametest::BareRun run(dir.path());
    run.harness.clearLines();
    auto huge = eng::ParticleSystem::create("huge.plist");
    auto small = eng::ParticleSystem::create("small.plist");
    run.layer().addChild(huge);
    run.layer().addChild(small);
    run.harness.advance(1);
    // The single line belongs to the huge texture: the small one loads silently, and a second of
    // running adds no repeats.
    EXPECT_EQ(run.harness.lines().size(), 1u);
    EXPECT_TRUE(
        run.harness.hasLine("image refused: " + dir.file("huge.plist") + "#textureImageData: BMP of 30000 x 30000"));
    EXPECT_GT(huge->particleCount(), 0u);   // it still runs, drawing plain squares
}

}   // namespace
