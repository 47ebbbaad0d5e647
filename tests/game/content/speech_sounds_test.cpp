// Which sounds the game tells the audio engine are speech (the music gives way under them): every
// voice clip the catalogue names and the screens' and the sun's own, and none of the effects,
// calls and jingles.
#include <gtest/gtest.h>

#include <string>

#include "content/catalogue.h"
#include "engine/audio.h"
#include "engine/speech_names.h"
#include "play/award.h"
#include "tests/support/game_run.h"

namespace {

const eng::SpeechNames& speech() {
    static const eng::SpeechNames names(content::speechSounds());
    return names;
}

TEST(SpeechSounds, EveryVoiceTheCatalogueNamesIsSpeech) {
    int sounds = 0;
    for (const content::AssetGroup& group : content::assetGroups()) {
        for (const std::string& file : group.files) {
            if (!file.ends_with(".mp3")) continue;
            ++sounds;
            EXPECT_TRUE(speech().contains(file)) << group.use << ": " << file;
        }
    }
    EXPECT_GT(sounds, 0);
    for (int praise = 1; praise <= play::kPraiseCount; ++praise) {
        EXPECT_TRUE(speech().contains(play::praiseSound(praise))) << play::praiseSound(praise);
    }
}

TEST(SpeechSounds, TheScreensVoicesAreSpeechAndEffectsCallsAndJinglesAreNot) {
    struct Row {
        const char* file;
        bool speech;
    };
    const Row rows[] = {
        {"PICK THE CHATAGORY YOU WANT TO PLAY.mp3", true},
        {"SELECT YOUR CHARACTER.mp3", true},
        {"LEARNING TIME .mp3", true},
        {"PLAYING TIME.mp3", true},
        {"BUBBLE POPING TIME .mp3", true},
        {"YOU DID IT .mp3", true},
        {"tap all the.mp3", true},
        {"bubble pop.mp3", false},
        {"tap button.mp3", false},
        {"Other button.mp3", false},
        {"think pop up.mp3", false},
        {"particle 1.mp3", false},
        {"Turtle tap in.mp3", false},
        {"Sun shake sound.mp3", false},
        {"Sun headphone.mp3", false},
        {"animal_4_animation_sound.mp3", false},     // a character's call
        {"main_screen_animal_sound_3.mp3", false},   // the title's animal call
        {"Pellorin.mp3", false},                     // jingles with a voice on their own tune
        {"congratulations.mp3", false},
        {"", false},
    };
    for (const Row& row : rows) EXPECT_EQ(speech().contains(row.file), row.speech) << '"' << row.file << '"';
}

TEST(SpeechSounds, TheLaunchHandsThemToTheAudioEngine) {
    gametest::GameRun run;
    auto* audio = dynamic_cast<eng::RecordingAudio*>(&eng::audio());
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->isSpeech(content::narrationSound(9, 3)));
    EXPECT_FALSE(audio->isSpeech("bubble pop.mp3"));
}

}   // namespace
