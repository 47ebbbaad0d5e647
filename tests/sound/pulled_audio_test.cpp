// Sound that the host's audio thread pulls: the outlet between games, the mixing rate, holding
// (the app in the background), reads from another thread while the engine changes what plays,
// and a read that allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "engine/sound/pulled_audio.h"

namespace {

// Counts operator new on the thread that asks (the reads below are checked for none).
thread_local std::size_t tNews = 0;

const std::string kBeep = std::string(TUMBLEROOT_SOURCE_DIR) + "/tests/desktop/fixtures/beep.mp3";   // 0.4 s
const std::string kMusic = std::string(TUMBLEROOT_DEFAULT_RESOURCES) + "/MAIN SCRREN.mp3";
const std::string kClick = std::string(TUMBLEROOT_DEFAULT_RESOURCES) + "/Other button.mp3";   // not speech

// Root mean square over both channels' samples together. The sum is kept in double, so seconds of
// loud samples cannot overflow it, and an empty buffer gives 0 instead of a division by zero. The
// result is exactly 0 only when every sample is 0, which is why the tests can compare silence with
// EXPECT_EQ.
double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Frames read until the outlet falls silent for good (at most `limit` frames).
std::size_t soundingFrames(eng::AudioOutlet& outlet, std::size_t limit) {
    // Samples are interleaved in pairs, so 256 frames need 512 of them.
    std::vector<std::int16_t> piece(2 * 256);
    std::size_t last = 0;
    // Pieces are read whole, so a limit of 22050 takes 87 reads, or 22272 frames.
    for (std::size_t at = 0; at < limit; at += 256) {
        outlet.read(piece.data(), piece.size());
        // Keeps the count up to the latest frame with a nonzero sample, so a quiet gap inside the
        // sound does not end it: frame 10 of the piece at 512 gives 523.
        for (std::size_t i = 0; i < 256; ++i)
            if (piece[2 * i] != 0 || piece[2 * i + 1] != 0) last = at + i + 1;
    }
    return last;
}

TEST(PulledAudio, AnOutletWithNoGameOrHeldIsSilenceAndAnyBufferIsTaken) {
    eng::AudioOutlet outlet;
    // Filled with a nonzero value so that silence has to be written by the read; a buffer left
    // untouched would fail the check.
    std::vector<std::int16_t> buffer(2048, 123);
    outlet.read(buffer.data(), buffer.size());
    EXPECT_EQ(rms(buffer), 0) << "before any game";
    outlet.read(nullptr, 100);       // no buffer
    outlet.read(buffer.data(), 0);   // an empty one

    eng::PulledAudio audio;
    outlet.connect(&audio);
    // Looping, so the sound cannot run out between the reads that follow.
    ASSERT_NE(audio.playEffect(kBeep, true, 1, 0, 1), 0u);
    std::vector<std::int16_t> odd(7, 123);   // three frames and a half
    outlet.read(odd.data(), odd.size());
    EXPECT_EQ(odd.back(), 0) << "the half frame is silence";
    outlet.read(buffer.data(), buffer.size());
    EXPECT_GT(rms(buffer), 100) << "a looping beep sounds";

    outlet.hold(true);
    std::fill(buffer.begin(), buffer.end(), std::int16_t{123});
    outlet.read(buffer.data(), buffer.size());
    EXPECT_EQ(rms(buffer), 0) << "held";
    outlet.hold(false);

    // The audio is declared after the outlet and therefore destroyed before it, so the outlet lets
    // go of it first.
    outlet.connect(nullptr);
    std::fill(buffer.begin(), buffer.end(), std::int16_t{123});
    outlet.read(buffer.data(), buffer.size());
    EXPECT_EQ(rms(buffer), 0) << "after the game";
}

TEST(PulledAudio, ASoundLastsAsLongAtEveryRateAndHoldingLosesNoneOfIt) {
    for (int rate : {44100, 48000, 22050}) {
        SCOPED_TRACE(rate);
        for (bool holdMidway : {false, true}) {
            eng::PulledAudio audio(rate);
            eng::AudioOutlet outlet;
            outlet.connect(&audio);
            ASSERT_NE(audio.playEffect(kBeep, false, 1, 0, 1), 0u);
            std::size_t frames = 0;
            if (holdMidway) {
                // At 44100 this is 8820 samples, or 4410 frames.
                std::vector<std::int16_t> first(2 * static_cast<std::size_t>(rate) / 10);   // 0.1 s
                outlet.read(first.data(), first.size());
                outlet.hold(true);
                // The held second is longer than the whole beep: if holding let the sound run on,
                // nothing would be left to count afterwards and the total would stay near 0.1 s.
                EXPECT_EQ(soundingFrames(outlet, static_cast<std::size_t>(rate)), 0u) << "held: silence";
                outlet.hold(false);
                frames = first.size() / 2;
            }
            // The beep's 0.4 s is 17640 frames at 44100 and 8820 at 22050, well inside the one
            // second read here.
            frames += soundingFrames(outlet, static_cast<std::size_t>(rate));
            EXPECT_NEAR(static_cast<double>(frames) / rate, 0.400, 0.01) << (holdMidway ? "held midway" : "straight");
        }
    }
}

TEST(PulledAudio, MusicPlaysAtTheRateAskedForAndIsSilentMutedOrPaused) {
    for (int rate : {44100, 48000}) {
        SCOPED_TRACE(rate);
        eng::PulledAudio audio(rate);
        eng::AudioOutlet outlet;
        outlet.connect(&audio);
        audio.playBackgroundMusic(kMusic, true);
        ASSERT_TRUE(audio.isBackgroundMusicPlaying());
        std::vector<std::int16_t> second(2 * static_cast<std::size_t>(rate));
        outlet.read(second.data(), second.size());
        EXPECT_GT(rms(second), 300) << "the tune is heard";
        audio.setBackgroundMusicVolume(0);
        outlet.read(second.data(), second.size());
        EXPECT_EQ(rms(second), 0) << "muted";
        // Full volume again before the pause, so the silence that follows can only come from
        // pausing.
        audio.setBackgroundMusicVolume(1);
        audio.pauseBackgroundMusic();
        outlet.read(second.data(), second.size());
        EXPECT_EQ(rms(second), 0) << "paused";
    }
}

TEST(PulledAudio, EffectsTheGameNamesAsSpeechPlayAsSpeech) {
    const std::string pop = std::string(TUMBLEROOT_DEFAULT_RESOURCES) + "/bubble pop.mp3";
    eng::PulledAudio audio;
    // Cuts the four characters of ".mp3", so the name given is the path without its extension.
    audio.setSpeechSounds({kBeep.substr(0, kBeep.size() - 4), ""});   // ".../beep", and an empty name
    const unsigned voice = audio.playEffect(kBeep, false, 1, 0, 1);
    const unsigned effect = audio.playEffect(pop, false, 1, 0, 1);
    ASSERT_NE(voice, 0u);
    ASSERT_NE(effect, 0u);
    EXPECT_TRUE(audio.playsAsSpeech(audio.channelOf(voice)));
    EXPECT_FALSE(audio.playsAsSpeech(audio.channelOf(effect))) << "an empty name makes nothing speech";

    audio.setSpeechSounds({});
    EXPECT_FALSE(audio.playsAsSpeech(audio.channelOf(audio.playEffect(kBeep, false, 1, 0, 1))))
        << "the names given last are the ones that hold";
}

TEST(PulledAudio, ReadsFromAnotherThreadRunBesideTheEngineAndAllocateNothing) {
    eng::PulledAudio audio(48000);
    eng::AudioOutlet outlet;
    outlet.connect(&audio);
    audio.playBackgroundMusic(kMusic, true);
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> readerNews{0}, reads{0};
    std::thread reader([&] {
        // On the stack, so the reading loop itself adds nothing to the count.
        std::int16_t buffer[2 * 1024];
        outlet.read(buffer, 2 * 1024);   // the first read may open what the decoder keeps
        // The counter is per thread: this clears the reader's own count after its first read, and
        // what the engine thread allocates never shows in it.
        tNews = 0;
        while (!stop.load()) {
            outlet.read(buffer, 2 * 1024);
            reads.fetch_add(1);
        }
        readerNews = tNews;
    });
    audio.setSpeechSounds({kBeep});   // so the reads duck the music and the clicks under it too
    // The engine thread meanwhile starts, stops and changes sounds as the game does.
    for (int i = 0; i < 400 || reads.load() < 20; ++i) {
        // Odd turns click and even ones beep, every third loops, and the pan steps through -1,
        // -0.5, 0, 0.5 and 1.
        const unsigned id = audio.playEffect(i % 2 ? kClick : kBeep, i % 3 == 0, 1, (i % 5) / 2.0f - 1, 1);
        audio.setEffectsVolume((i % 4) / 3.0f);
        if (i % 7 == 0) audio.stopEffect(id);
        if (i % 50 == 0) audio.pauseBackgroundMusic();
        // Paused at 0, 50, 100 and resumed at 25, 75, 125, so reads meet the music in both states.
        if (i % 50 == 25) audio.resumeBackgroundMusic();
        // Holds at multiples of 4 and releases two turns later.
        if (i % 2 == 0) outlet.hold(i % 4 == 0);
    }
    stop = true;
    // Joined before the outlet is disconnected and before the locals the thread captured by
    // reference go away; it also makes the reader's final count visible here.
    reader.join();
    outlet.hold(false);
    outlet.connect(nullptr);
    EXPECT_GE(reads.load(), 20u);
    EXPECT_EQ(readerNews.load(), 0u) << "a read allocated";
}

}   // namespace

// Counting stands on the normal allocation underneath.
void* operator new(std::size_t size) {
    // Replaces the global operator new for the whole test program; the standard array form ends up
    // here too. A size of zero still asks for one byte, because malloc(0) may return null and that
    // would be taken for a failure.
    ++tNews;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Both forms must release with free, since the memory came from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
