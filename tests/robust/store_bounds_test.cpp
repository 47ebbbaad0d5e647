// The settings store's bounds and its file handling: a damaged store cannot slow a launch down
// or grow from launch to launch, each flush writes a temporary file of its own, and a store
// reached through a symbolic link keeps the link.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store.h"
#include "tests/robust/robust_support.h"
#include "tests/support/game_run.h"
#include "tests/support/log_capture.h"

namespace {
using eng::SettingsStore;

std::size_t countIn(const test_support::LogCapture& log, const std::string& needle) {
    return test_support::countWith(log.lines(), needle);
}

std::string storeFile(const std::string& members) { return "{" + members + "}\n"; }
std::string textMember(const std::string& key, const std::string& text) {
    return "\"" + key + "\": {\"type\": \"text\", \"value\": \"" + text + "\"}";
}
std::string intMember(const std::string& key, int v) {
    return "\"" + key + "\": {\"type\": \"int\", \"value\": " + std::to_string(v) + "}";
}

TEST(StoreBounds, AFileAboveTheLimitIsSetAsideUnreadAndTheStoreStartsEmpty) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    // 256 keys of 400 KB: what a damaged device left behind (a hundred megabytes).
    const std::string huge = storeFile(textMember("flag", std::string(SettingsStore::kMaxFileBytes, 'x')));
    robust::writeFile(path, huge);
    test_support::LogCapture log;
    SettingsStore store(path);
    EXPECT_FALSE(store.has("flag"));
    EXPECT_TRUE(log.has("more than the limit of 262144"));
    EXPECT_TRUE(log.has("kept as " + path + ".corrupt-1"));
    EXPECT_EQ(robust::readFile(path + ".corrupt-1"), huge);
}

TEST(StoreBounds, OverlongKeysAndTextsAreLeftOutOnReadAndRefusedOnSet) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    const std::string longText(SettingsStore::kMaxTextBytes + 1, 'a');
    const std::string fullText(SettingsStore::kMaxTextBytes, 'b');
    robust::writeFile(path, storeFile(textMember("long", longText) + ", " + textMember(longText, "v") + ", " +
                                      textMember("full", fullText) + ", " + intMember("score", 7)));
    test_support::LogCapture log;
    SettingsStore store(path);
    EXPECT_FALSE(store.has("long"));
    EXPECT_EQ(store.entries().size(), 2u);   // "full" and "score"
    EXPECT_EQ(store.getText("full"), fullText);
    EXPECT_EQ(store.getInt("score"), 7);
    EXPECT_EQ(countIn(log, "longer than 4096 bytes; left out"), 2u);
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));   // the rest of the file was good

    store.setText("full", longText);
    store.setBool(longText, true);
    EXPECT_EQ(store.getText("full"), fullText);
    EXPECT_FALSE(store.has(longText));
    EXPECT_EQ(countIn(log, "longer than 4096 bytes; not set"), 2u);
    ASSERT_TRUE(store.flush());   // drops the left-out entries from the file too
    EXPECT_LT(std::filesystem::file_size(path), 2 * SettingsStore::kMaxTextBytes);
}

TEST(StoreBounds, AFullStoreRefusesWhatWouldGrowItAndAlwaysWritesAFileItCanRead) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    test_support::LogCapture log;
    SettingsStore store(path);
    // Texts of control characters, each written as six bytes in the file: the worst case.
    const std::string text(SettingsStore::kMaxTextBytes, '\x01');
    int stored = 0;
    for (int i = 0; i < 200 && !log.has("the settings store is full"); ++i) {
        store.setText("k" + std::to_string(i), text);
        stored += store.has("k" + std::to_string(i)) ? 1 : 0;
    }
    ASSERT_TRUE(log.has("the settings store is full (131072 bytes); \\\"k"));
    EXPECT_GT(stored, 0);
    store.setText("k0", "short");   // a set that shrinks the store is still taken
    EXPECT_EQ(store.getText("k0"), "short");
    ASSERT_TRUE(store.flush());
    EXPECT_LE(std::filesystem::file_size(path), SettingsStore::kMaxFileBytes);
    SettingsStore again(path);
    EXPECT_EQ(again.entries().size(), static_cast<std::size_t>(stored));
}

// Every launch reads the spine record and writes a flag named after a stored text. A long text
// there once made the file double on every launch.
TEST(StoreBounds, ADamagedSpineRecordDoesNotGrowTheStoreFromLaunchToLaunch) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    robust::writeFile(path, storeFile(intMember("SpineResetData", 1000) + ", " +
                                      textMember("1000", std::string(SettingsStore::kMaxTextBytes - 4, 'z'))));
    std::uintmax_t sizes[3] = {};
    for (auto& size : sizes) {
        gametest::GameRun run(gametest::withStore(path));
        run.harness.advance(1);
        size = std::filesystem::file_size(path);
    }
    EXPECT_LE(sizes[2], sizes[1]);
    EXPECT_LT(sizes[2], 3 * SettingsStore::kMaxTextBytes);
}

std::size_t filesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(StoreFiles, EachFlushWritesATemporaryFileOfItsOwnAndLeavesNone) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    robust::writeFile(path + ".tmp", "another writer's half-written file");
    SettingsStore first(path), second(path);
    first.setInt("a", 1);
    second.setInt("b", 2);
    ASSERT_TRUE(first.flush());
    ASSERT_TRUE(second.flush());
    EXPECT_EQ(robust::readFile(path + ".tmp"), "another writer's half-written file");
    EXPECT_EQ(filesIn(dir.path()), 2u);
    EXPECT_EQ(SettingsStore(path).getInt("b"), 2);   // the last flush wins, whole
}

TEST(StoreFiles, AStoreThroughASymbolicLinkReplacesTheLinksTargetAndKeepsItsMode) {
    robust::Scratch dir;
    std::filesystem::create_directory(dir.file("real"));
    const std::string target = dir.file("real/settings.json");
    const std::string link = dir.file("store.json");
    robust::writeFile(target, "{}");
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink("real/settings.json", link);   // relative, as links often are
    {
        SettingsStore store(link);
        store.setInt("score", 5);
        ASSERT_TRUE(store.flush());
        store.setInt("score", 6);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(SettingsStore(target).getInt("score"), 6);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A damaged target is set aside beside the target, and the link still points at the new file.
    robust::writeFile(target, "not json");
    SettingsStore damaged(link);
    EXPECT_TRUE(std::filesystem::exists(target + ".corrupt-1"));
    damaged.setInt("score", 1);
    ASSERT_TRUE(damaged.flush());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(SettingsStore(target).getInt("score"), 1);
}

TEST(StoreFiles, AFlushWithNothingChangedWritesNothing) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    {
        SettingsStore store(path);
        store.setInt("score", 3);
        ASSERT_TRUE(store.flush());
    }
    struct stat before {}, after {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    test_support::LogCapture log;
    SettingsStore store(path);
    store.setInt("score", 3);   // the same value
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(log.has("store flush"));   // still logged
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    store.setInt("score", 4);
    EXPECT_TRUE(store.flush());
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
}

}  // namespace
