/*
 * Checks the category table of the content catalogue: name, item count, menu slot, voice file and
 * learn scene of categories 1 to 10, and the item range that isItem derives from each count. Both
 * tests loop over the same rows, so a new category needs its row here.
 */
#include <gtest/gtest.h>

#include "content/catalogue.h"

namespace {

struct CategoryRow {
    int category;
    const char* name;
    int items;
    // The slots are a permutation of 1 to 10, which is what lets the mapping be reversed.
    int slot;
    const char* voice;
    content::LearnScene scene;
};

using content::LearnScene;

constexpr CategoryRow kRows[] = {
    {1, "Uppercase Letters", 26, 2, "UPPER CASE ALPHABETS .mp3", LearnScene::View1},
    {2, "Lowercase Letters", 26, 3, "LOWER CASE ALPHABETS.mp3", LearnScene::View1},
    {3, "Numbers", 10, 1, "NUMBERS.mp3", LearnScene::View1Count},
    {4, "Colors", 11, 4, "COLORS .mp3", LearnScene::View1},
    {5, "Shapes", 10, 8, "SHAPES.mp3", LearnScene::View1},
    {6, "Toys", 15, 10, "TOYS.mp3", LearnScene::View1},
    {7, "Farm Animals", 15, 6, "FARM ANIMALS.mp3", LearnScene::View1},
    {8, "Zoo Animals", 15, 5, "ANIMALS.mp3", LearnScene::View1},
    {9, "Fruits", 15, 7, "FRUITS.mp3", LearnScene::View1},
    {10, "Vegetables", 15, 9, "VEGETABLES.mp3", LearnScene::View1},
};

TEST(Categories, TableRowsAndSlotRoundTrip) {
    for (const CategoryRow& row : kRows) {
        SCOPED_TRACE(row.category);
        EXPECT_EQ(content::categoryName(row.category), row.name);
        EXPECT_EQ(content::itemCount(row.category), row.items);
        EXPECT_EQ(content::slotForCategory(row.category), row.slot);
        // The way back from the slot must reach the same category: category 5 sits in slot 8, and
        // slot 8 gives 5.
        EXPECT_EQ(content::categoryForSlot(row.slot), row.category);
        EXPECT_EQ(content::nameVoice(row.category), row.voice);
        EXPECT_EQ(content::learnScene(row.category), row.scene);
        // Categories 1 and 2 are the letter ones.
        EXPECT_EQ(content::isLetterCategory(row.category), row.category <= 2);
    }
}

// Both edges are tried on each side: for Colors with 11 items, 0 and 12 are rejected, 1 and 11
// accepted.
TEST(Categories, ItemRangeFollowsEachCount) {
    for (const CategoryRow& row : kRows) {
        SCOPED_TRACE(row.category);
        EXPECT_FALSE(content::isItem(row.category, 0));
        EXPECT_TRUE(content::isItem(row.category, 1));
        EXPECT_TRUE(content::isItem(row.category, row.items));
        EXPECT_FALSE(content::isItem(row.category, row.items + 1));
    }
    // Item 1 exists in every real category, so here the category alone causes the refusal.
    EXPECT_FALSE(content::isItem(0, 1));
    EXPECT_FALSE(content::isItem(11, 1));
}

}   // namespace
