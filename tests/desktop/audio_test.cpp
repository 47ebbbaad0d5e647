// The desktop audio engine, heard through SDL's disk audio driver (the mixed output lands in a
// file, 44.1 kHz signed 16-bit stereo).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "desktop_test_support.h"
#include "engine/sdl/sdl_audio.h"

namespace {

using desktop_test::fixture;
using desktop_test::ScopedEnv;
using eng::sdl::SdlAudio;

// Reads the raw output as samples in the machine's own byte order. An odd last byte is dropped,
// and a file that cannot be opened gives no samples, which loudest() reports as 0, the same as
// silence.
std::vector<std::int16_t> readSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The peak is kept as an int because the lowest sample, -32768, has no positive twin in 16 bits;
// here it counts as 32768.
int loudest(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Members are built in the order they are declared: the folder, the path inside it, then the
// variables that send SDL's output there. Keep that order. Each test makes its SdlAudio in its own
// body, so the variables are set before the device opens and the engine is gone before they are.
class AudioTest : public ::testing::Test {
protected:
    desktop_test::TempFolder temp;
    std::string output = temp.file("out.raw");
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv file{"SDL_DISKAUDIOFILE", output};
    const std::string beep = fixture("beep.mp3");
};

TEST_F(AudioTest, EffectsGetTheirOwnIdsAndStopOneByOne) {
    SdlAudio audio;
    ASSERT_TRUE(audio.deviceOpen());
    const unsigned a = audio.playEffect(beep, true, 1, 0, 1);
    const unsigned b = audio.playEffect(beep, true, 1, -1, 1);
    // This one does not loop and may end by itself at any moment, so its channel is not checked
    // until everything has been stopped.
    const unsigned c = audio.playEffect(beep, false, 1, 1, 1);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(std::set<unsigned>({a, b, c}).size(), 3u);
    EXPECT_GE(audio.channelOf(a), 0);
    EXPECT_NE(audio.channelOf(a), audio.channelOf(b));

    audio.stopEffect(b);
    // -1 means that the id no longer holds a channel.
    EXPECT_EQ(audio.channelOf(b), -1);
    EXPECT_GE(audio.channelOf(a), 0);
    audio.stopEffect(b);   // twice, and unknown ids: nothing happens
    audio.stopEffect(0);
    audio.stopEffect(9999);

    audio.stopAllEffects();
    EXPECT_EQ(audio.channelOf(a), -1);
    EXPECT_EQ(audio.channelOf(c), -1);
}

TEST_F(AudioTest, AFileThatDoesNotDecodeGivesIdZero) {
    SdlAudio audio;
    // Zero is the id of a sound that could not be started, which is why the good ones are compared
    // with 0 throughout these tests.
    EXPECT_EQ(audio.playEffect(fixture("not_a_sound.mp3"), false, 1, 0, 1), 0u);
    EXPECT_EQ(audio.playEffect(fixture("no_such_file.mp3"), false, 1, 0, 1), 0u);
    EXPECT_NE(audio.playEffect(beep, false, 1, 0, 1), 0u);   // and the next good one still plays
}

TEST_F(AudioTest, GainAndTheEffectsVolumeSetTheChannelVolumeAtOnce) {
    SdlAudio audio;
    // Both loop, so they keep their channels however long the checks take.
    const unsigned loud = audio.playEffect(beep, true, 1, 0, 1.0f);
    const unsigned quiet = audio.playEffect(beep, true, 1, 0, 0.5f);
    EXPECT_FLOAT_EQ(audio.channelVolume(audio.channelOf(loud)), 1.0f);
    EXPECT_FLOAT_EQ(audio.channelVolume(audio.channelOf(quiet)), 0.5f);

    audio.setEffectsVolume(0.5f);   // playing channels follow at once
    EXPECT_FLOAT_EQ(audio.channelVolume(audio.channelOf(loud)), 0.5f);
    // The channel's volume is the effect's own gain times the effects volume: 0.5 × 0.5 = 0.25.
    EXPECT_FLOAT_EQ(audio.channelVolume(audio.channelOf(quiet)), 0.25f);
    audio.setEffectsVolume(0);   // muted, still playing
    EXPECT_FLOAT_EQ(audio.channelVolume(audio.channelOf(loud)), 0.0f);
    EXPECT_GE(audio.channelOf(loud), 0);
    // An effect started while muted must take the current volume as well, not just its own gain.
    const unsigned later = audio.playEffect(beep, true, 1, 0, 1.0f);
    EXPECT_FLOAT_EQ(audio.channelVolume(audio.channelOf(later)), 0.0f);
    audio.setEffectsVolume(7);   // clamped
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
}

TEST_F(AudioTest, WhenEveryChannelIsBusyTheOldestGivesWay) {
    SdlAudio audio;
    std::vector<unsigned> ids;
    // Looping effects never end by themselves, so after this loop no channel is free and the next
    // effect has to take one.
    for (int i = 0; i < SdlAudio::kChannels; ++i) ids.push_back(audio.playEffect(beep, true, 1, 0, 1));
    const unsigned extra = audio.playEffect(beep, true, 1, 0, 1);
    EXPECT_NE(extra, 0u);
    EXPECT_GE(audio.channelOf(extra), 0);
    EXPECT_EQ(audio.channelOf(ids.front()), -1);   // the oldest was stopped for it
    EXPECT_GE(audio.channelOf(ids[1]), 0);
}

TEST_F(AudioTest, MusicPlaysPausesResumesAndStops) {
    SdlAudio audio;
    audio.setBackgroundMusicVolume(0.5f);
    audio.playBackgroundMusic(beep, true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.mixerMusicVolume(), 0.5f);
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(audio.musicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.musicPaused());
    audio.playBackgroundMusic(beep, true);   // replaying the same file reuses it
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The music was stopped just before, so a file that does not decode must leave nothing
    // playing.
    audio.playBackgroundMusic(fixture("not_a_sound.mp3"), true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioTest, PlayedEffectsReallyComeOut) {
    {
        // The inner scope destroys the engine, and so closes the device, before the output file is
        // read.
        SdlAudio audio;
        audio.playEffect(beep, false, 1, 0, 1);
        // Mixing runs on SDL's audio thread, so the test has to give it real time to write some of
        // the beep.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_GT(loudest(readSamples(output)), 2000);
}

TEST_F(AudioTest, PausedAndMutedEffectsAreSilent) {
    {
        SdlAudio audio;
        audio.setEffectsVolume(0);
        audio.playEffect(beep, true, 1, 0, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        audio.pauseAllEffects();
        audio.setEffectsVolume(1);   // paused first: no buffer may mix at full volume in between
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // Exactly 0 is asked for: one buffer mixed at full volume between the two calls would leave a
    // peak here.
    EXPECT_EQ(loudest(readSamples(output)), 0);
}

TEST_F(AudioTest, MusicAskedForBeforeTheDeviceOpensStartsWhenItDoes) {
    // With false the device stays closed until openDevice is called.
    SdlAudio audio(false);
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_NE(audio.playEffect(beep, false, 1, 0, 1), 0u);   // silent until then
    audio.setBackgroundMusicVolume(0.25f);
    audio.playBackgroundMusic(beep, true);
    audio.openDevice();
    ASSERT_TRUE(audio.deviceOpen());
    // The file and the volume were both given while the device was closed. The engine has to
    // remember them and apply them on opening.
    EXPECT_TRUE(audio.musicSounding());
    EXPECT_FLOAT_EQ(audio.mixerMusicVolume(), 0.25f);
    audio.openDevice();   // once only
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioTest, MusicPausedBeforeTheDeviceOpensOpensPaused) {
    SdlAudio audio(false);
    audio.playBackgroundMusic(beep, true);
    audio.pauseBackgroundMusic();   // the game went to the background before its first frame
    audio.openDevice();
    ASSERT_TRUE(audio.deviceOpen());
    // The pause has to be remembered along with the music, or opening the device would start it
    // aloud.
    EXPECT_TRUE(audio.musicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.musicPaused());
}

TEST(AudioWithoutDevice, TheGameRunsSilently) {
    // SDL has no driver of this name, so opening the device fails. This test does not use the
    // fixture, which would choose the disk driver.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-audio-driver");
    SdlAudio audio;
    EXPECT_FALSE(audio.deviceOpen());
    const unsigned a = audio.playEffect(fixture("beep.mp3"), false, 1, 0, 1);
    const unsigned b = audio.playEffect(fixture("beep.mp3"), false, 1, 0, 1);
    // The calls still answer as they would with sound: effects get ids of their own, and volume
    // and music state can be read back, so the game needs no special case.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    audio.stopEffect(a);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.setEffectsVolume(0.3f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.3f);
    audio.playBackgroundMusic(fixture("beep.mp3"), true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioTest, DecodedSoundsStayWithinTheirBudgetAndAPlayingOneIsKept) {
    // Three names for the same sound, and a budget smaller than one of them.
    std::vector<std::string> names;
    // Each copy has its own path and is held as a sound of its own, although the contents are the
    // same.
    for (const char* name : {"one.mp3", "two.mp3", "three.mp3"}) {
        std::filesystem::copy_file(beep, temp.file(name));
        names.push_back(temp.file(name));
    }
    {
        // Each sound alone is over this budget, so what stays decoded is only what may not be let
        // go: a sound that is playing and the one decoded last.
        SdlAudio audio(true, 1);
        ASSERT_TRUE(audio.deviceOpen());
        const unsigned looping = audio.playEffect(names[0], true, 1, 0, 1);
        ASSERT_NE(looping, 0u);
        // Started and stopped in one line, so the second sound is idle when the third arrives.
        // Being the newest keeps it until then: the first and second make two.
        audio.stopEffect(audio.playEffect(names[1], false, 1, 0, 1));
        EXPECT_EQ(audio.decodedSounds(), 2u) << "the looping one plays, the newest was just decoded";
        // The second sound is now neither playing nor newest, so it goes. The first and third make
        // two again.
        audio.playEffect(names[2], false, 1, 0, 1);
        EXPECT_EQ(audio.decodedSounds(), 2u) << "the stopped one was let go, the looping one kept";
        EXPECT_GE(audio.channelOf(looping), 0);
        audio.stopAllEffects();
        EXPECT_NE(audio.playEffect(names[1], false, 1, 0, 1), 0u) << "a sound let go decodes again";
        // After stopAllEffects nothing protects the first and third sounds, so decoding the second
        // anew leaves it alone.
        EXPECT_EQ(audio.decodedSounds(), 1u);
    }
    // With the default budget all three fit and none is let go.
    SdlAudio roomy;
    for (const std::string& name : names) roomy.playEffect(name, false, 1, 0, 1);
    EXPECT_EQ(roomy.decodedSounds(), 3u);
    EXPECT_LE(roomy.decodedBytes(), SdlAudio::kDecodedBudget);
}

}   // namespace
