// The game's single source of randomness: a seeded 32-bit generator (xoshiro128**), replaceable in
// tests, with an optional queue of injected values returned first (the headless driver's `random`
// command). Named random32 so as not to shadow the C library's own arc4random.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace eng {

class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 1) { reseed(seed); }
    void reseed(std::uint32_t seed);
    std::uint32_t next();
    // Uniform real in [-1, 1] from this source (for "value ± variance").
    float nextMinus1To1();
    void inject(const std::vector<std::uint32_t>& values);   // returned before the seeded sequence resumes

private:
    std::uint32_t s_[4]{};
    std::deque<std::uint32_t> injected_;
};

// The engine's source (Engine::random()); a uniform value in [0, 2^32).
std::uint32_t random32();
// Uniform in [0, n) for n > 0 (0 for n == 0).
std::uint32_t randomBelow(std::uint32_t n);
// Uniform real in [-1, 1] (for "value ± variance").
float randomMinus1To1();

}   // namespace eng
