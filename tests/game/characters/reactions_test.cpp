// The animal's random reactions: for every Character and every choice of its draw, the sound (or
// none), the reaction set on the track and the idle loops queued behind it, on the animal and on
// its shadow alike; and the 10-second rhythm.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/characters/character_run.h"

namespace {

using chartest::CharacterRun;
using Names = std::vector<std::string>;

struct ReactionCase {
    int character;
    std::uint32_t r;
    bool sound;
    Names shown;   // track 1 from the reaction on, until it settles
};

// Large draws as well as small ones, so "mod" is checked as an unsigned remainder of the whole
// 32-bit value.
const ReactionCase kReactions[] = {
    {1, 0, true, {"Tap", "Idle_EB", "Idle"}},
    {1, 0xffffffff, true, {"Tap", "Idle_EB", "Idle"}},
    {2, 2, true, {"Tap", "Idle_EB", "Idle"}},
    {2, 0xfffffff1, false, {"Tap 1", "Idle_EB", "Idle"}},
    {3, 0x80000000, false, {"Tap", "Idle_EB", "Idle"}},
    {3, 7, false, {"Tap1", "Idle_EB", "Idle"}},
    {4, 10, false, {"Tap1", "Idle_EB", "Idle"}},
    {4, 4294967291u, true, {"Tap2", "Idle_EB", "Idle"}},   // mod 5 = 1
    {4, 7, false, {"Oink", "Idle_EB", "Idle"}},
    {4, 4294967293u, false, {"Idle_EB", "Idle"}},   // mod 5 = 3: only queued
    {4, 9, false, {"Idle_EB", "Idle"}},
    {5, 5, false, {"LookAround", "Idle_EB", "Idle"}},
    {5, 6, true, {"Neigh", "Idle_EB", "Idle"}},
    {5, 4294967292u, false, {"Random", "Idle_EB", "Idle"}},   // mod 5 = 2
    {5, 8, false, {"Random_2", "Idle_EB", "Idle"}},
    {5, 4294967294u, false, {"Idle_EB", "Idle"}},   // mod 5 = 4
    {6, 0xfffffffc, false, {"Tap1", "Idle_EB", "Idle"}},
    {6, 5, true, {"Tap2", "Idle_EB", "Idle"}},
    {6, 6, false, {"Idle", "Idle_EB", "Idle"}},   // queued behind the idle loop, after its cycle
    {6, 0xffffffff, false, {"Idle", "Idle_EB", "Idle"}},
    {7, 4, true, {"tap_2", "Idle_EB", "Idle"}},
    {7, 3, false, {"Tap_1", "Idle_EB", "Idle"}},
    {8, 0, true, {"Tap_1", "Idle_EB", "Idle"}},
    {8, 1, false, {"Tap_2", "Idle_EB", "Idle"}},
    {9, 6, false, {"Tap1", "Idle_EB", "Idle"}},
    {9, 0xffffffff, true, {"Tap2", "Idle_EB", "Idle"}},
};

TEST(CharacterReactions, EachDrawGivesItsRowOnTheAnimalAndTheShadow) {
    for (const ReactionCase& c : kReactions) {
        SCOPED_TRACE("Character " + std::to_string(c.character) + ", r = " + std::to_string(c.r));
        CharacterRun run(c.character, 0);
        ASSERT_NE(run.layer, nullptr);
        run.harness.frames(1);
        run.harness.clearLines();
        run.harness.injectRandom({c.r});
        run.layer->Random_Animation_Play();

        const std::string sound = "effect play \"animal_" + std::to_string(c.character) + "_animation_sound.mp3\"";
        EXPECT_EQ(run.linesWith(sound).size(), c.sound ? 1u : 0u);
        EXPECT_EQ(run.linesWith("effect play").size(), c.sound ? 1u : 0u);
        for (const std::string& line : run.linesWith(sound)) EXPECT_NE(line.find("loop=0"), std::string::npos) << line;

        // Well inside the next 10-second reaction.
        const auto timelines = chartest::watch(run, {run.layer->animal(), run.layer->shadow()}, 8);
        EXPECT_EQ(chartest::namesOf(timelines[0]), c.shown);
        EXPECT_EQ(chartest::namesOf(timelines[1]), c.shown);
    }
}

TEST(CharacterReactions, ComeEveryTenSecondsFromTheBuild) {
    CharacterRun run(1, 0);   // the giraffe always reacts, always with its sound
    run.advanceTo(41);
    const auto sounds = run.linesWith("effect play \"animal_1_animation_sound.mp3\"");
    ASSERT_EQ(sounds.size(), 4u);
    for (std::size_t i = 0; i < sounds.size(); ++i)
        EXPECT_NEAR(std::stod(sounds[i]) - run.builtAt, 10.0 * static_cast<double>(i + 1), 2 * chartest::kFrame);
}

TEST(CharacterReactions, ACharacterOutOfRangeStandsInAsTheFirstWithALogLine) {
    for (int index : {0, 10, -3, 1000000}) {
        SCOPED_TRACE(index);
        CharacterRun run(index, 0);
        ASSERT_NE(run.layer, nullptr);
        EXPECT_EQ(run.layer->characterIndex(), 1);
        EXPECT_EQ(run.layer->animal()->jsonFile(), "Giraff.json");
        EXPECT_EQ(run.layer->shadow()->jsonFile(), "Giraff.json");
        const auto logs = run.linesWith("log main");
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(std::to_string(index)), std::string::npos) << logs[0];

        run.harness.injectRandom({0});
        run.layer->Random_Animation_Play();
        EXPECT_EQ(run.linesWith("effect play \"animal_1_animation_sound.mp3\"").size(), 1u);
        EXPECT_EQ(run.linesWith("log main").size(), 1u);   // logged once, at the build
    }
}

}   // namespace
