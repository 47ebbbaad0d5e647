// The kind and pixel size of a picture, read from the first bytes of its file without decoding
// it, so that a picture too large to hold can be refused before any decoder allocates for it.
//
// The kind is the one the image decoder would pick: formats are tried in its order by their
// signatures, the first that matches wins; TGA, which has none, is known by its extension. Should
// the decoder still turn that kind down and go on, the kinds it could reach whatever the first
// bytes (an SVG root anywhere in the start, a TGA by name) are read too, and the larger size
// counts. Formats whose size this reader cannot vouch for (TIFF, ICO, LBM, XPM, ...) are not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace eng {

struct ImageHeader {
    std::string kind;   // "PNG", "BMP", "JPEG", "GIF", "SVG", "WEBP", "QOI", "PNM", "PCX", "XCF", "TGA"
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// How much of a file readImageHeader wants: enough for a JPEG's metadata before its frame header
// and an SVG's root element.
constexpr std::size_t kImageHeadBytes = 256 * 1024;

// Reads `head` (the start of the file, up to kImageHeadBytes) of the picture named `fileName`
// (only its extension counts; empty for bytes with no name). False, with `why`, when the kind is
// unknown or the header is damaged or cut short.
bool readImageHeader(std::span<const unsigned char> head, std::string_view fileName, ImageHeader& out,
                     std::string& why);

}   // namespace eng
