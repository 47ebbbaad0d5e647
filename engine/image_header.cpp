#include "engine/image_header.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace eng {
namespace {
using Bytes = std::span<const unsigned char>;

std::uint32_t be16(Bytes b, std::size_t at) { return (std::uint32_t{b[at]} << 8) | b[at + 1]; }
std::uint32_t le16(Bytes b, std::size_t at) { return b[at] | (std::uint32_t{b[at + 1]} << 8); }
std::uint32_t be32(Bytes b, std::size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }
std::uint32_t le32(Bytes b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }
std::uint32_t le24(Bytes b, std::size_t at) { return le16(b, at) | (std::uint32_t{b[at + 2]} << 16); }

bool startsWith(Bytes b, std::string_view magic, std::size_t at = 0) {
    return b.size() >= at + magic.size() && std::memcmp(b.data() + at, magic.data(), magic.size()) == 0;
}

// A reader fills the size and returns nothing, or returns why it could not.
using Size = std::pair<std::int64_t, std::int64_t>;
struct Result {
    std::optional<Size> size;
    std::string why;
};
Result sized(std::int64_t w, std::int64_t h) { return {Size{w, h}, {}}; }
Result failed(std::string why) { return {std::nullopt, std::move(why)}; }
const Result kCutShort = failed("the header is cut short");

Result png(Bytes b) {
    if (b.size() < 24 || !startsWith(b, "IHDR", 12)) return kCutShort;
    return sized(be32(b, 16), be32(b, 20));
}

Result bmp(Bytes b) {
    if (b.size() < 26) return kCutShort;
    const std::uint32_t infoSize = le32(b, 14);
    if (infoSize == 12) return sized(le16(b, 18), le16(b, 20));   // the OS/2 header: 16-bit sides
    const auto height = static_cast<std::int32_t>(le32(b, 22));   // negative: stored top down
    return sized(static_cast<std::int32_t>(le32(b, 18)), std::llabs(static_cast<long long>(height)));
}

// The frame header (SOFn) holds the size; walk the segments before it.
Result jpeg(Bytes b) {
    std::size_t at = 2;
    while (at + 1 < b.size()) {
        if (b[at] != 0xFF) return failed("a JPEG segment does not start with a marker");
        while (at < b.size() && b[at] == 0xFF) ++at;   // fill bytes
        if (at >= b.size()) break;
        const unsigned marker = b[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;   // no length
        if (marker == 0xD9 || marker == 0xDA) return failed("a JPEG without a frame header");
        if (at + 2 > b.size()) break;
        const std::size_t length = be16(b, at);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 7 > b.size()) break;
            return sized(be16(b, at + 5), be16(b, at + 3));
        }
        if (length < 2) return failed("a JPEG segment of a bad length");
        at += length;
    }
    return kCutShort;
}

// Both the logical screen and the first frame count: the decoder allocates for the frame.
Result gif(Bytes b) {
    if (b.size() < 13) return kCutShort;
    std::int64_t w = le16(b, 6), h = le16(b, 8);
    std::size_t at = 13;
    if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);   // the global colour table
    while (at < b.size()) {
        const unsigned block = b[at];
        if (block == 0x2C) {   // the first image descriptor
            if (at + 9 > b.size()) break;
            return sized(std::max<std::int64_t>(w, le16(b, at + 5)), std::max<std::int64_t>(h, le16(b, at + 7)));
        }
        if (block != 0x21 || at + 2 > b.size()) return failed("a GIF without an image");
        at += 2;   // extension introducer and label, then sub-blocks up to an empty one
        while (at < b.size() && b[at] != 0) at += b[at] + 1u;
        ++at;
    }
    return kCutShort;
}

Result webp(Bytes b) {
    if (b.size() < 30) return kCutShort;
    if (startsWith(b, "VP8X", 12)) return sized(le24(b, 24) + 1, le24(b, 27) + 1);
    if (startsWith(b, "VP8L", 12)) {
        if (b[20] != 0x2F) return failed("a lossless WebP without its signature");
        const std::uint32_t bits = le32(b, 21);
        return sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    if (startsWith(b, "VP8 ", 12)) {
        if (b[23] != 0x9D || b[24] != 0x01 || b[25] != 0x2A) return failed("a lossy WebP without its start code");
        return sized(le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF);
    }
    return failed("a WebP of an unknown chunk");
}

Result qoi(Bytes b) {
    if (b.size() < 12) return kCutShort;
    return sized(be32(b, 4), be32(b, 8));
}

// "P6 <width> <height> ..." with comments from # to the line's end between the tokens.
Result pnm(Bytes b) {
    std::size_t at = 2;
    std::int64_t sides[2] = {0, 0};
    for (std::int64_t& side : sides) {
        while (at < b.size() && (std::isspace(b[at]) || b[at] == '#')) {
            if (b[at] == '#')
                while (at < b.size() && b[at] != '\n') ++at;
            else ++at;
        }
        const char* first = reinterpret_cast<const char*>(b.data()) + at;
        const char* last = reinterpret_cast<const char*>(b.data()) + b.size();
        const auto [end, ec] = std::from_chars(first, last, side);
        if (ec != std::errc() || end == first) return failed("a PNM header without its size");
        at += static_cast<std::size_t>(end - first);
    }
    return sized(sides[0], sides[1]);
}

Result pcx(Bytes b) {
    if (b.size() < 12) return kCutShort;
    return sized(static_cast<std::int64_t>(le16(b, 8)) - le16(b, 4) + 1,
                 static_cast<std::int64_t>(le16(b, 10)) - le16(b, 6) + 1);
}

Result xcf(Bytes b) {
    if (b.size() < 22) return kCutShort;
    return sized(be32(b, 14), be32(b, 18));
}

Result tga(Bytes b) {
    if (b.size() < 18) return kCutShort;
    return sized(le16(b, 12), le16(b, 14));
}

// An SVG length in pixels, as the rasteriser turns it into one (96 dots an inch). Relative units
// are counted generously (a percentage of the view box, em as 16 px): a high figure only refuses.
std::optional<double> svgLength(std::string_view text, double viewBoxSide) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() || !std::isfinite(value)) return std::nullopt;
    std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
    static const std::pair<std::string_view, double> kUnits[] = {{"", 1},    {"px", 1},         {"pt", 96.0 / 72},
                                                                 {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54},
                                                                 {"in", 96}, {"em", 16},        {"ex", 16}};
    for (const auto& [name, factor] : kUnits)
        if (unit == name) return value * factor;
    if (unit == "%") return value / 100 * std::max(viewBoxSide, 1.0);
    return std::nullopt;
}

// The value of attribute `name` inside the root element's text `tag`, if there.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (!wordStart || i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const std::size_t close = tag.find(tag[i], i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

// The size a rasteriser gives the root <svg>: width and height, else the view box's.
Result svg(Bytes b) {
    const std::string_view text(reinterpret_cast<const char*>(b.data()), b.size());
    const std::size_t open = text.find("<svg");
    const std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
    if (close == std::string_view::npos) return kCutShort;
    const std::string_view tag = text.substr(open + 4, close - open - 4);
    double box[4] = {0, 0, 0, 0};
    if (const auto viewBox = attribute(tag, "viewBox")) {
        std::string_view rest = *viewBox;
        for (double& v : box) {
            while (!rest.empty() && (std::isspace(static_cast<unsigned char>(rest.front())) || rest.front() == ','))
                rest.remove_prefix(1);
            const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
            if (ec != std::errc() || end == rest.data() || !std::isfinite(v))
                return failed("an SVG with a bad viewBox");
            rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        }
    }
    double sides[2] = {box[2], box[3]};
    const char* names[2] = {"width", "height"};
    for (int i = 0; i < 2; ++i) {
        if (const auto given = attribute(tag, names[i])) {
            const auto length = svgLength(*given, sides[i]);
            if (!length) return failed(std::string("an SVG with a bad ") + names[i]);
            sides[i] = *length;
        }
    }
    if (!(sides[0] > 0) || !(sides[1] > 0)) return failed("an SVG without a size");
    const double kLargest = 1e15;   // beyond any budget; keeps the conversion defined
    return sized(static_cast<std::int64_t>(std::ceil(std::min(sides[0], kLargest))),
                 static_cast<std::int64_t>(std::ceil(std::min(sides[1], kLargest))));
}

bool isSvg(Bytes b) {
    const std::string_view text(reinterpret_cast<const char*>(b.data()), std::min<std::size_t>(b.size(), 4096));
    return text.find("<svg") != std::string_view::npos;
}

bool isPnm(Bytes b) { return b.size() >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '6' && std::isspace(b[2]); }

// The decoder's own test, exactly: a looser one here could let it pass the file on to another.
bool isPcx(Bytes b) { return b.size() >= 4 && b[0] == 0x0A && b[1] == 5 && (b[2] == 0 || b[2] == 1); }

struct Format {
    std::string_view kind;
    std::string_view extensions;   // space separated, lower case: for a format with no signature
    bool (*detect)(Bytes);
    Result (*read)(Bytes);   // null: a format whose size is not read here
};

// In the image decoder's order of trying.
const Format kFormats[] = {
    {"AVIF", "", [](Bytes b) { return startsWith(b, "ftypavif", 4) || startsWith(b, "ftypavis", 4); }, nullptr},
    {"ICO", "", [](Bytes b) { return startsWith(b, std::string_view("\0\0\1\0", 4)); }, nullptr},
    {"CUR", "", [](Bytes b) { return startsWith(b, std::string_view("\0\0\2\0", 4)); }, nullptr},
    {"BMP", "", [](Bytes b) { return startsWith(b, "BM"); }, bmp},
    {"GIF", "", [](Bytes b) { return startsWith(b, "GIF87a") || startsWith(b, "GIF89a"); }, gif},
    {"JPEG", "", [](Bytes b) { return startsWith(b, "\xFF\xD8\xFF"); }, jpeg},
    {"JXL", "",
     [](Bytes b) { return startsWith(b, "\xFF\x0A") || startsWith(b, std::string_view("\0\0\0\x0CJXL ", 8)); },
     nullptr},
    {"LBM", "", [](Bytes b) { return startsWith(b, "FORM"); }, nullptr},
    {"PCX", "", isPcx, pcx},
    {"PNG", "", [](Bytes b) { return startsWith(b, "\x89PNG\r\n\x1A\n"); }, png},
    {"PNM", "", isPnm, pnm},
    {"SVG", "", isSvg, svg},
    {"TIFF", "", [](Bytes b) { return startsWith(b, "II*") || startsWith(b, std::string_view("MM\0*", 4)); }, nullptr},
    {"XCF", "", [](Bytes b) { return startsWith(b, "gimp xcf "); }, xcf},
    {"XPM", "", [](Bytes b) { return startsWith(b, "/* XPM */"); }, nullptr},
    {"XV", "", [](Bytes b) { return startsWith(b, "P7 332"); }, nullptr},
    {"WEBP", "", [](Bytes b) { return startsWith(b, "RIFF") && startsWith(b, "WEBP", 8); }, webp},
    {"QOI", "", [](Bytes b) { return startsWith(b, "qoif"); }, qoi},
    {"TGA", "tga", [](Bytes) { return false; }, tga},
};

bool hasExtension(const Format& f, std::string_view fileName) {
    const std::size_t dot = fileName.find_last_of("./");
    if (dot == std::string_view::npos || fileName[dot] != '.') return false;
    std::string ext(fileName.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext.empty()) return false;
    std::string_view list = f.extensions;
    while (!list.empty()) {
        const std::size_t space = list.find(' ');
        if (list.substr(0, space) == ext) return true;
        if (space == std::string_view::npos) break;
        list.remove_prefix(space + 1);
    }
    return false;
}
}   // namespace

bool readImageHeader(std::span<const unsigned char> head, std::string_view fileName, ImageHeader& out,
                     std::string& why) {
    // The decoder tries its formats in order by their signatures; a name's extension only picks
    // a format that has none (TGA).
    const Format* chosen = nullptr;
    for (const Format& f : kFormats) {
        if (f.detect(head) || (f.kind == "TGA" && hasExtension(f, fileName))) {
            chosen = &f;
            break;
        }
    }
    if (chosen == nullptr) {
        why = "not a picture of a known kind";
        return false;
    }
    out = ImageHeader{std::string(chosen->kind), 0, 0};
    // Should the decoder turn the chosen kind down after all, it goes on down its list; the kinds
    // it can still reach whatever the first bytes are (an SVG anywhere in the start, a TGA by its
    // name) are held to the budget too, so that no second reading can slip past it.
    std::vector<const Format*> readings = {chosen};
    for (const Format& f : kFormats) {
        if (&f == chosen) continue;
        if ((f.kind == "SVG" && f.detect(head)) || (f.kind == "TGA" && hasExtension(f, fileName)))
            readings.push_back(&f);
    }
    for (const Format* f : readings) {
        if (!f->read) {
            why = "a " + std::string(f->kind) + " picture, whose size is not checked";
            return false;
        }
        const Result r = f->read(head);
        if (!r.size) {
            why = (f == chosen ? "" : "read as " + std::string(f->kind) + ": ") + r.why;
            return false;
        }
        if (r.size->first <= 0 || r.size->second <= 0) {
            why = "the header gives no size";
            return false;
        }
        // Each side at its largest reading; the kind named is the one with the longest side.
        if (std::max(r.size->first, r.size->second) > std::max(out.width, out.height)) out.kind = f->kind;
        out.width = std::max(out.width, r.size->first);
        out.height = std::max(out.height, r.size->second);
    }
    return true;
}

}   // namespace eng
