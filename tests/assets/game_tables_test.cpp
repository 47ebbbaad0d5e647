// Every file name the game itself can ask for — from the catalogue and from the tables of the
// screens (praise, requests, themes, the Characters' reactions and skeletons, the sun's moves) —
// is made by the asset pipeline. The names come from the game's own lookups, not from a list of
// this test, so a name misspelt in a table ("Sun_Too Good.mp3") fails here.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/character_table.h"
#include "characters/sun_moves.h"
#include "content/catalogue.h"
#include "kit/mode_backdrop.h"
#include "play/award.h"
#include "tests/assets/asset_names.h"

namespace {

std::vector<std::string> namesTheGameAsksFor() {
    std::vector<std::string> names = content::allAssetFiles();
    for (int praise = 1; praise <= play::kPraiseCount; ++praise) names.push_back(play::praiseSound(praise));
    for (int theme = 1; theme <= kit::kThemeCount; ++theme) {
        for (std::string& file : kit::themeFiles(theme)) names.push_back(std::move(file));
    }
    for (int index = 1; index <= characters::kCharacterCount; ++index) {
        names.push_back(characters::reactionSound(index));
        const std::string skeleton = characters::character(index).look.skeleton;
        names.push_back(skeleton + ".json");
        names.push_back(skeleton + ".atlas");
    }
    for (const characters::sun::Gesture& gesture : characters::sun::kGestures) names.emplace_back(gesture.sound);
    names.emplace_back(characters::sun::kCelebrationSound);
    return names;
}

TEST(GameTables, EveryFileTheGameCanAskForIsMade) {
    const std::vector<std::string> names = namesTheGameAsksFor();
    ASSERT_FALSE(names.empty());
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        if (name.empty() || !std::filesystem::exists(asset_test::resourcePath(name))) missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first: \"" << missing.front() << "\"";
}

}   // namespace
