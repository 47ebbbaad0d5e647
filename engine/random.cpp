#include "engine/random.h"

#include "engine/engine.h"

namespace eng {
namespace {
inline std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix64 spreads a small seed over the whole state, so seeds 1 and 2 give unrelated streams
// and the state is never all zero.
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Used only when no engine exists (a unit test of a lone component).
RandomSource& fallbackSource() {
    static RandomSource source(1);
    return source;
}

RandomSource& currentSource() {
    Engine* engine = Engine::current();
    return engine ? engine->random() : fallbackSource();
}
}   // namespace

void RandomSource::reseed(std::uint32_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = splitmix64(x), b = splitmix64(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
    injected_.clear();
}

std::uint32_t RandomSource::next() {
    if (!injected_.empty()) {
        std::uint32_t v = injected_.front();
        injected_.pop_front();
        return v;
    }
    // xoshiro128**
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float RandomSource::nextMinus1To1() {
    const double unit = static_cast<double>(next()) / 4294967295.0;
    return static_cast<float>(unit * 2.0 - 1.0);
}

void RandomSource::inject(const std::vector<std::uint32_t>& values) {
    injected_.insert(injected_.end(), values.begin(), values.end());
}

std::uint32_t random32() { return currentSource().next(); }

// A plain remainder, so an injected value V picks V mod n: a script that injects 2 before a draw
// over five items knows it gets item 2. The bias is below 2^-28 for the game's small ranges.
std::uint32_t randomBelow(std::uint32_t n) { return n == 0 ? 0 : random32() % n; }

float randomMinus1To1() { return currentSource().nextMinus1To1(); }

}   // namespace eng
