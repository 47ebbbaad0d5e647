// The game's sound mixer on made-up sounds, and the MP3 decoding it is fed with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "desktop_test_support.h"
#include "engine/sound/mp3_stream.h"
#include "engine/sound/sound_mixer.h"

namespace {

using eng::MusicSource;
using eng::Pcm;
using eng::SoundMixer;

// A sound of `frames` frames, every left sample `left` and every right one `right`.
std::shared_ptr<const Pcm> flat(std::size_t frames, std::int16_t left, std::int16_t right) {
    auto pcm = std::make_shared<Pcm>();
    // Samples are interleaved, left then right, so each frame adds two entries and the vector ends
    // up 2 * frames long.
    for (std::size_t i = 0; i < frames; ++i) pcm->samples.insert(pcm->samples.end(), {left, right});
    return pcm;
}

// Returns the next `frames` frames as interleaved stereo. The buffer starts out filled with 12345
// rather than zeros, so a sample the mixer failed to write would not pass for silence.
std::vector<std::int16_t> mixed(SoundMixer& mixer, std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

// Music that counts its frames: frame i has the value i on both sides.
class Counting : public MusicSource {
public:
    explicit Counting(std::size_t length) : length_(length) {}
    // Gives a short count when the end falls inside the request and 0 from then on, until rewind()
    // sets the position back to the start.
    std::size_t read(std::int16_t* out, std::size_t frames) override {
        std::size_t n = 0;
        for (; n < frames && at_ < length_; ++n, ++at_) out[2 * n] = out[2 * n + 1] = static_cast<std::int16_t>(at_);
        return n;
    }
    bool rewind() override {
        ++rewinds;
        at_ = 0;
        return true;
    }
    int rewinds = 0;

private:
    std::size_t length_;
    std::size_t at_ = 0;
};

TEST(SoundMixer, VoicesSumWithTheirVolumeAndLevelsAndStayUnderFullScale) {
    SoundMixer mixer;
    EXPECT_EQ(mixed(mixer, 4), std::vector<std::int16_t>(8, 0)) << "nothing playing is silence";

    // 1000 at half volume adds 500 on the left and nothing on the right. With the next sound's 200
    // and 400 that makes 700 and 400 in each frame.
    mixer.play(0, flat(100, 1000, 1000), false, 0.5f, 1.0f, 0.0f);   // left only, half volume
    mixer.play(1, flat(100, 200, 400), false, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{700, 400, 700, 400}));

    // Two more sounds at 30000 take the left sum to 700 + 60000 and the right one to 400 - 60000,
    // both far outside 16 bits. The gain is 29204 / 60700, about 0.481, and the right side times
    // that is -28675.
    mixer.play(2, flat(100, 30000, -30000), false, 1.0f, 1.0f, 1.0f);
    mixer.play(3, flat(100, 30000, -30000), false, 1.0f, 1.0f, 1.0f);
    const auto loud = mixed(mixer, 1);   // the limiter holds the louder side at its ceiling
    EXPECT_EQ(loud[0], 29204);           // 60700 brought down to -1 dBFS
    EXPECT_EQ(loud[1], -28675);          // -59600 by the same gain: both sides share it

    mixer.setVolume(0, 7.0f);   // clamped to full
    EXPECT_FLOAT_EQ(mixer.volume(0), 1.0f);
    // NaN compares false with everything, so a plain clamp to a range can let it through. It has
    // to end up as silence.
    mixer.setVolume(1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(mixer.volume(1), 0.0f);
    mixer.play(40, flat(10, 1, 1), false, 1, 1, 1);   // no such channel: nothing happens
    mixer.halt(-1);
    EXPECT_FALSE(mixer.playing(40));
}

TEST(SoundMixer, ASoundEndsOrLoopsAndPausedOnesWait) {
    SoundMixer mixer;
    mixer.play(0, flat(3, 100, 100), false, 1, 1, 1);
    mixer.play(1, flat(2, 10, 10), true, 1, 1, 1);
    // One call covers both the end of the first sound and two wraps of the second: three frames of
    // 100 + 10, then two of 10 alone.
    const auto out = mixed(mixer, 5);
    EXPECT_EQ(out, (std::vector<std::int16_t>{110, 110, 110, 110, 110, 110, 10, 10, 10, 10}));
    EXPECT_FALSE(mixer.playing(0)) << "a sound played once has ended";
    EXPECT_TRUE(mixer.playing(1)) << "a looping one goes on";

    mixer.pauseAll();
    EXPECT_EQ(mixed(mixer, 3), std::vector<std::int16_t>(6, 0));
    EXPECT_TRUE(mixer.playing(1)) << "paused still counts as playing";
    mixer.play(2, flat(4, 5, 5), false, 1, 1, 1);   // played after the pause: heard
    // Only the new sound's 5 comes out here. After resumeAll() the looping sound's 10 joins it,
    // which gives 15.
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{5, 5}));
    mixer.resumeAll();
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{15, 15}));

    // A muted looping sound still moves on, so it comes back where it would have been.
    mixer.haltAll();
    auto ramp = std::make_shared<Pcm>();
    for (std::int16_t i = 0; i < 10; ++i) ramp->samples.insert(ramp->samples.end(), {i, i});
    mixer.play(0, ramp, true, 0, 1, 1);
    // 13 frames through a loop of 10 leave the position at frame 3, whose value is 3. Had the
    // muted sound stood still, the next frame would be 0.
    mixed(mixer, 13);
    mixer.setVolume(0, 1);
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{3, 3}));
}

TEST(SoundMixer, FinishedSoundsAreLetGoOnlyWhenAsked) {
    SoundMixer mixer;
    std::shared_ptr<const Pcm> sound = flat(2, 1, 1);
    mixer.play(0, sound, false, 1, 1, 1);
    // Four frames are asked of a two-frame sound, so it ends inside this call.
    mixed(mixer, 4);
    EXPECT_EQ(mixer.soundOn(0), nullptr);
    // One reference is the test's own, the other is still held by the mixer although the channel
    // already reports no sound.
    EXPECT_EQ(sound.use_count(), 2) << "the audio thread never frees";
    mixer.dropFinished();
    EXPECT_EQ(sound.use_count(), 1);
}

TEST(SoundMixer, MusicPlaysOverTheEffectsLoopsPausesAndEnds) {
    SoundMixer mixer;
    Counting tune(3);
    mixer.setMusicVolume(0.5f);
    mixer.startMusic(&tune, true);
    mixer.play(0, flat(10, 100, 100), false, 1, 1, 1);
    // The tune runs 0, 1, 2, 0, 1 at half volume over a steady 100. The halves round up, so 100.5
    // becomes 101, and the single wrap accounts for the one rewind.
    EXPECT_EQ(mixed(mixer, 5), (std::vector<std::int16_t>{100, 100, 101, 101, 101, 101, 100, 100, 101, 101}));
    EXPECT_EQ(tune.rewinds, 1);

    mixer.pauseMusic();
    EXPECT_TRUE(mixer.musicPaused());
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{100, 100}));
    mixer.resumeMusic();
    mixer.halt(0);
    // Five frames of a three-frame loop left the tune at frame 2, which is 1 at half volume. Had
    // the pause consumed a frame, the tune would have wrapped to 0.
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{1, 1})) << "on from where it paused";

    Counting once(2);
    mixer.startMusic(&once, false);
    mixed(mixer, 4);
    EXPECT_FALSE(mixer.musicPlaying()) << "music played once ends";

    Counting empty(0);
    // rewind() succeeds here, yet read() still returns 0. A mixer that kept rewinding until it got
    // frames would never return.
    mixer.startMusic(&empty, true);
    EXPECT_EQ(mixed(mixer, 2), std::vector<std::int16_t>(4, 0));
    EXPECT_FALSE(mixer.musicPlaying()) << "music with nothing in it does not loop for ever";
}

TEST(SoundMixer, ManyLoudSoundsTogetherNeverReachFullScale) {
    SoundMixer mixer;
    for (int ch = 0; ch < SoundMixer::kChannels; ++ch) {
        // On the right every channel pushes the same way, the worst case for the sum, while on the
        // left they alternate in sign. The lengths differ by 37 frames, so from frame 3000 on the
        // sum falls in steps, not all at once.
        mixer.play(ch, flat(3000 + 37 * ch, ch % 2 ? 32767 : -32768, 32767), false, 1.0f, 1.0f, 1.0f);
    }
    std::vector<std::int16_t> out(2 * 5000);
    mixer.mix(out.data(), 5000);
    int loudest = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (std::int16_t s : out) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_LE(loudest, 29204) << "the limiter's ceiling, -1 dBFS";
}

TEST(SoundMixer, AnIdenticalSoundStartedTogetherStacksOnlyAFewTimes) {
    struct Case {
        const char* what;
        bool mixBetween;   // the mixer runs between the starts (the sounds start in different frames)
        bool sameSound;
        int expected;   // the mixed value of the first frame after the last start
    };
    const Case cases[] = {
        {"seven pops in one frame sound as three", false, true, 3 * 100},
        {"seven different sounds in one frame all sound", false, false, 7 * 100},
        {"the same sound started in seven frames stacks seven times", true, true, 7 * 100},
    };
    for (const Case& c : cases) {
        SoundMixer mixer;
        const auto pop = flat(10000, 100, 100);
        std::vector<std::int16_t> out(2);
        for (int ch = 0; ch < 7; ++ch) {
            // flat() makes a new Pcm at each call, so the "different" sounds have equal samples
            // but are separate objects. What counts as identical is the shared object, not its
            // content.
            mixer.play(ch, c.sameSound ? pop : flat(10000, 100, 100), false, 1.0f, 1.0f, 1.0f);
            // No mix follows the seventh start, so the call after the loop is the first to hold
            // all seven sounds.
            if (c.mixBetween && ch < 6) mixer.mix(out.data(), 1);
        }
        mixer.mix(out.data(), 1);
        EXPECT_EQ(out[0], c.expected) << c.what;
        for (int ch = 0; ch < 7; ++ch) EXPECT_TRUE(mixer.playing(ch)) << c.what << ": a silent copy keeps its channel";
    }
}

TEST(Mp3Decoding, VoicesComeOutAsStereoAtTheMixRateAndDamagedFilesAreNamed) {
    std::string why;
    const auto beep = eng::decodeMp3(desktop_test::fixture("beep.mp3"), why);   // 22.05 kHz mono
    ASSERT_NE(beep, nullptr) << why;
    // 0.4 s of sound once the encoder's delay and padding are left out, whatever the mixing rate.
    EXPECT_NEAR(static_cast<double>(beep->frames()) / eng::kMixRate, 0.400, 0.001);
    // The fourth argument replaces the default output rate. The third is the length limit in
    // seconds, here far above the clip's 0.4.
    const auto at48 = eng::decodeMp3(desktop_test::fixture("beep.mp3"), why, 120, 48000);
    ASSERT_NE(at48, nullptr) << why;
    EXPECT_NEAR(static_cast<double>(at48->frames()) / 48000, 0.400, 0.001);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < beep->frames(); ++i) differing += beep->samples[2 * i] != beep->samples[2 * i + 1];
    EXPECT_EQ(differing, 0u) << "mono comes out the same on both sides";

    const auto cut = eng::decodeMp3(desktop_test::fixture("beep.mp3"), why, 0.1);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->frames(), static_cast<std::size_t>(0.1 * eng::kMixRate)) << "a long sound is cut";

    for (const char* name : {"not_a_sound.mp3", "no_such_file.mp3"}) {
        // Cleared each time round, so that a reason left by an earlier call cannot satisfy the
        // check below.
        why.clear();
        EXPECT_EQ(eng::decodeMp3(desktop_test::fixture(name), why), nullptr) << name;
        EXPECT_FALSE(why.empty()) << name;
    }

    auto stream = eng::Mp3Stream::open(desktop_test::fixture("beep.mp3"), why);
    ASSERT_NE(stream, nullptr);
    std::vector<std::int16_t> first(2 * 64), again(2 * 64);
    stream->read(first.data(), 64);
    // Runs the stream to its end, using `again` as scratch space. The rewind is thus tested from
    // the exhausted state, and the next read has to refill the buffer with the opening frames.
    while (stream->read(again.data(), 64) > 0) {
    }
    ASSERT_TRUE(stream->rewind());
    ASSERT_EQ(stream->read(again.data(), 64), 64u);
    EXPECT_EQ(first, again) << "a rewound stream starts over";
}

}   // namespace
