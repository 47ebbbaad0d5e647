/*
 * Holds the Characters' rows as compile-time data and answers lookups into them. An index passes
 * through checkedCharacter before use, so for a bad index the row, the reaction and the sound name
 * all agree on Character 1. Nothing is drawn or played here: the caller brings the random number r
 * and acts on the Reaction it gets back.
 */
#include "characters/character_table.h"

#include "engine/log.h"

namespace characters {

namespace {

// Listing this for some remainders makes new animations rarer: Character 4 starts nothing new for
// two remainders out of five.
constexpr Reaction kQueueOnly{};
constexpr Reaction sound(const char* animation) { return {animation, true}; }
constexpr Reaction quiet(const char* animation) { return {animation, false}; }

// Index 1 first.
constexpr std::array<Character, kCharacterCount> kCharacters{{
    {{"Giraff", 130, 127, 20, 40, -0.65f, 0.65f, "Idle_EB"}, {1, {sound("Tap")}}},
    {{"tiger", 150, 147, 0, 40, -1.3f, 1.3f, "Idle_EB"}, {2, {sound("Tap"), quiet("Tap 1")}}},
    {{"Zebra", 180, 177, 0, 40, -0.6f, 0.6f, "Idle_EB"}, {2, {quiet("Tap"), quiet("Tap1")}}},
    {{"pig", 190, 187, 0, 40, -0.8f, 0.8f, "Idle_EB"},
     {5, {quiet("Tap1"), sound("Tap2"), quiet("Oink"), kQueueOnly, kQueueOnly}}},
    {{"horse", 150, 147, 20, 40, -0.8f, 0.6f, "Idle_EB"},
     {5, {quiet("LookAround"), sound("Neigh"), quiet("Random"), quiet("Random_2"), kQueueOnly}}},
    {{"elephant", 150, 147, 0, 50, -1.0f, 1.0f, "Idle"}, {4, {quiet("Tap1"), sound("Tap2"), kQueueOnly, kQueueOnly}}},
    {{"dear", 130, 127, 30, 40, -0.8f, 0.8f, "Idle"}, {2, {sound("tap_2"), quiet("Tap_1")}}},
    {{"dog", 160, 158, 20, 40, -0.55f, 0.55f, "Idle"}, {2, {sound("Tap_1"), quiet("Tap_2")}}},
    {{"lion", 190, 188, 0, 40, 0.75f, 0.75f, "Idle"}, {2, {quiet("Tap1"), sound("Tap2")}}},
}};

}   // namespace

int checkedCharacter(int index) {
    if (index >= 1 && index <= kCharacterCount) return index;
    eng::logLine("main", "Character " + std::to_string(index) + " is out of range 1-" +
                             std::to_string(kCharacterCount) + ", showing Character 1");
    return 1;
}

const Character& character(int index) { return kCharacters[static_cast<std::size_t>(checkedCharacter(index) - 1)]; }

const Reaction& reactionFor(int index, std::uint32_t r) {
    const ReactionTable& table = character(index).reactions;
    // `choices` must lie between 1 and 5, the size of the array. For Character 4, r = 13 leaves 13
    // mod 5 = 3, its first queue-only entry.
    return table.byRemainder[r % table.choices];
}

std::string reactionSound(int index) {
    return "animal_" + std::to_string(checkedCharacter(index)) + "_animation_sound.mp3";
}

}   // namespace characters
