// What the desktop sound costs the audio thread: one 1024-frame buffer (23 ms of sound) mixed
// from a number of playing effects, with and without music decoded from an MP3 file as it plays,
// and with the first effect played as speech (the music then gives way under it).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sound/mp3_stream.h"
#include "engine/sound/sound_mixer.h"

namespace {

using eng::Mp3Stream;
using eng::Pcm;
using eng::SoundMixer;

constexpr std::size_t kBufferFrames = 1024;
const std::string kTune = TUMBLEROOT_SOURCE_DIR "/tests/desktop/fixtures/beep.mp3";

std::shared_ptr<const Pcm> tone() {
    auto pcm = std::make_shared<Pcm>();
    for (int i = 0; i < 44100; ++i) {
        const auto v = static_cast<std::int16_t>((i % 100) * 100 - 5000);
        pcm->samples.insert(pcm->samples.end(), {v, v});
    }
    return pcm;
}

void BM_MixBuffer(benchmark::State& state) {
    SoundMixer mixer;
    const auto sound = tone();
    for (int ch = 0; ch < state.range(0); ++ch)
        mixer.play(ch, sound, true, 0.8f, 1.0f, 0.5f, ch == 0 && state.range(2));
    std::string why;
    std::unique_ptr<Mp3Stream> music = state.range(1) ? Mp3Stream::open(kTune, why) : nullptr;
    if (state.range(1) && !music) {
        state.SkipWithError(("cannot open " + kTune + ": " + why).c_str());
        return;
    }
    mixer.startMusic(music.get(), true);
    std::vector<std::int16_t> out(kBufferFrames * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBuffer)
    ->ArgsProduct({{0, 4, 32}, {0, 1}, {0}})
    ->ArgsProduct({{4, 32}, {1}, {1}})
    ->ArgNames({"effects", "music", "speech"});

}   // namespace
