// The font table gives the file fontconfig picks from the game's fonts.conf, for every face the
// game names and a few it does not; a missing file falls back to the table's last resort with a
// log line naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/decode/font_table.h"
#include "engine/fonts/fonts.h"
#include "tests/support/log_capture.h"

namespace {

using eng::decode::FontTable;

// The ASSERT_ macros return nothing from the function they stand in, so a helper that returns a
// table can only use EXPECT_. A load that fails is reported here, and the calling test goes on
// with whatever table it gets.
FontTable gameTable() {
    FontTable table;
    std::vector<std::string> problems;
    EXPECT_TRUE(
        FontTable::load(std::string(TUMBLEROOT_SOURCE_DIR) + "/resources/fonts/font_table.txt", table, problems));
    // The streamed part runs only when the check fails, so front() is reached only when there is a
    // first problem to print.
    EXPECT_TRUE(problems.empty()) << problems.front();
    return table;
}

const std::vector<std::string> kSystemFolders = {"/usr/share/fonts/truetype"};

TEST(FontTable, ChoosesWhatFontconfigChoosesFromTheGamesConfiguration) {
    const FontTable table = gameTable();
    for (const char* face : {"Arial Rounded MT Bold", "arial rounded mt bold", "ArialRoundedMTBold", "BubbleGum",
                             "Chalkboard SE", "Marker Felt", "Arial", "Helvetica", "No Such Face", ""}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(std::string(face) + (bold ? " bold" : ""));
            EXPECT_EQ(table.locate(face, bold, kSystemFolders), eng::resolveFontFile(face, bold));
        }
    }
}

TEST(FontTable, AMissingFileFallsBackAndIsNamedOnce) {
    std::vector<std::string> problems;
    std::istringstream text("Arial | * | gone/Gone.ttf\nfallback | * | dejavu/DejaVuSans.ttf\n");
    const FontTable table = FontTable::parse(text, problems);
    ASSERT_TRUE(problems.empty());
    test_support::LogCapture log;
    EXPECT_EQ(table.locate("Arial", false, kSystemFolders), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(table.locate("Arial", true, kSystemFolders), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // The regular and the bold lookup both meet the missing file, yet together they leave one
    // line. The capture starts after the parse, so only lookups can add to the count.
    EXPECT_EQ(log.tagged("fonts").size(), 1u);
    EXPECT_TRUE(log.logged("fonts", "gone/Gone.ttf is missing"));
    // Nothing to fall back on either: empty, said so, no crash.
    EXPECT_EQ(table.locate("Arial", false, {"/nonexistent"}), "");
}

// A phone's resources carry the table and the files: those are found first, the system's after.
TEST(FontTable, APlatformWithoutFontconfigFindsTheResourcesFilesFirst) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "font-table-resources";
    // copy_file throws when its target exists, so a folder left by a run that broke off has to go
    // first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "fonts" / "andika");
    std::filesystem::copy_file(std::string(TUMBLEROOT_SOURCE_DIR) + "/resources/fonts/font_table.txt",
                               dir / "fonts" / "font_table.txt");
    std::filesystem::copy_file("/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
                               dir / "fonts/andika/Andika-Regular.ttf");
    const auto find = eng::decode::tableFontFinder(dir.string());
    EXPECT_EQ(find("Arial", false), (dir / "fonts/andika/Andika-Regular.ttf").string());
    EXPECT_EQ(find("BubbleGum", false), "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf");
    test_support::LogCapture log;
    // Both folders are given and neither exists, so the system's fonts cannot answer in place of
    // the resources.
    const auto none = eng::decode::tableFontFinder((dir / "nothing").string(), (dir / "nothing").string());
    EXPECT_EQ(none("Arial", false), "");
    EXPECT_TRUE(log.logged("fonts", "cannot read the font table"));
    std::filesystem::remove_all(dir);
}

TEST(FontTable, LinesThatCannotBeReadAreNamedAndSkipped) {
    std::vector<std::string> problems;
    std::istringstream text(
        "# a comment\n\nArial | heavy | a.ttf\nno bars here\n* | * | /etc/passwd\n"
        "* | * | ../../x.ttf\nArial | regular | ok.ttf\n");
    const FontTable table = FontTable::parse(text, problems);
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("line 3"), std::string::npos);
    EXPECT_EQ(table.fileFor("ARIAL", false), "ok.ttf");
    // Only a regular line for Arial was accepted, and both catch-all lines were refused, so the
    // bold face has no file.
    EXPECT_EQ(table.fileFor("Arial", true), "");
    FontTable missing;
    EXPECT_FALSE(FontTable::load("/nonexistent/table.txt", missing, problems));
    EXPECT_TRUE(missing.empty());
}

}   // namespace
