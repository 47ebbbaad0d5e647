#include "engine/decode/picture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

#include "engine/image_header.h"
#include "engine/texture_cache.h"

namespace eng::decode {
namespace {

// What the decoder holds on this thread: every allocation it makes is counted, and one that would
// take it past the ceiling set for the picture being decoded fails (the decoder then fails too).
struct DecodeBudget {
    std::size_t ceiling = 0;
    std::size_t live = 0;
    std::size_t peak = 0;
};
thread_local DecodeBudget budget;

constexpr std::size_t kPrefix = 16;   // keeps the caller's block 16-byte aligned

void* guardedAlloc(std::size_t size) {
    if (size > budget.ceiling || budget.live > budget.ceiling - size) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kPrefix));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    budget.live += size;
    budget.peak = std::max(budget.peak, budget.live);
    return block + kPrefix;
}

std::size_t blockSize(void* p) {
    std::size_t size = 0;
    std::memcpy(&size, static_cast<unsigned char*>(p) - kPrefix, sizeof size);
    return size;
}

void guardedFree(void* p) {
    if (!p) return;
    budget.live -= blockSize(p);
    std::free(static_cast<unsigned char*>(p) - kPrefix);
}

void* guardedRealloc(void* p, std::size_t size) {
    if (!p) return guardedAlloc(size);
    void* grown = guardedAlloc(size);
    if (!grown) return nullptr;   // the old block stays the decoder's, which frees it
    std::memcpy(grown, p, std::min(size, blockSize(p)));
    guardedFree(p);
    return grown;
}

}   // namespace
}   // namespace eng::decode

#define STBI_MALLOC(size) eng::decode::guardedAlloc(size)
#define STBI_REALLOC(p, size) eng::decode::guardedRealloc(p, size)
#define STBI_FREE(p) eng::decode::guardedFree(p)
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 4096
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng::decode {
namespace {
static_assert(TextureCache::kMaxImageSide == STBI_MAX_DIMENSIONS);

// The kinds this decoder reads safely. Left out, though it has readers for them: JPEG (its Huffman
// tables are written past their end by a hostile file) and PNM (its 16-bit path writes past its
// buffer), both found by the differential fuzz target within a minute; TGA (no signature, so any
// bytes may be read as one). The game ships only PNG.
constexpr std::string_view kDecodable[] = {"PNG", "BMP", "GIF"};

std::string sizeText(std::int64_t w, std::int64_t h) { return std::to_string(w) + " x " + std::to_string(h); }

}   // namespace

bool decodableKind(std::string_view kind) {
    return std::find(std::begin(kDecodable), std::end(kDecodable), kind) != std::end(kDecodable);
}

bool Pixels::findOpaque() {
    opaque = true;
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            opaque = false;
            break;
        }
    }
    return opaque;
}

std::size_t decodeCeiling(int width, int height, std::size_t encodedBytes) {
    // A 16-bit RGBA PNG holds its inflated rows, its 16-bit pixels and their 8-bit copy at once:
    // about 21 bytes a pixel; the compressed data is copied once more.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return 24 * pixels + 2 * encodedBytes + (4u << 20);
}

std::size_t lastDecodePeak() { return budget.peak; }

bool pictureSize(std::span<const std::uint8_t> bytes, std::string_view name, int& width, int& height,
                 std::string& why) {
    budget = DecodeBudget{};   // nothing held yet, whatever an earlier decode held
    ImageHeader header;
    if (!readImageHeader(bytes.first(std::min(bytes.size(), kImageHeadBytes)), name, header, why)) return false;
    if (!decodableKind(header.kind)) {
        why = header.kind + " pictures are not decoded (PNG, BMP and GIF are)";
        return false;
    }
    if (header.width > TextureCache::kMaxImageSide || header.height > TextureCache::kMaxImageSide) {
        why = header.kind + " of " + sizeText(header.width, header.height) + ", more than " +
              std::to_string(TextureCache::kMaxImageSide) + " a side";
        return false;
    }
    if (bytes.size() > static_cast<std::size_t>(0x7fffffff)) {
        why = "the file is too large";
        return false;
    }

    // The decoder's own reading of the size it will allocate for, before it allocates.
    int w = 0, h = 0, channels = 0;
    budget = DecodeBudget{1u << 20, 0, 0};
    const int known = stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels);
    budget.ceiling = 0;
    if (!known) {
        why = header.kind + " header the decoder cannot read: " + stbi_failure_reason();
        return false;
    }
    if (w != header.width || h != header.height) {
        why = header.kind + " says " + sizeText(header.width, header.height) + " in one reading and " + sizeText(w, h) +
              " in the decoder's";
        return false;
    }
    if (w <= 0 || h <= 0) {
        why = "the picture has no pixels";
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool decodePicture(std::span<const std::uint8_t> bytes, std::string_view name, Pixels& out, std::string& why) {
    out = Pixels{};
    int width = 0, height = 0;
    if (!pictureSize(bytes, name, width, height, why)) return false;
    budget = DecodeBudget{decodeCeiling(width, height, bytes.size()), 0, 0};
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        budget.ceiling = 0;
        why = std::string("does not decode: ") + stbi_failure_reason();
        return false;
    }
    if (w != width || h != height) {
        stbi_image_free(data);
        budget.ceiling = 0;
        why = "decoded to " + sizeText(w, h) + " after its header said " + sizeText(width, height);
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    budget.ceiling = 0;
    out.findOpaque();
    return true;
}

namespace {

// Reads up to `most` bytes from the start of a picture file of at most kMaxFileBytes; false, with
// `why`, when it cannot be read, is empty or is larger.
bool readPictureFile(const std::string& path, std::size_t most, std::vector<std::uint8_t>& bytes, std::string& why) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxFileBytes) {
        why = size <= 0 ? "the file is empty"
                        : "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    }
    bytes.resize(std::min(static_cast<std::size_t>(size), most));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        why = "cannot be read";
        return false;
    }
    return true;
}

}   // namespace

bool decodePictureFile(const std::string& path, Pixels& out, std::string& why) {
    out = Pixels{};
    std::vector<std::uint8_t> bytes;
    return readPictureFile(path, kMaxFileBytes, bytes, why) && decodePicture(bytes, path, out, why);
}

bool pictureFileSize(const std::string& path, int& width, int& height, std::string& why) {
    std::vector<std::uint8_t> head;
    return readPictureFile(path, kImageHeadBytes, head, why) && pictureSize(head, path, width, height, why);
}

}   // namespace eng::decode
