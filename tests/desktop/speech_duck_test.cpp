// The music and the other effects giving way under speech in the game's mixer: lowered under a
// voice played as speech and only then, down before the voice's first word, held through the pause
// between two clips of one sentence, back after, in a smooth glide; the volumes themselves
// untouched, and speech itself never lowered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/sound/sound_mixer.h"

namespace {

using eng::SpeechDuck;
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

// A sound of `seconds` with every sample `level`.
std::shared_ptr<const Pcm> steadySound(double seconds, std::int16_t level) {
    auto pcm = std::make_shared<Pcm>();
    pcm->samples.assign(2 * static_cast<std::size_t>(seconds * kRate), level);
    return pcm;
}

// One side's samples of the next `seconds` of output.
std::vector<int> side(SoundMixer& mixer, double seconds, int which) {
    const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::int16_t> out(2 * frames);
    mixer.mix(out.data(), frames);
    std::vector<int> l(frames);
    for (std::size_t i = 0; i < frames; ++i) l[i] = out[2 * i + static_cast<std::size_t>(which)];
    return l;
}
std::vector<int> left(SoundMixer& mixer, double seconds) { return side(mixer, seconds, 0); }
std::vector<int> right(SoundMixer& mixer, double seconds) { return side(mixer, seconds, 1); }

int steepestStep(const std::vector<int>& out) {
    int steepest = 0;
    for (std::size_t i = 1; i < out.size(); ++i) steepest = std::max(steepest, std::abs(out[i] - out[i - 1]));
    return steepest;
}

// How far `level` is below the music at volume `volume`, in dB.
double below(int level, float volume) { return 20 * std::log10(kTune * volume / std::max(level, 1)); }

TEST(SpeechDuck, TheMusicIsLoweredUnderSpeechOnly) {
    struct Case {
        const char* what;
        bool speech;
        float voiceVolume;
        bool pausedVoice;
        float musicVolume;
        double expectedDecibelsBelow;   // the music half a second in
    };
    const Case cases[] = {
        {"under speech the music is lowered", true, 1.0f, false, 0.5f, SpeechDuck::kMusic.depthDecibels},
        {"under a plain effect it is not", false, 1.0f, false, 0.5f, 0},
        {"a muted voice is not heard, so nothing gives way", true, 0.0f, false, 0.5f, 0},
        {"nor under a paused one", true, 1.0f, true, 0.5f, 0},
        {"at full music volume the duck is the same", true, 1.0f, false, 1.0f, SpeechDuck::kMusic.depthDecibels},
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

TEST(SpeechDuck, MutedMusicStaysSilentUnderSpeechAndAfter) {
    SoundMixer mixer(kRate);
    Steady tune;
    mixer.setMusicVolume(0);
    mixer.startMusic(&tune, true);
    mixer.play(0, quietVoice(0.3), false, 1, 1, 1, true);
    for (int s : left(mixer, 3.0)) ASSERT_EQ(s, 0);
    EXPECT_FLOAT_EQ(mixer.musicVolume(), 0.0f);
}

TEST(SpeechDuck, DownBeforeTheWordHeldBetweenClipsAndBackAfter) {
    SoundMixer mixer(kRate);
    Steady tune;
    mixer.setMusicVolume(0.5f);
    mixer.startMusic(&tune, true);
    const double depth = SpeechDuck::kMusic.depthDecibels;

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
    out = left(mixer, SpeechDuck::kMusic.holdSeconds + SpeechDuck::kMusic.releaseSeconds + 0.05);
    EXPECT_EQ(out.back(), kTune / 2) << "back after the speech";
    EXPECT_LT(below(out[out.size() / 2], 0.5f), depth - 1) << "rising on the way";
    EXPECT_LE(steepestStep(out), 20) << "a glide, not a step";
    EXPECT_FLOAT_EQ(mixer.musicDuck(), 1.0f);
}

TEST(SpeechDuck, MusicStartedUnderAVoiceStartsLowered) {
    SoundMixer mixer(kRate);
    Steady tune;
    mixer.setMusicVolume(0.5f);
    mixer.play(0, quietVoice(1.0), false, 1, 1, 1, true);
    left(mixer, 0.2);
    mixer.startMusic(&tune, true);
    EXPECT_NEAR(below(left(mixer, 0.01).front(), 0.5f), SpeechDuck::kMusic.depthDecibels, 0.1);
}

// The effects: a speech voice on the left only, an effect (or a second voice) on the right only,
// so each side of the output is one of them. No music.
TEST(SpeechDuck, TheOtherEffectsGiveWayToSpeechAndSpeechNeverDoes) {
    constexpr std::int16_t kVoice = 12000, kEffect = 10000;
    const double depth = SpeechDuck::kEffects.depthDecibels;
    struct Case {
        const char* what;
        bool voiceIsSpeech;
        bool effectIsSpeech;
        float effectsVolume;   // both sounds' volume, as the effects volume sets it
        double voiceBelow;     // dB below its own level, half a second in
        double effectBelow;
    };
    const Case cases[] = {
        {"an effect under a voice is lowered, the voice is not", true, false, 1.0f, 0, depth},
        {"the same at a lower effects volume", true, false, 0.5f, 0, depth},
        {"two plain effects: nothing gives way", false, false, 1.0f, 0, 0},
        {"two voices: neither gives way", true, true, 1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SoundMixer mixer(kRate);
        mixer.play(0, steadySound(2.0, kVoice), false, c.effectsVolume, 1, 0, c.voiceIsSpeech);
        mixer.play(1, steadySound(2.0, kEffect), false, c.effectsVolume, 0, 1, c.effectIsSpeech);
        mixer.mix(std::vector<std::int16_t>(2 * kRate / 2).data(), kRate / 2 - 1);
        std::vector<std::int16_t> frame(2);
        mixer.mix(frame.data(), 1);
        EXPECT_NEAR(20 * std::log10(kVoice * c.effectsVolume / std::max<int>(frame[0], 1)), c.voiceBelow, 0.1)
            << c.what;
        EXPECT_NEAR(20 * std::log10(kEffect * c.effectsVolume / std::max<int>(frame[1], 1)), c.effectBelow, 0.1)
            << c.what;
    }
}

TEST(SpeechDuck, MutedEffectsStaySilentUnderSpeechAndAfter) {
    SoundMixer mixer(kRate);
    mixer.play(0, quietVoice(0.3), false, 1, 1, 1, true);
    mixer.play(1, steadySound(3.0, 10000), true, 0, 1, 1);
    for (int s : right(mixer, 2.0)) ASSERT_EQ(s, 0);
}

TEST(SpeechDuck, AnEffectOverlappingAWordStepsBackUnderItAndComesBackAfter) {
    constexpr std::int16_t kEffect = 10000;
    const SpeechDuck::Shape shape = SpeechDuck::kEffects;
    SoundMixer mixer(kRate);
    // A call that starts before the word and goes on after it.
    mixer.play(1, steadySound(5.0, kEffect), false, 1, 1, 1);
    EXPECT_EQ(right(mixer, 0.1).back(), kEffect) << "at its level before the word";

    mixer.play(0, quietVoice(0.5), false, 1, 1, 1, true);
    std::vector<int> out = right(mixer, 0.05);
    EXPECT_GT(20 * std::log10(kEffect / static_cast<double>(out.back())), shape.depthDecibels - 1)
        << "down by the word";
    EXPECT_LE(steepestStep(out), 400) << "a glide down, not a step";
    out = right(mixer, 0.45);
    EXPECT_NEAR(20 * std::log10(kEffect / static_cast<double>(out.back())), shape.depthDecibels, 0.1);

    out = right(mixer, shape.holdSeconds + shape.releaseSeconds + 0.05);
    EXPECT_EQ(out.back(), kEffect) << "back to its level after the word";
    EXPECT_LE(steepestStep(out), 40) << "a glide back, not a step";
    EXPECT_FLOAT_EQ(mixer.effectsDuck(), 1.0f);
}

}   // namespace
