// The written names of the Items: letters and their words, number words and the named Items, in
// catalogue order.
#include <array>

#include "content/catalogue.h"
#include "content/range_check.h"

namespace content {

namespace {

// Turns a category and item number into its written text. Each lookup first checks its numbers
// through the detail functions, returns an empty view if they fail, and otherwise reads a constant
// table at item - 1. The views point into string literals, so they stay valid for the whole run.
// The tables must agree with the item counts in the category table, which set the range that
// detail::checkItem accepts.
constexpr std::string_view kUpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLowerLetters = "abcdefghijklmnopqrstuvwxyz";

constexpr std::array<std::string_view, kLetterCount> kUpperWords{
    "Apple",  "Ball",   "Car",      "Duck",  "Elephant",  "Fish",      "Gift",  "Helicopter", "Ice cream",
    "Jacket", "Kite",   "Lemon",    "Mouse", "Note book", "Octopus",   "Panda", "Quail",      "Robot",
    "Ship",   "Turtle", "Umbrella", "Van",   "Watch",     "Xylophone", "Yo yo", "Zebra",
};

// Must keep the same order as kUpperWords, since item numbers mean the same in both: item 3 is
// "Car" there and "car" here.
constexpr std::array<std::string_view, kLetterCount> kLowerWords{
    "apple",  "ball",   "car",      "duck",  "elephant",  "fish",      "gift",  "helicopter", "ice cream",
    "jacket", "kite",   "lemon",    "mouse", "note book", "octopus",   "panda", "quail",      "robot",
    "ship",   "turtle", "umbrella", "van",   "watch",     "xylophone", "yo yo", "zebra",
};

constexpr std::array<std::string_view, 10> kNumberWords{
    "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten",
};

// Categories 4 to 10, each padded to 15 entries (Colors has 11, Shapes 10).
constexpr int kNamedFirst = kColors;
// Missing entries in a short row are empty views. If the Colors count were raised above 11 without
// a new name here, itemName would return an empty text and log nothing.
constexpr std::array<std::array<std::string_view, 15>, 7> kNamedItems{{
    {"Black", "Blue", "Brown", "Gray", "Green", "Orange", "Pink", "Purple", "Red", "White", "Yellow"},
    {"Circle", "Diamond", "Heart", "Hexagon", "Oval", "Pentagon", "Rectangle", "Square", "Star", "Triangle"},
    {"Air balloon", "Ball", "Blocks", "Bucket", "Bus", "Car", "Drum", "Helicopter", "Rocket", "Rocking horse", "Ship",
     "Space machine", "Sports car", "Train", "Windmill"},
    {"Bee", "Butterfly", "Camel", "Cat", "Chameleon", "Cow", "Dog", "Donkey", "Duck", "Goat", "Squirrel", "Mouse",
     "Owl", "Rooster", "Weasel"},
    {"Brontosaurus", "Deer", "Elephant", "Giraffe", "Gorilla", "Hippo", "Kangaroo", "Leopard", "Lion", "Monkey", "Pig",
     "Rhino", "Turtle", "Walrus", "Zebra"},
    {"Apple", "Banana", "Cherry", "Dragon fruit", "Grapes", "Kiwi", "Mango", "Orange", "Papaya", "Peach", "Pineapple",
     "Rasberry", "Star fruit", "Strawberry", "Watermelon"},
    {"Broccoli", "Carrot", "Cauliflower", "Eggplant", "Garlic", "Ginger", "Lemon", "Onion", "Pumpkin", "Purple cabbage",
     "Red chilli", "Red pepper", "Spinach", "Sweet potato", "Tomato"},
}};

// The Play scene's own list spells this one Item differently; everything else is shared.
constexpr int kPlaySpellingCategory = kFruits;
constexpr int kPlaySpellingItem = 15;
constexpr std::string_view kPlaySpelling = "Watermellon";

}   // namespace

std::string_view letterText(int category, int item) {
    if (!detail::checkLetterItem("letterText", category, item)) return {};
    const std::string_view letters = category == kUppercaseLetters ? kUpperLetters : kLowerLetters;
    // Item 3 gives offset 2, so "C" or "c". The one-character view is not null-terminated: its
    // data() runs on into the rest of the alphabet.
    return letters.substr(static_cast<std::size_t>(item - 1), 1);
}

std::string_view letterWord(int category, int item) {
    if (!detail::checkLetterItem("letterWord", category, item)) return {};
    // Binds a reference to the chosen array, so no table is copied.
    const auto& words = category == kUppercaseLetters ? kUpperWords : kLowerWords;
    return words[static_cast<std::size_t>(item - 1)];
}

std::string_view itemName(int category, int item, NameList list) {
    if (!detail::checkItem("itemName", category, item)) return {};
    const auto index = static_cast<std::size_t>(item - 1);
    if (isLetterCategory(category)) {
        // The numbers are valid at this point, so the empty result comes back without a log line.
        if (list == NameList::Play) return {};
        return category == kUppercaseLetters ? kUpperWords[index] : kLowerWords[index];
    }
    if (category == kNumbers) return kNumberWords[index];
    if (list == NameList::Play && category == kPlaySpellingCategory && item == kPlaySpellingItem) {
        return kPlaySpelling;
    }
    // Letters and numbers have returned by now, so category is at least 4. Toys, item 2: row 6 - 4
    // = 2, entry 1, "Ball".
    return kNamedItems[static_cast<std::size_t>(category - kNamedFirst)][index];
}

}   // namespace content
