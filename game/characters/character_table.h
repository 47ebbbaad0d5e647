// The nine Characters as data: which skeleton each one is, where it and its shadow stand, how it
// is scaled, which animation it idles on first, and its table of random reactions. One piece of
// code (the character layer) reads these rows; no Character has code of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace characters {

inline constexpr int kCharacterCount = 9;

// Where and how big a Character stands. The horizontal place is designScaleX · x + offsetX (the
// offset in screen units, unscaled), the vertical one designScaleY · y + kStandingLift.
struct CharacterLook {
    const char* skeleton;   // NAME of NAME.json / NAME.atlas
    float animalX;          // design units
    float shadowX;          // design units; 2 to 3 left of the animal
    float offsetX;          // screen units
    float y;                // design units
    float scaleX;           // times designScaleX; negative mirrors the figure
    float scaleY;           // times designScaleY
    const char* idle;       // the first idle loop
};
inline constexpr float kStandingLift = 90;   // screen units added to every Character's height

// One random reaction: an animation to play (null: nothing new, the idle loops are only queued
// behind what plays) and whether the Character's sound comes first.
struct Reaction {
    const char* animation = nullptr;
    bool withSound = false;
};

// A Character's reactions, chosen by r mod `choices` of a fresh 32-bit draw r (mod 2 is r's
// lowest bit, mod 4 its two lowest bits).
struct ReactionTable {
    std::uint32_t choices;
    std::array<Reaction, 5> byRemainder;
};

struct Character {
    CharacterLook look;
    ReactionTable reactions;
};

// 1 … 9. Any other index is a damaged caller: it logs one line under "main" and gives 1.
int checkedCharacter(int index);
// The row of a Character index as checkedCharacter leaves it.
const Character& character(int index);
// The reaction of a Character for the draw r.
const Reaction& reactionFor(int index, std::uint32_t r);
// The Character's reaction sound, "animal_N_animation_sound.mp3".
std::string reactionSound(int index);

}   // namespace characters
