// Sound in the mixer's format (signed 16-bit stereo at kMixRate, interleaved): decoded whole (Pcm,
// an effect or a voice), or read piece by piece (MusicSource, what the mixer plays as music).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

constexpr int kMixRate = 44100;

// Decoded sound.
struct Pcm {
    std::vector<std::int16_t> samples;   // left, right, left, right, ...
    std::size_t frames() const { return samples.size() / 2; }
    std::size_t bytes() const { return samples.size() * sizeof(std::int16_t); }
};

class MusicSource {
public:
    virtual ~MusicSource() = default;
    // Writes up to `frames` stereo frames to `out`; fewer only at the end (0 after it).
    virtual std::size_t read(std::int16_t* out, std::size_t frames) = 0;
    // Back to the beginning; false when that cannot be done.
    virtual bool rewind() = 0;
};

}   // namespace eng
