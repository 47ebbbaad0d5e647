/*
 * Checks the words shown for each item and how the letter-case setting rewrites them. Spot rows
 * pin single names in the learn and play lists, and a full walk over the categories checks their
 * form and how far the two lists differ. The letter tests tie letterText, letterWord and itemName
 * together, and the last tests cover applyLetterCase and the red marking that goes with it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "content/catalogue.h"

namespace {

using content::NameList;

// An item's name in both lists. Letter categories have no play names, so their play text is empty.
struct NameRow {
    int category;
    int item;
    const char* learn;
    const char* play;
};

// The first and last Item of every Category, plus the names easiest to get wrong.
constexpr NameRow kNames[] = {
    {1, 1, "Apple", ""},
    {1, 9, "Ice cream", ""},
    {1, 26, "Zebra", ""},
    {2, 14, "note book", ""},
    {2, 25, "yo yo", ""},
    {3, 1, "One", "One"},
    {3, 10, "Ten", "Ten"},
    {4, 1, "Black", "Black"},
    {4, 11, "Yellow", "Yellow"},
    {5, 1, "Circle", "Circle"},
    {5, 10, "Triangle", "Triangle"},
    {6, 1, "Air balloon", "Air balloon"},
    {6, 15, "Windmill", "Windmill"},
    {7, 11, "Squirrel", "Squirrel"},
    {7, 15, "Weasel", "Weasel"},
    {8, 1, "Brontosaurus", "Brontosaurus"},
    {8, 15, "Zebra", "Zebra"},
    {9, 12, "Rasberry", "Rasberry"},
    {9, 15, "Watermelon", "Watermellon"},
    {10, 10, "Purple cabbage", "Purple cabbage"},
    {10, 15, "Tomato", "Tomato"},
};

TEST(ItemNames, SpotNamesInBothLists) {
    for (const NameRow& row : kNames) {
        SCOPED_TRACE(std::to_string(row.category) + "/" + std::to_string(row.item));
        // Without a list argument, itemName reads the learn list.
        EXPECT_EQ(content::itemName(row.category, row.item), row.learn);
        EXPECT_EQ(content::itemName(row.category, row.item, NameList::Play), row.play);
    }
}

// Catches a table shorter than its count, a mistyped name, or the two lists drifting apart.
TEST(ItemNames, EveryItemNamedAndListsDifferOnlyByOneSpelling) {
    // Counts the items outside the letter categories whose two names differ. The one expected is
    // category 9, item 15: Watermelon to learn, Watermellon to play.
    int differences = 0;
    for (int category = 1; category <= content::kCategoryCount; ++category) {
        for (int item = 1; item <= content::itemCount(category); ++item) {
            SCOPED_TRACE(std::to_string(category) + "/" + std::to_string(item));
            const std::string_view learn = content::itemName(category, item);
            EXPECT_FALSE(learn.empty());
            // The letter-case rule relies on this form: a capital first letter (lower case in
            // Category 2), then only lower-case letters and spaces.
            const bool lowerFirst = category == content::kLowercaseLetters;
            // isupper returns some nonzero int for a capital, so it is turned into a bool before
            // the comparison. The cast to unsigned char is needed because a negative char is
            // undefined behaviour there.
            EXPECT_EQ(std::isupper(static_cast<unsigned char>(learn.front())) != 0, !lowerFirst) << learn;
            for (char c : learn.substr(1)) EXPECT_TRUE(c == ' ' || (c >= 'a' && c <= 'z')) << learn;
            // The play list is empty for letters, so comparing them would add 52 differences.
            if (content::isLetterCategory(category)) continue;
            if (learn != content::itemName(category, item, NameList::Play)) ++differences;
        }
    }
    EXPECT_EQ(differences, 1);
}

TEST(ItemNames, LettersAndWordsFollowTheirCategory) {
    struct Row {
        int category, item;
        const char* letter;
        const char* word;
    } rows[] = {
        {1, 1, "A", "Apple"}, {1, 14, "N", "Note book"}, {1, 26, "Z", "Zebra"},
        {2, 1, "a", "apple"}, {2, 9, "i", "ice cream"},  {2, 26, "z", "zebra"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.category) + "/" + std::to_string(row.item));
        EXPECT_EQ(content::letterText(row.category, row.item), row.letter);
        EXPECT_EQ(content::letterWord(row.category, row.item), row.word);
        // For letters, the learn name and the letter's word are the same text.
        EXPECT_EQ(content::itemName(row.category, row.item), row.word);
    }
    // Category 2 writes every word of Category 1 in lower case.
    for (int letter = 1; letter <= content::kLetterCount; ++letter) {
        // A std::string copy, because the loop below changes the characters in place.
        std::string lowered(content::letterWord(1, letter));
        for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(content::letterWord(2, letter), lowered);
    }
}

TEST(TextLookup, ReturnsTheTextUnchanged) {
    for (const char* text : {"", "is for", "Note book", "YOU DID IT!"}) {
        EXPECT_EQ(content::VexMultiLanguageString(text), text);
    }
}

// Uppercase raises what follows the first character, so Air balloon becomes AIR BALLOON but apple
// becomes aPPLE. Names with a capital first letter therefore come out fully raised, and those of
// category 2 keep a small first letter. Spaces stay as they are, and empty text stays empty.
TEST(LetterCase, RewritesByTheSetting) {
    struct Row {
        const char* text;
        int letterCase;
        const char* expected;
    } rows[] = {
        {"Air balloon", content::kCapitalized, "Air balloon"},
        {"Air balloon", content::kUppercase, "AIR BALLOON"},
        {"Dragon fruit", content::kUppercase, "DRAGON FRUIT"},
        {"Yo yo", content::kUppercase, "YO YO"},
        {"apple", content::kUppercase, "aPPLE"},   // the first character is never raised
        {"Ice cream", content::kLowercase, "ice cream"},
        {"Apple", content::kLowercase, "apple"},
        {"apple", content::kLowercase, "apple"},
        {"Red chilli", content::kLowercase, "red chilli"},
        {"X", content::kUppercase, "X"},
        {"", content::kUppercase, ""},
        {"", content::kLowercase, ""},
        {"Apple", 0, "Apple"},   // a bad stored value leaves the text alone
        {"Apple", 4, "Apple"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(content::applyLetterCase(row.text, row.letterCase), row.expected)
            << '"' << row.text << "\" case " << row.letterCase;
    }
}

// The answer depends on the setting alone, not on the text: apple in lowercase mode comes out
// unchanged, yet still counts as converted. The values 0 and 4 lie just outside the settings and
// give false, in line with applyLetterCase leaving the text alone.
TEST(LetterCase, OnlyConvertedNamesTurnRed) {
    EXPECT_FALSE(content::letterCaseTurnsRed(content::kCapitalized));
    EXPECT_TRUE(content::letterCaseTurnsRed(content::kUppercase));
    EXPECT_TRUE(content::letterCaseTurnsRed(content::kLowercase));
    EXPECT_FALSE(content::letterCaseTurnsRed(0));
    EXPECT_FALSE(content::letterCaseTurnsRed(4));
}

}   // namespace
