/*
 * Pins the picture and sound file names that the content lookups build, then checks that the asset
 * list agrees with them. The first two tests compare sample names letter by letter; the list tests
 * walk whole ranges and look each name up in the set that listed builds. Categories and items
 * count from 1, and an empty name means that the lookup has no file for that item. The tests share
 * constant tables and no changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/catalogue.h"

namespace {

using ItemLookup = std::string (*)(int, int);

// One sample call and its result. The per-item lookups have the same signature, so a plain
// function pointer lets one table cover them.
struct ItemFileRow {
    // Goes into the failure message, since a function pointer can't print its own name.
    const char* lookup;
    ItemLookup fn;
    int category;
    int item;
    const char* expected;
};

// The number in a file name isn't the category in every row: animalSound gives anim1 for category
// 7 and anim2 for category 8, and the letters' shared sounds say level1 for category 2 as well.
// learnBubbleSound(7, 9) and animalSound(7, 9) give the same file.
const ItemFileRow kItemFiles[] = {
    {"itemPicture", content::itemPicture, 1, 1, "view1_alpha1_1.png"},
    {"itemPicture", content::itemPicture, 2, 26, "view1_alpha2_26.png"},   // Category 2's own
    {"itemPicture", content::itemPicture, 3, 10, "view1_alpha3_10.png"},
    {"itemPicture", content::itemPicture, 10, 15, "view1_alpha10_15.png"},
    {"narrationSound", content::narrationSound, 1, 7, "sndview1_level1_7.mp3"},
    {"narrationSound", content::narrationSound, 2, 7, "sndview1_level1_7.mp3"},   // shared
    {"narrationSound", content::narrationSound, 3, 4, "sndview1_level3_4.mp3"},
    {"narrationSound", content::narrationSound, 7, 9, "sndview1_level7_9.mp3"},
    {"animalSound", content::animalSound, 7, 9, "sndview1_anim1_9.mp3"},
    {"animalSound", content::animalSound, 8, 15, "sndview1_anim2_15.mp3"},
    {"animalSound", content::animalSound, 9, 1, ""},
    {"learnBubbleSound", content::learnBubbleSound, 2, 3, "sndview1_alpha_3.mp3"},
    {"learnBubbleSound", content::learnBubbleSound, 3, 3, ""},
    {"learnBubbleSound", content::learnBubbleSound, 5, 2, "sndview1_level5_2.mp3"},
    {"learnBubbleSound", content::learnBubbleSound, 7, 9, "sndview1_anim1_9.mp3"},
    {"learnBubbleSound", content::learnBubbleSound, 8, 1, "sndview1_anim2_1.mp3"},
    {"popNameSound", content::popNameSound, 2, 5, "sndview1_alpha_5.mp3"},
    {"popNameSound", content::popNameSound, 8, 5, "sndview1_level8_5.mp3"},
    {"playRequestSound", content::playRequestSound, 2, 12, "sndview2_level1_12.mp3"},
    {"playRequestSound", content::playRequestSound, 4, 11, "sndview2_level4_11.mp3"},
    {"tapAllRequestSound", content::tapAllRequestSound, 2, 12, "sndall_level1_12.mp3"},
    {"tapAllRequestSound", content::tapAllRequestSound, 9, 4, "sndall_level9_4.mp3"},
    {"tapAllRequestSound", content::tapAllRequestSound, 10, 3, "sndall_level10_3.mp3"},
    {"tapAllRequestSound", content::tapAllRequestSound, 10, 4, "sndall_level10_5.mp3"},   // swapped
    {"tapAllRequestSound", content::tapAllRequestSound, 10, 5, "sndall_level10_4.mp3"},   // swapped
    {"tapAllRequestSound", content::tapAllRequestSound, 10, 6, "sndall_level10_6.mp3"},
};

TEST(AssetNames, PerItemPatterns) {
    for (const ItemFileRow& row : kItemFiles) {
        // fn returns a std::string, so this compares the text and not two pointers.
        EXPECT_EQ(row.fn(row.category, row.item), row.expected)
            << row.lookup << "(" << row.category << ", " << row.item << ")";
    }
}

TEST(AssetNames, IndexedPatterns) {
    // The picture's number follows its name directly, while the matching sound has an underscore
    // between them: alphaObj1 against alphaObj_1.
    EXPECT_EQ(content::wordPicture(1), "view1_alphaObj1.png");
    EXPECT_EQ(content::wordPicture(26), "view1_alphaObj26.png");
    EXPECT_EQ(content::countObjectPicture(26), "obj26.png");
    EXPECT_EQ(content::categoryTilePicture(10), "level_selection_item_10.png");
    // Same form as the narration of category 3, where narrationSound(3, 4) gives
    // sndview1_level3_4.mp3.
    EXPECT_EQ(content::countSound(10), "sndview1_level3_10.mp3");
    EXPECT_EQ(content::letterSound(26), "sndview1_alpha_26.mp3");
    EXPECT_EQ(content::letterWordSound(1), "sndview1_alphaObj_1.mp3");
}

// A set makes each membership check a lookup by name, and a name listed twice counts once.
std::set<std::string> listed(bool includeOptional) {
    const auto files = content::allAssetFiles(includeOptional);
    return {files.begin(), files.end()};
}

// The asset check relies on the list holding every name a scene can ask for.
TEST(AssetList, HoldsEveryNameTheLookupsGive) {
    const std::set<std::string> files = listed(true);
    const ItemLookup lookups[] = {content::itemPicture,       content::narrationSound, content::animalSound,
                                  content::learnBubbleSound,  content::popNameSound,   content::playRequestSound,
                                  content::tapAllRequestSound};
    for (int category = 1; category <= content::kCategoryCount; ++category) {
        // The set's key type is std::string, so the voice name is converted before the lookup.
        EXPECT_TRUE(files.count(std::string(content::nameVoice(category)))) << category;
        EXPECT_TRUE(files.count(content::categoryTilePicture(category))) << category;
        for (int item = 1; item <= content::itemCount(category); ++item) {
            for (ItemLookup lookup : lookups) {
                const std::string file = lookup(category, item);
                // Empty is a valid answer, as for animalSound(9, 1) or learnBubbleSound(3, 3), and
                // leaves nothing to look for.
                if (file.empty()) continue;
                EXPECT_TRUE(files.count(file)) << file;
            }
        }
    }
    for (int i = 1; i <= content::kLetterCount; ++i) {
        EXPECT_TRUE(files.count(content::wordPicture(i))) << i;
        EXPECT_TRUE(files.count(content::letterWordSound(i))) << i;
        EXPECT_TRUE(files.count(content::countObjectPicture(i))) << i;
    }
    // Counts end at 10, the number of items in Numbers; countSound(11) is out of range.
    for (int count = 1; count <= 10; ++count) EXPECT_TRUE(files.count(content::countSound(count)));
}

TEST(AssetList, GroupsHaveTheirFilesAndTheSharedSoundsOnce) {
    const auto groups = content::assetGroups();
    std::set<std::string_view> uses;
    std::size_t itemPictures = 0, narration = 0, tapAll = 0;
    for (const content::AssetGroup& group : groups) {
        EXPECT_TRUE(uses.insert(group.use).second) << "two groups named " << group.use;
        EXPECT_FALSE(group.files.empty()) << group.use;
        // A file repeated inside a group makes this set smaller than the group's list, and the
        // size check below fails.
        const std::set<std::string> distinct(group.files.begin(), group.files.end());
        EXPECT_EQ(distinct.size(), group.files.size()) << group.use;
        EXPECT_TRUE(group.required) << group.use;
        // Groups are found by their exact use text. If one is renamed, its total stays 0 and the
        // count checks after the loop fail.
        if (group.use == "item pictures") itemPictures = group.files.size();
        if (group.use == "narration sounds") narration = group.files.size();
        if (group.use == "tap-all request sounds") tapAll = group.files.size();
    }
    // 158 Items in all; the letters' sounds exist once for both letter Categories.
    EXPECT_EQ(itemPictures, 158u);
    // 158 - 26 = 132: category 2 adds no narration or tap-all files, because its lookups return
    // the level1 names of category 1.
    EXPECT_EQ(narration, 158u - 26u);
    EXPECT_EQ(tapAll, 158u - 26u);

    const std::set<std::string> required = listed(false);
    // These level2 names are what category 2 would have if its sounds weren't shared, so finding
    // one means the sharing broke.
    for (const char* shared : {"sndview1_level2_1.mp3", "sndview2_level2_1.mp3", "sndall_level2_1.mp3"}) {
        EXPECT_FALSE(required.count(shared)) << shared;
    }
    // Pictures aren't shared: category 2 has its own 26.
    EXPECT_TRUE(required.count("view1_alpha2_1.png"));
    // The space before the extension belongs to the file name, and the lookup must match it
    // exactly.
    EXPECT_TRUE(required.count("UPPER CASE ALPHABETS .mp3"));
    EXPECT_FALSE(required.count("A_TO_Z_1.mp3"));
    EXPECT_TRUE(std::is_sorted(required.begin(), required.end()));
}

}   // namespace
