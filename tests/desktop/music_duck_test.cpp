// The music giving way under speech in the game's mixer: lowered under a voice played as speech
// and only then, down before the voice's first word, held through the pause between two clips of
// one sentence, back after, in a smooth glide; the music volume itself untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/sound/sound_mixer.h"

namespace {

using eng::MusicDuck;
using eng::Pcm;
using eng::SoundMixer;

constexpr int kRate = 44100;
constexpr std::int16_t kTune = 20000;

// Music that never ends, every sample kTune.
class Steady : public eng::MusicSource {
public:
    std::size_t read(std::int16_t* out, std::size_t frames) override {
        std::fill_n(out, frames * 2, kTune);
        return frames;
    }
    bool rewind() override { return true; }
};

// A voice of `seconds` of silence: what the mixer puts out is the music alone.
std::shared_ptr<const Pcm> quietVoice(double seconds) {
    auto pcm = std::make_shared<Pcm>();
    pcm->samples.assign(2 * static_cast<std::size_t>(seconds * kRate), 0);
    return pcm;
}

// The left samples of the next `seconds` of output.
std::vector<int> left(SoundMixer& mixer, double seconds) {
    const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::int16_t> out(2 * frames);
    mixer.mix(out.data(), frames);
    std::vector<int> l(frames);
    for (std::size_t i = 0; i < frames; ++i) l[i] = out[2 * i];
    return l;
}

// How far `level` is below the music at volume `volume`, in dB.
double below(int level, float volume) { return 20 * std::log10(kTune * volume / std::max(level, 1)); }

TEST(MusicDuck, TheMusicIsLoweredUnderSpeechOnly) {
    struct Case {
        const char* what;
        bool speech;
        float voiceVolume;
        bool pausedVoice;
        float musicVolume;
        double expectedDecibelsBelow;   // the music half a second in
    };
    const Case cases[] = {
        {"under speech the music is lowered", true, 1.0f, false, 0.5f, MusicDuck::kDepthDecibels},
        {"under a plain effect it is not", false, 1.0f, false, 0.5f, 0},
        {"a muted voice is not heard, so nothing gives way", true, 0.0f, false, 0.5f, 0},
        {"nor under a paused one", true, 1.0f, true, 0.5f, 0},
        {"at full music volume the duck is the same", true, 1.0f, false, 1.0f, MusicDuck::kDepthDecibels},
    };
    for (const Case& c : cases) {
        SoundMixer mixer(kRate);
        Steady tune;
        mixer.setMusicVolume(c.musicVolume);
        mixer.startMusic(&tune, true);
        mixer.play(0, quietVoice(2.0), false, c.voiceVolume, 1, 1, c.speech);
        if (c.pausedVoice) mixer.pauseAll();
        const std::vector<int> out = left(mixer, 0.5);
        EXPECT_NEAR(below(out.back(), c.musicVolume), c.expectedDecibelsBelow, 0.1) << c.what;
        EXPECT_FLOAT_EQ(mixer.musicVolume(), c.musicVolume) << c.what << ": the volume reads as it was set";
    }
}

TEST(MusicDuck, MutedMusicStaysSilentUnderSpeechAndAfter) {
    SoundMixer mixer(kRate);
    Steady tune;
    mixer.setMusicVolume(0);
    mixer.startMusic(&tune, true);
    mixer.play(0, quietVoice(0.3), false, 1, 1, 1, true);
    for (int s : left(mixer, 3.0)) ASSERT_EQ(s, 0);
    EXPECT_FLOAT_EQ(mixer.musicVolume(), 0.0f);
}

TEST(MusicDuck, DownBeforeTheWordHeldBetweenClipsAndBackAfter) {
    SoundMixer mixer(kRate);
    Steady tune;
    mixer.setMusicVolume(0.5f);
    mixer.startMusic(&tune, true);
    const double depth = MusicDuck::kDepthDecibels;

    // A clip opens with 50 ms of silence: by then the music is (nearly) all the way down.
    mixer.play(0, quietVoice(0.6), false, 1, 1, 1, true);
    std::vector<int> out = left(mixer, 0.05);
    EXPECT_GT(below(out.back(), 0.5f), depth - 1) << "down before the first word";
    out = left(mixer, 0.55);
    EXPECT_NEAR(below(out.back(), 0.5f), depth, 0.1) << "down while the voice speaks";

    // The sentence goes on in a second clip a quarter of a second later: no rise in between.
    out = left(mixer, 0.25);
    for (int s : out) ASSERT_GT(below(s, 0.5f), depth - 0.5) << "the music pumped up between two clips";
    mixer.play(1, quietVoice(0.5), false, 1, 1, 1, true);
    out = left(mixer, 0.5);
    EXPECT_NEAR(below(out.back(), 0.5f), depth, 0.1);

    // Once the voices are done the music comes back, gliding, to exactly its volume.
    out = left(mixer, MusicDuck::kHoldSeconds + MusicDuck::kReleaseSeconds + 0.05);
    EXPECT_EQ(out.back(), kTune / 2) << "back after the speech";
    EXPECT_LT(below(out[out.size() / 2], 0.5f), depth - 1) << "rising on the way";
    int steepest = 0;
    for (std::size_t i = 1; i < out.size(); ++i) steepest = std::max(steepest, std::abs(out[i] - out[i - 1]));
    EXPECT_LE(steepest, 20) << "a glide, not a step";
    EXPECT_FLOAT_EQ(mixer.musicDuck(), 1.0f);
}

TEST(MusicDuck, MusicStartedUnderAVoiceStartsLowered) {
    SoundMixer mixer(kRate);
    Steady tune;
    mixer.setMusicVolume(0.5f);
    mixer.play(0, quietVoice(1.0), false, 1, 1, 1, true);
    left(mixer, 0.2);
    mixer.startMusic(&tune, true);
    EXPECT_NEAR(below(left(mixer, 0.01).front(), 0.5f), MusicDuck::kDepthDecibels, 0.1);
}

}   // namespace
