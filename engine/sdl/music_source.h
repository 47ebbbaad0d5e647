// Sound read piece by piece, in the mixer's format (signed 16-bit stereo at kMixRate): what the
// mixer plays as music.
#pragma once

#include <cstddef>
#include <cstdint>

namespace eng::sdl {

constexpr int kMixRate = 44100;

class MusicSource {
public:
    virtual ~MusicSource() = default;
    // Writes up to `frames` stereo frames to `out`; fewer only at the end (0 after it).
    virtual std::size_t read(std::int16_t* out, std::size_t frames) = 0;
    // Back to the beginning; false when that cannot be done.
    virtual bool rewind() = 0;
};

}  // namespace eng::sdl
