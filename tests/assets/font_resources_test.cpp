// The resources carry the fonts a platform without fontconfig draws with: the table and every file
// it names, so the phone's labels get the desktop's faces from the resources alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/decode/font_table.h"

namespace {

TEST(FontResources, EveryFaceTheGameNamesIsFoundInTheResourcesThemselves) {
    const std::string resources = TUMBLEROOT_DEFAULT_RESOURCES;
    ASSERT_TRUE(std::filesystem::is_regular_file(resources + "/fonts/font_table.txt"))
        << "the asset step did not copy the font table into " << resources;
    // No system folder: only what the resources hold counts.
    const auto find = eng::decode::tableFontFinder(resources, "/nonexistent");
    for (const char* face : {"Arial Rounded MT Bold", "Chalkboard SE", "BubbleGum", "Arial"}) {
        for (bool bold : {true, false}) {
            const std::string path = find(face, bold);
            EXPECT_EQ(path.rfind(resources + "/fonts/", 0), 0u) << face << (bold ? " bold" : "") << ": " << path;
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        }
    }
}

}   // namespace
