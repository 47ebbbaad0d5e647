// The recording audio engine writes the event log's sound lines and keeps the state it was told.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "tests/engine/services_support.h"

namespace {

TEST(RecordingAudioTest, WritesTheSoundLinesAndKeepsState) {
    svctest::ScratchDir dir;
    // Both names contain a space, which shows why the log puts file names in quotes.
    const std::string pop = dir.file("bubble pop.mp3");
    const std::string music = dir.file("MAIN SCRREN.mp3");
    // The content is not real sound data. The recorder still hands out ids for it, so these tests
    // need no audio fixtures.
    svctest::writeFile(pop, "mp3");
    svctest::writeFile(music, "mp3");

    svctest::CaptureSink sink;
    eng::RecordingAudio audio;
    const unsigned a = audio.playEffect(pop, false, 1, 0, 1);
    const unsigned b = audio.playEffect(pop, true, 1, 0, 1);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(audio.playingEffects().size(), 2u);
    // Only the first effect goes here; the looping second one is left for stopAllEffects to clear.
    audio.stopEffect(a);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    EXPECT_TRUE(audio.playingEffects().empty());
    audio.setEffectsVolume(0.91f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.91f);

    audio.playBackgroundMusic(music, true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(audio.musicPaused());
    // Paused music counts as not playing, while muted music further down still counts as playing:
    // the volume does not enter into it.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    audio.setBackgroundMusicVolume(0.5f);
    audio.setBackgroundMusicVolume(0);   // muted, still playing
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    const std::string q = "\"" + pop + "\"";
    // The whole log is compared, so order matters and the state queries in between must add no
    // lines. Volumes print in short form, 0.5 and 0.
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{
                                "effect play " + q + " id=1 loop=0",
                                "effect play " + q + " id=2 loop=1",
                                "effect stop id=1",
                                "effect pauseall",
                                "effect resumeall",
                                "effect stopall",
                                "effects volume 0.91",
                                "music play \"" + music + "\" loop=1",
                                "music pause",
                                "music resume",
                                "music volume 0.5",
                                "music volume 0",
                                "music stop",
                            }));
}

TEST(RecordingAudioTest, AMissingFileGetsIdZeroAndALogLineAndUsesNoId) {
    svctest::ScratchDir dir;
    svctest::writeFile(dir.file("here.mp3"), "mp3");
    svctest::CaptureSink sink;
    eng::RecordingAudio audio;
    // Id 0 means that nothing was started. The failed call does not use up a number, so the next
    // effect still gets 1.
    EXPECT_EQ(audio.playEffect(dir.file("gone.mp3"), false, 1, 0, 1), 0u);
    EXPECT_EQ(audio.playEffect(dir.file("here.mp3"), false, 1, 0, 1), 1u);
    // Three lines for two calls: the missing file writes its play line and then a log line naming
    // the file, and the existing one writes just its play line.
    ASSERT_EQ(sink.lines().size(), 3u);
    EXPECT_EQ(sink.lines()[0], "effect play \"" + dir.file("gone.mp3") + "\" id=0 loop=0");
    EXPECT_EQ(sink.lines()[1].rfind("log audio \"", 0), 0u);
    EXPECT_NE(sink.lines()[1].find("gone.mp3"), std::string::npos);
    EXPECT_TRUE(audio.playingEffects().count(1));
}

}   // namespace
