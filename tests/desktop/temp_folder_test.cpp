// The tests' temporary folder: private to the test, gone with everything in it afterwards, and a
// failure of the test (never a shared folder) when it cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "desktop_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using desktop_test::ScopedEnv;
using test_support::TempFolder;

TEST(TempFolder, IsItsOwnAndGoesWithEverythingInIt) {
    std::string kept;
    {
        TempFolder one, two;
        EXPECT_NE(one.path(), two.path());
        EXPECT_TRUE(fs::is_directory(one.path()));
        EXPECT_TRUE(fs::is_empty(one.path()));
        fs::create_directory(one.file("inner"));
        std::ofstream(one.file("inner/file.txt")) << "x";
        kept = one.path();
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TempFolder, OneThatCannotBeMadeFailsAndRemovesNothing) {
    TempFolder outer;
    std::ofstream(outer.file("not-a-folder")) << "x";
    std::ofstream(outer.file("bystander.txt")) << "still here";
    {
        ScopedEnv tmp("TMPDIR", outer.file("not-a-folder"));
        EXPECT_THROW(TempFolder(), std::exception);
        ScopedEnv missing("TMPDIR", outer.file("no-such-folder"));
        EXPECT_THROW(TempFolder(), std::exception);
    }
    EXPECT_TRUE(fs::exists(outer.file("bystander.txt")));
    EXPECT_TRUE(fs::exists(outer.file("not-a-folder")));
}

}   // namespace
