// Pictures decoded into plain pixels for any backend, held to the engine's pixel budget for what
// the decoder really allocates, not only for what a header claims.
//
// A picture is decoded only by a decoder that reports the size it will allocate before it does
// (stb_image's own header read): the engine's header reader (image_header.h) and that report must
// agree on the size, the size must be within TextureCache::kMaxImageSide a side, and every
// allocation the decoder then makes is counted against a ceiling worked out from that size, so a
// file that says one size in its header and decodes to another fails instead of allocating.
// Kinds whose decoded size cannot be known beforehand are refused: SVG (a vector picture sized
// by whatever its markup says last), WEBP, QOI, PCX, XCF, and animations past their first frame
// (a GIF is decoded as its first frame, within the screen its header declares). JPEG, PNM and TGA
// are refused too: this decoder's readers of them are not safe on hostile files (picture.cpp).
//
// The pixels are RGBA, 8 bits a channel, straight (not premultiplied) alpha, rows from the top.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng::decode {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;   // width · height · 4 bytes
    bool opaque = false;              // every alpha is 255

    bool empty() const { return width <= 0 || height <= 0; }
    // Whether every pixel is fully opaque (sets `opaque` too).
    bool findOpaque();
};

// The kinds decodePicture decodes, as image_header.h names them.
bool decodableKind(std::string_view kind);

// What decodePicture would allocate for: the size both header readers agree on; false, with
// `why`, when it would refuse the picture before decoding (unknown or undecodable kind, sizes
// that disagree, over the budget). `name` is the file name (its extension can decide the kind).
bool pictureSize(std::span<const std::uint8_t> bytes, std::string_view name, int& width, int& height, std::string& why);

// Decodes a whole encoded picture; false, with `why`, when it is refused or does not decode.
bool decodePicture(std::span<const std::uint8_t> bytes, std::string_view name, Pixels& out, std::string& why);

// Reads and decodes a picture file (at most kMaxFileBytes); false, with `why`, on failure.
bool decodePictureFile(const std::string& path, Pixels& out, std::string& why);

// pictureSize of a picture file, from its first bytes only: what decodePictureFile would allocate
// for, without decoding (false, with `why`, when it would refuse the file before decoding).
bool pictureFileSize(const std::string& path, int& width, int& height, std::string& why);

// The largest picture file read whole: a 4096² picture stored without any compression, and more.
constexpr std::size_t kMaxFileBytes = 96u << 20;

// The most bytes the decoder may hold at once for a picture of this size.
std::size_t decodeCeiling(int width, int height, std::size_t encodedBytes);

// The peak of bytes the last decode on this thread held at once (for the differential fuzz
// target and the tests).
std::size_t lastDecodePeak();

}   // namespace eng::decode
