// What one pull of the phone's sound costs the app's audio thread: GameLoop.readAudio's work for
// one 1024-frame buffer (21 ms at 48 kHz) through the outlet, with 32 effects playing and the
// game's title music decoded as it plays, at the two rates phones run at. The pull takes the
// outlet's and the mixer's locks, as it does beside a running game.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/sound/pulled_audio.h"

namespace {

constexpr std::size_t kBufferFrames = 1024;
const std::string kMusic = TUMBLEROOT_DEFAULT_RESOURCES "/MAIN SCRREN.mp3";
const std::string kEffect = TUMBLEROOT_DEFAULT_RESOURCES "/Sun_Fantastic.mp3";

void BM_PullBuffer(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    eng::PulledAudio audio(rate);
    eng::AudioOutlet outlet;
    outlet.connect(&audio);
    for (int i = 0; i < eng::PulledAudio::kChannels; ++i) {
        if (audio.playEffect(kEffect, true, 1, (i % 3) - 1.0f, 0.5f) == 0) {
            state.SkipWithError(("cannot play " + kEffect).c_str());
            return;
        }
    }
    audio.playBackgroundMusic(kMusic, true);
    if (!audio.isBackgroundMusicPlaying()) {
        state.SkipWithError(("cannot play " + kMusic).c_str());
        return;
    }
    std::array<std::int16_t, kBufferFrames * 2> buffer{};
    for (auto _ : state) {
        outlet.read(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }
    outlet.connect(nullptr);
    state.counters["buffer_ms"] = 1000.0 * kBufferFrames / rate;
}
BENCHMARK(BM_PullBuffer)->Arg(44100)->Arg(48000)->ArgName("rate");

}   // namespace
