// The Category table: counts, names, tile slots, name voices and Learn scenes.
#include <array>

#include "content/catalogue.h"
#include "content/range_check.h"

namespace content {

namespace {

// Holds one fixed row of facts per category and answers lookups over it. The lookups that return
// row data check the number through the detail functions, which log a bad one, and then read the
// row through info(); a rejected number gives an empty value. The mapping between categories and
// tile slots works both ways because of a rule checked while compiling.
struct CategoryInfo {
    std::string_view name;
    int itemCount;
    int slot;
    std::string_view nameVoice;
    LearnScene learnScene;
};

// Indexed by Category - 1. The voice names keep their spaces ("COLORS .mp3").
constexpr std::array<CategoryInfo, kCategoryCount> kCategories{{
    {"Uppercase Letters", 26, 2, "UPPER CASE ALPHABETS .mp3", LearnScene::View1},
    {"Lowercase Letters", 26, 3, "LOWER CASE ALPHABETS.mp3", LearnScene::View1},
    {"Numbers", 10, 1, "NUMBERS.mp3", LearnScene::View1Count},
    {"Colors", 11, 4, "COLORS .mp3", LearnScene::View1},
    {"Shapes", 10, 8, "SHAPES.mp3", LearnScene::View1},
    {"Toys", 15, 10, "TOYS.mp3", LearnScene::View1},
    {"Farm Animals", 15, 6, "FARM ANIMALS.mp3", LearnScene::View1},
    {"Zoo Animals", 15, 5, "ANIMALS.mp3", LearnScene::View1},
    {"Fruits", 15, 7, "FRUITS.mp3", LearnScene::View1},
    {"Vegetables", 15, 9, "VEGETABLES.mp3", LearnScene::View1},
}};

// The range test stands before seen[info.slot] to keep the index in bounds; the extra element lets
// a slot index directly. As many distinct slots as categories, none outside the range, must fill
// every slot. A row left out would have slot 0 and fail.
constexpr bool slotsArePermutation() {
    std::array<bool, kCategoryCount + 1> seen{};
    for (const CategoryInfo& info : kCategories) {
        if (info.slot < 1 || info.slot > kCategoryCount || seen[info.slot]) return false;
        seen[info.slot] = true;
    }
    return true;
}
static_assert(slotsArePermutation(), "every tile slot belongs to exactly one Category");

// Does no check of its own: category 0 would index before the first row, so callers test the
// number first.
constexpr const CategoryInfo& info(int category) { return kCategories[category - 1]; }

}   // namespace

bool isCategory(int category) { return category >= 1 && category <= kCategoryCount; }

// The && order keeps info() from being reached with a bad category. A false answer here writes no
// log line.
bool isItem(int category, int item) { return isCategory(category) && item >= 1 && item <= info(category).itemCount; }

bool isLetterCategory(int category) { return category == kUppercaseLetters || category == kLowercaseLetters; }

int itemCount(int category) { return detail::checkCategory("itemCount", category) ? info(category).itemCount : 0; }

std::string_view categoryName(int category) {
    return detail::checkCategory("categoryName", category) ? info(category).name : std::string_view{};
}

std::string_view nameVoice(int category) {
    return detail::checkCategory("nameVoice", category) ? info(category).nameVoice : std::string_view{};
}

LearnScene learnScene(int category) {
    return detail::checkCategory("learnScene", category) ? info(category).learnScene : LearnScene::None;
}

int slotForCategory(int category) {
    return detail::checkCategory("slotForCategory", category) ? info(category).slot : 0;
}

// Inverse of slotForCategory, found by scanning the rows: slot 1 is held by the third row, so the
// answer is 3.
int categoryForSlot(int slot) {
    if (!detail::checkRange("categoryForSlot", "slot", slot, 1, kCategoryCount)) return 0;
    for (int category = 1; category <= kCategoryCount; ++category) {
        if (info(category).slot == slot) return category;
    }
    return 0;   // unreachable: the slots are a permutation (checked at compile time)
}

}   // namespace content
