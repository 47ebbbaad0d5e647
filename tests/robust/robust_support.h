// Pieces the robustness tests share: a scratch folder, files in and out, a full disk, and
// little-endian / big-endian writers for building picture headers byte by byte.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>

#include "tests/engine/services_support.h"

namespace robust {

// A scratch folder removed with all it holds, and whole files in and out: the engine tests' own.
using Scratch = svctest::ScratchDir;
using svctest::readFile;
using svctest::writeFile;

// No file may grow past 0 bytes while this lives, and the signal that says so is ignored: a
// full disk, as far as a writer can tell.
class FullDisk {
public:
    FullDisk() : previous_(::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit none = before_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit before_{};
    void (*previous_)(int);
};

inline std::string le16(std::uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
inline std::string be16(std::uint32_t v) { return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)}; }
inline std::string be32(std::uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// A BMP of 24-bit pixels: the 54 bytes of its headers, then `w` × `h` grey pixels only when
// `withPixels` (a header alone can claim any size).
inline std::string bmp(std::int32_t w, std::int32_t h, bool withPixels) {
    const std::uint32_t row = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    const std::uint32_t pixels = withPixels ? row * static_cast<std::uint32_t>(h < 0 ? -h : h) : 0;
    return "BM" + le32(54 + pixels) + le32(0) + le32(54) + le32(40) + le32(static_cast<std::uint32_t>(w)) +
           le32(static_cast<std::uint32_t>(h)) + le16(1) + le16(24) + le32(0) + le32(pixels) + le32(2835) + le32(2835) +
           le32(0) + le32(0) + std::string(pixels, '\x80');
}

// The signature and IHDR chunk of a PNG, then (when `whole`) its end chunk: no image data.
inline std::string pngHeader(std::uint32_t w, std::uint32_t h, bool whole = true) {
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5) +
           std::string("\0\0\0\0", 4) + (whole ? std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12) : std::string());
}

}   // namespace robust
