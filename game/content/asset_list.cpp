// The full list of asset files the catalogue names, for the asset pipeline and its check that
// every file exists. Built from the same lookups the scenes call, so a file name can never be
// listed in one form and asked for in another.
#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <utility>

#include "content/catalogue.h"

namespace content {

namespace {

using ItemName = std::string (*)(int category, int item);
using IndexName = std::string (*)(int index);

// Adds name(category, item) for every Item of the given Categories; empty names (Categories a
// rule does not apply to) and names already present (Categories sharing a file) are skipped.
void addPerItem(AssetGroup& group, ItemName name, std::span<const int> categories) {
    for (int category : categories) {
        for (int item = 1; item <= itemCount(category); ++item) {
            std::string file = name(category, item);
            if (file.empty()) continue;
            if (std::find(group.files.begin(), group.files.end(), file) != group.files.end()) continue;
            group.files.push_back(std::move(file));
        }
    }
}

void addIndexed(AssetGroup& group, IndexName name, int last) {
    for (int index = 1; index <= last; ++index) group.files.push_back(name(index));
}

constexpr std::array<int, kCategoryCount> kAllCategories{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::array<int, 2> kAnimalCategories{kFarmAnimals, kZooAnimals};

}   // namespace

std::vector<AssetGroup> assetGroups() {
    std::vector<AssetGroup> groups;
    auto group = [&groups](std::string_view use, bool required = true) -> AssetGroup& {
        groups.push_back(AssetGroup{use, required, {}});
        return groups.back();
    };

    addPerItem(group("item pictures"), itemPicture, kAllCategories);
    addIndexed(group("letter word pictures"), wordPicture, kLetterCount);
    addIndexed(group("count object pictures"), countObjectPicture, kCountObjectPictures);
    addIndexed(group("category tile pictures"), categoryTilePicture, kCategoryCount);

    AssetGroup& voices = group("category name voices");
    for (int category = 1; category <= kCategoryCount; ++category) {
        voices.files.emplace_back(nameVoice(category));
    }

    addPerItem(group("narration sounds"), narrationSound, kAllCategories);
    addIndexed(group("count sounds"), countSound, itemCount(kNumbers));
    addIndexed(group("letter sounds"), letterSound, kLetterCount);
    addIndexed(group("letter word sounds"), letterWordSound, kLetterCount);
    addPerItem(group("animal sounds"), animalSound, kAnimalCategories);
    addPerItem(group("play request sounds"), playRequestSound, kAllCategories);
    addPerItem(group("tap-all request sounds"), tapAllRequestSound, kAllCategories);
    return groups;
}

std::vector<std::string> allAssetFiles(bool includeOptional) {
    std::vector<std::string> files;
    for (AssetGroup& group : assetGroups()) {
        if (!group.required && !includeOptional) continue;
        files.insert(files.end(), std::make_move_iterator(group.files.begin()),
                     std::make_move_iterator(group.files.end()));
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

}   // namespace content
