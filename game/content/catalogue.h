// The content catalogue: everything the game knows about what it teaches, as constant data. Ten
// Categories (1 … 10, the value of `which_Level`), each with Items numbered 1 … N in catalogue
// order; their written names, the letter words, the letter-case rule, the random draw without
// repeats, and every per-Item picture and sound file name. Only the pictures and sounds themselves
// are files; all names and counts live here.
//
// Every lookup takes plain ints because its arguments come from shared state, saved settings and
// host callbacks. An argument out of range never crashes: the lookup returns an empty text (or 0,
// or a `None` value), writes one line under the log tag "content" and the game goes on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// --- Categories ---------------------------------------------------------------------------------

constexpr int kUppercaseLetters = 1;
constexpr int kLowercaseLetters = 2;
constexpr int kNumbers = 3;
constexpr int kColors = 4;
constexpr int kShapes = 5;
constexpr int kToys = 6;
constexpr int kFarmAnimals = 7;
constexpr int kZooAnimals = 8;
constexpr int kFruits = 9;
constexpr int kVegetables = 10;

constexpr int kCategoryCount = 10;
constexpr int kLetterCount = 26;   // A … Z; also the largest Item count of any Category
constexpr int kMaxItemCount = kLetterCount;
constexpr int kCountObjectPictures = 26;   // "obj1.png" … "obj26.png"

// Which Learn mode scene teaches a Category.
enum class LearnScene { None, View1, View1Count };

bool isCategory(int category);         // 1 … 10; silent
bool isItem(int category, int item);   // a Category and 1 … N; silent
bool isLetterCategory(int category);   // Categories 1 and 2; silent

int itemCount(int category);                   // N, 0 when out of range
std::string_view categoryName(int category);   // "Uppercase Letters" … (the score screen's label)
std::string_view nameVoice(int category);      // spoken when the category tile is tapped
LearnScene learnScene(int category);
// The category screen shows the tiles in its own order: slot 1 is the numbers, slot 2 the
// uppercase letters, and so on. Both return 0 when out of range.
int slotForCategory(int category);
int categoryForSlot(int slot);

// --- Written names ------------------------------------------------------------------------------

// The Learn and Play scenes keep their own copies of the names, which differ in one spelling
// (Fruits Item 15: "Watermelon" in Learn, "Watermellon" in Play). The Play scene writes no name
// for a letter, so its list has no letter entries (empty, not an error).
enum class NameList { Learn, Play };

// The written name of an Item: the letter word for Categories 1 and 2 ("Apple" / "apple"), the
// number word for Category 3 ("One" … "Ten"), the catalogue name otherwise.
std::string_view itemName(int category, int item, NameList list = NameList::Learn);
// The one-character letter text: "A" … "Z" in Category 1, "a" … "z" in Category 2.
std::string_view letterText(int category, int item);
// The letter's word as its Category writes it: "Ice cream" in Category 1, "ice cream" in 2.
std::string_view letterWord(int category, int item);

// The single place where a translation would hook in; none is present, so the text comes back
// unchanged. Every shown name, "is for" and the number words pass through it.
std::string VexMultiLanguageString(std::string_view text);

// --- Letter case --------------------------------------------------------------------------------

// The `letter_case` setting.
enum LetterCase : int { kCapitalized = 1, kUppercase = 2, kLowercase = 3 };

// Rewrites a written name for the letter case. Capitalized leaves it; Uppercase keeps the first
// character and raises every later lower-case letter ("Air balloon" → "AIR BALLOON", but
// "apple" → "aPPLE", the first character staying as it is); Lowercase lowers only the first
// character ("Apple" → "apple"). Any other value leaves the text unchanged (and logs).
std::string applyLetterCase(std::string_view text, int letterCase);
// Whether the name label turns red after the rewrite (Uppercase and Lowercase).
bool letterCaseTurnsRed(int letterCase);

// --- Random draw without repeats ----------------------------------------------------------------

// The state a scene keeps to draw its Category's Items in random order so that each is shown once
// before any comes again. The scene decides when an Item counts as used (markUsed); the flags are
// cleared on the first draw after `usedCount` reaches `itemCount`, so the last Item of a round may
// come again first in the next one.
class RandomDraw {
public:
    using Source = std::function<std::uint32_t()>;

    // The default source is the game's only random source, eng::random32().
    explicit RandomDraw(int itemCount = 0, Source source = {});

    // Starts over with a new Item count (0 … 26; anything else logs and counts as 0).
    void reset(int itemCount);
    // An Item 1 … N whose flag is clear; 0 when the count is 0.
    int draw();
    // Sets the Item's flag and counts one more use. Index 0 is accepted (a scene walking in
    // catalogue order marks Item 0); outside 0 … N it logs and does nothing.
    void markUsed(int item);

    int itemCount() const { return itemCount_; }
    int usedCount() const { return usedCount_; }
    bool isUsed(int item) const;

private:
    std::uint32_t nextRandom();

    Source source_;
    int itemCount_ = 0;
    int usedCount_ = 0;
    std::array<bool, kMaxItemCount + 1> usedItems_{};
};

// --- Per-Item file names ------------------------------------------------------------------------
// Every name below is a printf pattern filled with decimal integers. Category 2 shares every
// letter sound and word picture with Category 1; only its letter pictures are its own.

// "view1_alpha%d_%d.png" (Category, Item): the Item's picture, in every mode. With Category 3 it
// is the numeral picture of the Count scene ("view1_alpha3_%d.png").
std::string itemPicture(int category, int item);
// "view1_alphaObj%d.png" (letter 1 … 26): the picture beside a letter's word.
std::string wordPicture(int letter);
// "obj%d.png" (1 … 26): a countable object picture of the Count scene.
std::string countObjectPicture(int index);
// "level_selection_item_%d.png" (slot 1 … 10): a Category's tile on the category screen.
std::string categoryTilePicture(int slot);

// The Item's narration in the Learn and Count scenes (and the Pop scene's name for Categories 3 to
// 10): "sndview1_level1_%d.mp3" (letter) for Categories 1 and 2, otherwise
// "sndview1_level%d_%d.mp3" (Category, Item).
std::string narrationSound(int category, int item);
// "sndview1_level3_%d.mp3" (count 1 … 10): the count so far as objects are popped one by one.
std::string countSound(int count);
// "sndview1_alpha_%d.mp3" (letter): the letter's sound when its bubble is tapped.
std::string letterSound(int letter);
// "sndview1_alphaObj_%d.mp3" (letter): the letter word's sound when its picture is tapped.
std::string letterWordSound(int letter);
// "sndview1_anim1_%d.mp3" (Category 7) or "sndview1_anim2_%d.mp3" (Category 8): the animal's tap
// sound; empty for other Categories (not an error: they have none).
std::string animalSound(int category, int item);
// The sound of a tap on the Learn scene's Item bubble: the letter sound for Categories 1 and 2,
// the animal sound for 7 and 8, the narration otherwise. Category 3 is taught by the Count scene
// and has no Item bubble sound here (empty).
std::string learnBubbleSound(int category, int item);
// The name the Pop scene says when a bubble pops: the letter sound for Categories 1 and 2,
// otherwise the narration.
std::string popNameSound(int category, int item);
// The Play scene's request for one bubble: "sndview2_level1_%d.mp3" (letter) for Categories 1
// and 2, otherwise "sndview2_level%d_%d.mp3" (Category, Item).
std::string playRequestSound(int category, int item);
// The Play scene's request to tap every bubble showing the Item: "sndall_level1_%d.mp3" (letter)
// for Categories 1 and 2, otherwise "sndall_level%d_%d.mp3" (Category, Item) — except that
// Vegetables Items 4 and 5 use each other's file.
std::string tapAllRequestSound(int category, int item);

// The beginnings of the names of the sound files that are speech (every voice clip: the Learn
// names and sentences, the Play requests, the category names, the screens' titles, the sun's
// praise), for the audio engine: the music gives way while one plays. The animals' and the
// characters' calls, the jingles and the clicks and pops are not speech.
std::vector<std::string> speechSounds();

// --- Every asset file the catalogue implies -----------------------------------------------------

struct AssetGroup {
    std::string_view use;             // what the files are for, e.g. "item pictures"
    bool required = true;             // false: the game plays on without them
    std::vector<std::string> files;   // in catalogue order, no duplicates within the group
};

// Every pattern expanded for every Category and Item it applies to, with the data exceptions
// applied (no Category 2 letter sounds or word pictures of its own), grouped by use. The same file
// may appear in two groups when two uses share it (the numbers' narration and count sound).
std::vector<AssetGroup> assetGroups();
// The union of the groups' files, sorted, without duplicates.
std::vector<std::string> allAssetFiles(bool includeOptional = false);

}   // namespace content
