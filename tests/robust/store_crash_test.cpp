// The settings store under the worst a device can do: the process killed in the middle of a
// flush, two processes flushing one store at once, a full disk and a folder that cannot be
// written. The file always holds one whole store; the game goes on from its memory copy.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/store.h"
#include "tests/robust/robust_support.h"
#include "tests/support/game_run.h"
#include "tests/support/log_capture.h"

namespace {
using eng::SettingsStore;

constexpr int kKeys = 120;

// Generation `g` of the store: every key holds a text that names g, so a mix of two shows.
void fill(SettingsStore& store, int generation) {
    for (int k = 0; k < kKeys; ++k)
        store.setText("key" + std::to_string(k), "generation " + std::to_string(generation) + std::string(600, '.'));
}

// The generation the whole file holds, or -1 when it does not parse or mixes generations.
int generationOf(const std::string& path) {
    std::map<std::string, SettingsStore::Value> values;
    std::string problem;
    std::vector<std::string> dropped;
    if (!SettingsStore::parse(robust::readFile(path), values, problem, dropped) || values.size() != kKeys) return -1;
    int generation = -1;
    for (const auto& [key, value] : values) {
        const auto* text = std::get_if<std::string>(&value);
        if (text == nullptr) return -1;
        const int g = std::atoi(text->c_str() + std::string("generation ").size());
        if (generation != -1 && g != generation) return -1;
        generation = g;
    }
    return generation;
}

int runs(const char* variable, int fallback) {
    const char* value = std::getenv(variable);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// A child that flushes generation after generation until it is killed; returns once the child
// has read the store and is about to write.
pid_t startWriter(const std::string& path, int firstGeneration) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        SettingsStore store(path);
        ::close(ready[0]);
        (void)!::write(ready[1], "r", 1);
        for (int g = firstGeneration;; g += 2) {
            fill(store, g);
            store.flush();
        }
    }
    ::close(ready[1]);
    char byte = 0;
    (void)!::read(ready[0], &byte, 1);
    ::close(ready[0]);
    return pid;
}

void killAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Hundreds of writers killed at a random moment (the run count can be raised with
// TUMBLEROOT_KILL_RUNS for a long soak). After each the file parses and holds one generation.
TEST(StoreCrash, AFlushKilledAtAnyMomentLeavesTheOldOrTheNewStoreNeverAMix) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    // Kills land anywhere in the first three flushes of a writer; the first flush of all times it.
    const auto start = std::chrono::steady_clock::now();
    {
        SettingsStore store(path);
        fill(store, 0);
        ASSERT_TRUE(store.flush());
    }
    const auto flushMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    std::mt19937 random(7);
    const int count = runs("TUMBLEROOT_KILL_RUNS", 300);
    int changed = 0;
    int last = 0;
    for (int run = 0; run < count; ++run) {
        const pid_t writer = startWriter(path, 2 * run + 1);
        ASSERT_GT(writer, 0);
        ::usleep(std::uniform_int_distribution<unsigned>(0, static_cast<unsigned>(3 * flushMicros))(random));
        killAndReap(writer);
        const int generation = generationOf(path);
        ASSERT_NE(generation, -1) << "run " << run << ": the file is damaged";
        changed += generation != last ? 1 : 0;
        last = generation;
    }
    std::printf("%d killed flushes, %d of them after at least one whole flush\n", count, changed);
    EXPECT_GT(changed, 0);   // the kills did land during and after flushes, not only before them

    // What the killed flushes left is their own temporary files, never a damaged store; the
    // store removes them when it next opens, once no flush can still be writing them.
    std::size_t left = 0;
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path() == path || entry.path() == path + ".lock") continue;
        EXPECT_EQ(entry.path().string().rfind(path + ".tmp-", 0), 0u) << entry.path();
        std::filesystem::last_write_time(entry.path(), longAgo);
        ++left;
    }
    const std::string fresh = path + ".tmp-AbCdEf";   // as if another process were flushing now
    robust::writeFile(fresh, "half");
    SettingsStore reopened(path);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << left << " were left";
    EXPECT_TRUE(std::filesystem::exists(fresh));
}

TEST(StoreCrash, TwoProcessesFlushingOneStoreAtOnceNeverMixTheirFiles) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    {
        SettingsStore store(path);
        fill(store, 0);
        ASSERT_TRUE(store.flush());
    }
    const pid_t odd = startWriter(path, 1), even = startWriter(path, 2);
    ASSERT_GT(odd, 0);
    ASSERT_GT(even, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    int checks = 0;
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_NE(generationOf(path), -1) << "after " << checks << " reads";
        ++checks;
    }
    killAndReap(odd);
    killAndReap(even);
    EXPECT_NE(generationOf(path), -1);
}

TEST(StoreCrash, OnAFullDiskTheGameGoesOnFromItsMemoryCopyAndTheNextFlushWritesIt) {
    robust::Scratch dir;
    const std::string path = dir.file("store.json");
    { gametest::GameRun first(gametest::withStore(path)); }   // a store file from an earlier launch
    const std::string before = robust::readFile(path);
    auto full = std::make_unique<robust::FullDisk>();
    gametest::GameRun run(gametest::withStore(path));
    run.harness.advance(8);   // launch, splash, main screen: each writes keys and flushes
    EXPECT_TRUE(run.harness.hasLine("log store \"cannot write the settings file"));
    EXPECT_TRUE(run.harness.hasLine("scene Main_Screen"));
    EXPECT_EQ(robust::readFile(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);   // the store and its lock

    full.reset();
    run.harness.background();   // a flush of its own
    EXPECT_EQ(SettingsStore(path).getBool("isResumeOnLangChange"), false);
    EXPECT_NE(robust::readFile(path), before);
    SettingsStore reread(path);
    for (const auto& entry : eng::Engine::current()->store().entries()) EXPECT_TRUE(reread.has(entry.key)) << entry.key;
}

// The folder of the store cannot be written. Root may write anywhere, so as root the check runs
// in a child that has become an ordinary user, in a folder that user owns.
void expectAReadOnlyFolderKeepsTheMemoryCopy(const std::string& folder) {
    const std::string path = folder + "/store.json";
    test_support::LogCapture log;
    SettingsStore store(path);
    store.setInt("score", 1);
    ASSERT_TRUE(store.flush());
    ::chmod(folder.c_str(), 0555);
    store.setInt("score", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(log.has("log store \"cannot write the settings file"));
    EXPECT_EQ(store.getInt("score"), 2);
    EXPECT_EQ(SettingsStore(path).getInt("score"), 1);
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(store.flush());   // the next flush tries again
    EXPECT_EQ(SettingsStore(path).getInt("score"), 2);
}

TEST(StoreCrash, AFolderThatCannotBeWrittenKeepsTheMemoryCopyAndTheNextFlushTriesAgain) {
    robust::Scratch dir;
    const std::string folder = dir.file("saves");
    std::filesystem::create_directory(folder);
    if (::geteuid() != 0) {
        expectAReadOnlyFolderKeepsTheMemoryCopy(folder);
        return;
    }
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    ::chmod(dir.path().c_str(), 0755);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        expectAReadOnlyFolderKeepsTheMemoryCopy(folder);
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}

}   // namespace
