// The settings store's bounds and its file handling: a damaged store cannot slow a launch down
// or grow from launch to launch, each flush writes a temporary file of its own, only a regular
// file at the store's path is ever written, and one store file has one writer.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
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

// A file written by another build may hold more than a store may grow to while still within the
// file limit: it loads, and the first line says at once, and only once, that new settings are not kept.
TEST(StoreBounds, AStoreLoadedAboveItsGrowthLimitSaysOnceThatNewSettingsAreNotKept) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    std::string members;
    for (int i = 0; i < 40; ++i)
        members += (i ? ", " : "") + textMember("k" + std::to_string(i), std::string(4000, 'a'));
    robust::writeFile(path, storeFile(members));
    ASSERT_GT(std::filesystem::file_size(path), SettingsStore::kMaxContentBytes);
    ASSERT_LT(std::filesystem::file_size(path), SettingsStore::kMaxFileBytes);
    test_support::LogCapture log;
    SettingsStore store(path);
    EXPECT_EQ(store.entries().size(), 40u);
    ASSERT_EQ(log.tagged("store").size(), 1u);
    EXPECT_TRUE(log.has("holds more than the 131072 bytes of settings a store may grow to; new settings are not kept"));
    for (int i = 0; i < 5; ++i) store.setInt("new" + std::to_string(i), i);
    EXPECT_FALSE(store.has("new0"));
    EXPECT_EQ(log.tagged("store").size(), 1u) << "not once a setting";
    store.setText("k0", "short");   // shrinking is still taken
    EXPECT_EQ(store.getText("k0"), "short");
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
    {
        SettingsStore first(path);
        first.setInt("a", 1);
        ASSERT_TRUE(first.flush());
    }
    SettingsStore second(path);
    second.setInt("b", 2);
    ASSERT_TRUE(second.flush());
    EXPECT_EQ(robust::readFile(path + ".tmp"), "another writer's half-written file");
    EXPECT_EQ(filesIn(dir.path()), 3u);   // the store, its lock and the other writer's file
    EXPECT_EQ(SettingsStore(path).getInt("b"), 2);
}

// A link (to a user's file, or dangling out of the data folder), a FIFO, a device or a folder at
// the store's path: one log line, the store in memory, and whatever stood there untouched.
TEST(StoreFiles, OnlyARegularFileAtTheStorePathIsEverWritten) {
    struct Case {
        const char* name;
        std::function<bool(const std::string& path, const std::string& outside)> make;
        const char* said;
    };
    const Case cases[] = {
        {"a link to a user's file",
         [](const std::string& path, const std::string& outside) {
             robust::writeFile(outside, "my notes\n");
             std::filesystem::create_symlink(outside, path);
             return true;
         },
         "is a symbolic link, not a regular file"},
        {"a dangling link out of the data folder",
         [](const std::string& path, const std::string& outside) {
             std::filesystem::create_symlink(outside, path);
             return true;
         },
         "is a symbolic link, not a regular file"},
        {"a FIFO", [](const std::string& path, const std::string&) { return ::mkfifo(path.c_str(), 0600) == 0; },
         "is a FIFO, not a regular file"},
        {"a device",   // the null device's numbers; making a device node needs root
         [](const std::string& path, const std::string&) {
             return ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
         },
         "is a device, not a regular file"},
        {"a folder",
         [](const std::string& path, const std::string&) { return std::filesystem::create_directory(path); },
         "is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        robust::Scratch data, elsewhere;
        const std::string path = data.file("store.json");
        const std::string outside = elsewhere.file("notes.txt");
        if (!c.make(path, outside)) continue;
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        const bool outsideExisted = std::filesystem::exists(outside);
        test_support::LogCapture log;
        SettingsStore store(path);   // a FIFO must not block here: nobody writes it
        EXPECT_EQ(countIn(log, c.said), 1u);
        EXPECT_FALSE(store.writable());
        store.setInt("score", 4);
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(log.tagged("store").size(), 1u) << "said once, when the store opened";
        EXPECT_EQ(store.getInt("score"), 4);   // kept in memory
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(std::filesystem::exists(outside), outsideExisted);
        if (outsideExisted) {
            EXPECT_EQ(robust::readFile(outside), "my notes\n");
        }
        EXPECT_EQ(filesIn(data.path()), 1u) << "no temporary file, no lock";
    }
}

// Runs `body` in a forked child; what became of the child: "passed", "failed" or the signal
// that ended it.
std::string inAChild(const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body() ? 0 : 1);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return "lost";
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return WEXITSTATUS(status) == 0 ? "passed" : "failed";
}

// A file-size limit (ulimit -f) below the store's size: the write fails as on a full disk and the
// game lives on. Run in a child, with the limit's signal at its default action (which kills).
TEST(StoreFiles, AWriteRefusedByTheFileSizeLimitIsAFailedFlushNotAKill) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    {
        SettingsStore store(path);
        store.setInt("score", 1);
        ASSERT_TRUE(store.flush());
    }
    const std::string before = robust::readFile(path);
    EXPECT_EQ(inAChild([&] {
                  ::signal(SIGXFSZ, SIG_DFL);
                  rlimit small{};
                  ::getrlimit(RLIMIT_FSIZE, &small);
                  small.rlim_cur = 16;
                  ::setrlimit(RLIMIT_FSIZE, &small);
                  test_support::LogCapture log;
                  SettingsStore store(path);
                  store.setText("name", std::string(100, 'x'));
                  const bool flushed = store.flush();
                  const bool said = log.has("cannot write the settings file");
                  return !flushed && said && store.getText("name").size() == 100;
              }),
              "passed")
        << "the flush fails and says so, the memory copy is kept";
    EXPECT_EQ(robust::readFile(path), before);
    EXPECT_EQ(filesIn(dir.path()), 2u) << "no temporary left";
}

// Two stores on one file, in one process or two: the first writes, the second reads the file,
// says once that it is in use and keeps its own changes in memory; the first's are never lost.
TEST(StoreLock, OneStoreFileHasOneWriter) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    SettingsStore first(path);
    first.setInt("first", 1);
    ASSERT_TRUE(first.flush());
    EXPECT_TRUE(SettingsStore::inUse(path));
    {
        test_support::LogCapture log;
        SettingsStore second(path);
        EXPECT_EQ(countIn(log, "is in use by another game; this one keeps its settings in memory"), 1u);
        EXPECT_FALSE(second.writable());
        EXPECT_EQ(second.getInt("first"), 1);   // it read the file
        second.setInt("second", 2);
        second.setInt("first", 7);
        EXPECT_FALSE(second.flush());
        EXPECT_EQ(second.getInt("second"), 2);
        EXPECT_EQ(log.tagged("store").size(), 1u);
    }
    EXPECT_EQ(inAChild([&] {
                  SettingsStore other(path);
                  other.setInt("first", 9);
                  return !other.writable() && !other.flush();
              }),
              "passed")
        << "another process is refused too";
    first.setInt("later", 3);
    ASSERT_TRUE(first.flush());
    SettingsStore reader(path);
    EXPECT_EQ(reader.getInt("first"), 1);
    EXPECT_EQ(reader.getInt("later"), 3);
    EXPECT_FALSE(reader.has("second"));
}

TEST(StoreLock, TheLockGoesWithItsStoreAndTheNextStoreWrites) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    { SettingsStore first(path); }
    EXPECT_FALSE(SettingsStore::inUse(path));
    SettingsStore next(path);
    EXPECT_TRUE(next.writable());
    next.setInt("k", 1);
    EXPECT_TRUE(next.flush());
    next.open(dir.file("other.json"));   // a store opened again lets go of its old file
    EXPECT_FALSE(SettingsStore::inUse(path));
    EXPECT_TRUE(SettingsStore::inUse(dir.file("other.json")));
}

TEST(StoreFiles, AFlushWithNothingChangedWritesNothing) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    {
        SettingsStore store(path);
        store.setInt("score", 3);
        ASSERT_TRUE(store.flush());
    }
    struct stat before {
    }, after{};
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

}   // namespace
