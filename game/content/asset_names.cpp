// The per-Item picture and sound file names, each formed from its printf pattern. The patterns are
// written out in full at each use so the compiler checks their arguments and a search for a file
// name finds the rule that makes it.
#include <cstdarg>
#include <cstdio>

#include "content/catalogue.h"
#include "content/range_check.h"

namespace content {

namespace {

// Callers check their numbers first, so these short names fit the buffer with room to spare; a
// longer result would be cut at 63 characters without notice. The return copies the text into a
// string before the buffer goes away.
[[gnu::format(printf, 1, 2)]] std::string printed(const char* pattern, ...) {
    char buffer[64];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

// Vegetables Items 4 and 5 swap their "tap every bubble" recordings.
constexpr int tapAllRecordingItem(int category, int item) {
    // Both directions are needed: with only one line, Items 4 and 5 would share a recording and
    // the other file would never be asked for.
    if (category == kVegetables && item == 4) return 5;
    if (category == kVegetables && item == 5) return 4;
    return item;
}

}   // namespace

std::string itemPicture(int category, int item) {
    // The check precedes the formatting so that a bad pair yields an empty name, not the name of a
    // file that does not exist.
    if (!detail::checkItem("itemPicture", category, item)) return {};
    return printed("view1_alpha%d_%d.png", category, item);
}

std::string wordPicture(int letter) {
    if (!detail::checkRange("wordPicture", "letter", letter, 1, kLetterCount)) return {};
    return printed("view1_alphaObj%d.png", letter);
}

std::string countObjectPicture(int index) {
    if (!detail::checkRange("countObjectPicture", "object picture", index, 1, kCountObjectPictures)) {
        return {};
    }
    return printed("obj%d.png", index);
}

std::string categoryTilePicture(int slot) {
    if (!detail::checkRange("categoryTilePicture", "slot", slot, 1, kCategoryCount)) return {};
    return printed("level_selection_item_%d.png", slot);
}

std::string narrationSound(int category, int item) {
    if (!detail::checkItem("narrationSound", category, item)) return {};
    // The Category is left out of the letter names, so (1, 5) and (2, 5) both give
    // "sndview1_level1_5.mp3".
    if (isLetterCategory(category)) return printed("sndview1_level1_%d.mp3", item);
    return printed("sndview1_level%d_%d.mp3", category, item);
}

std::string countSound(int count) {
    if (!detail::checkRange("countSound", "count", count, 1, itemCount(kNumbers))) return {};
    // Count 7 gives the same name as narrationSound(kNumbers, 7), so the two patterns must change
    // together.
    return printed("sndview1_level3_%d.mp3", count);
}

std::string letterSound(int letter) {
    if (!detail::checkRange("letterSound", "letter", letter, 1, kLetterCount)) return {};
    return printed("sndview1_alpha_%d.mp3", letter);
}

std::string letterWordSound(int letter) {
    if (!detail::checkRange("letterWordSound", "letter", letter, 1, kLetterCount)) return {};
    return printed("sndview1_alphaObj_%d.mp3", letter);
}

std::string animalSound(int category, int item) {
    if (!detail::checkItem("animalSound", category, item)) return {};
    if (category == kFarmAnimals) return printed("sndview1_anim1_%d.mp3", item);
    if (category == kZooAnimals) return printed("sndview1_anim2_%d.mp3", item);
    // Reached only by a valid Item of a Category without animal calls, which is why nothing is
    // logged here.
    return {};
}

std::string learnBubbleSound(int category, int item) {
    if (!detail::checkItem("learnBubbleSound", category, item)) return {};
    // An Item of a letter Category doubles as its letter number, so (2, 3) gives
    // "sndview1_alpha_3.mp3".
    if (isLetterCategory(category)) return letterSound(item);
    if (category == kFarmAnimals || category == kZooAnimals) return animalSound(category, item);
    // This must stand before the last line, which would otherwise return the number's narration.
    if (category == kNumbers) return {};
    return narrationSound(category, item);
}

std::string popNameSound(int category, int item) {
    if (!detail::checkItem("popNameSound", category, item)) return {};
    if (isLetterCategory(category)) return letterSound(item);
    // Animals and numbers are named here, unlike in learnBubbleSound: (7, 2) gives
    // "sndview1_level7_2.mp3", not the call "sndview1_anim1_2.mp3".
    return narrationSound(category, item);
}

std::string playRequestSound(int category, int item) {
    if (!detail::checkItem("playRequestSound", category, item)) return {};
    if (isLetterCategory(category)) return printed("sndview2_level1_%d.mp3", item);
    return printed("sndview2_level%d_%d.mp3", category, item);
}

std::string tapAllRequestSound(int category, int item) {
    if (!detail::checkItem("tapAllRequestSound", category, item)) return {};
    if (isLetterCategory(category)) return printed("sndall_level1_%d.mp3", item);
    // Only the Item in the file name is exchanged, after the caller's own Item has been checked:
    // (10, 4) gives "sndall_level10_5.mp3", while playRequestSound(10, 4) keeps its 4.
    return printed("sndall_level%d_%d.mp3", category, tapAllRecordingItem(category, item));
}

}   // namespace content
