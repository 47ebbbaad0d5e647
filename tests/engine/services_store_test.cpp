// The settings store: typed reads, flush and atomic replace, and files it cannot parse.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/store.h"
#include "tests/engine/services_support.h"
#include "tests/robust/robust_support.h"

namespace {
using eng::SettingsStore;
using svctest::readFile;
using svctest::writeFile;

// A default-built store is given no path, so this test runs in memory. The first reads find no
// keys and get false, 0, 0.0f and an empty string.
TEST(SettingsStoreTest, MissingKeysAndTypeMismatchesReadAsDefaults) {
    SettingsStore store;
    EXPECT_FALSE(store.getBool("b"));
    EXPECT_EQ(store.getInt("i"), 0);
    EXPECT_EQ(store.getFloat("f"), 0.0f);
    EXPECT_EQ(store.getText("t"), "");
    // The caller's default replaces the type's own. Getting 7 here also shows that the earlier
    // read of "i" did not leave a stored 0 behind.
    EXPECT_EQ(store.getInt("i", 7), 7);

    // Each key is the initial of its type, so a read such as getInt("b") can be recognised as a
    // mismatch.
    store.setBool("b", true);
    store.setInt("i", 3);
    store.setFloat("f", 0.91f);
    store.setText("t", "x");
    // Every key read as each other type gives that type's default.
    EXPECT_EQ(store.getInt("b"), 0);
    // The stored 3 is not turned into true: a value is handed out only as the type it was set
    // with.
    EXPECT_FALSE(store.getBool("i"));
    EXPECT_EQ(store.getInt("f"), 0);
    EXPECT_EQ(store.getFloat("i"), 0.0f);
    EXPECT_EQ(store.getText("i"), "");
    EXPECT_FALSE(store.getBool("t"));
    // Overwriting with another type changes the type.
    store.setText("i", "three");
    // A key holds one value with one type, so the old 3 is gone, not kept beside the text.
    EXPECT_EQ(store.getInt("i"), 0);
    EXPECT_EQ(store.getText("i"), "three");
}

TEST(SettingsStoreTest, SetsAndFlushesAreTracedAndSurviveAReload) {
    svctest::ScratchDir dir;
    const std::string path = dir.file("settings.json");
    // The sink has to exist before the store does, because the comparison below expects the
    // complete list of traced lines.
    svctest::CaptureSink sink;
    {
        SettingsStore store(path);
        store.setInt("SpineIndex", 1);
        // A float 1 is traced as "1", just like the int above it, so the saved file needs the type
        // as well as the number.
        store.setFloat("Scale_Ratio", 1.0f);
        store.setFloat("AdScaleRatio", 0.91f);
        store.setBool("Ad_Gravity_Bottom", false);
        // Quotes and a backslash have to survive two escapings: the one in the trace and the one
        // in the file.
        store.setText("say \"hi\"", "a\\b");
        // The smallest 32-bit int is written as a subtraction because 2147483648 does not fit an
        // int before the minus sign is applied.
        store.setInt("neg", -2147483647 - 1);
        EXPECT_FALSE(std::filesystem::exists(path)) << "writes stay in memory until flush";
        EXPECT_TRUE(store.flush());
    }
    // The comparison is exact and comes after the store is destroyed, so a second flush traced by
    // the destructor would fail it.
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{
                                "store set int \"SpineIndex\" 1",
                                "store set float \"Scale_Ratio\" 1",
                                "store set float \"AdScaleRatio\" 0.91",
                                "store set bool \"Ad_Gravity_Bottom\" false",
                                "store set text \"say \\\"hi\\\"\" \"a\\\\b\"",
                                "store set int \"neg\" -2147483648",
                                "store flush",
                            }));
    // A flush that succeeds must not leave its temporary file beside the settings.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    SettingsStore again(path);
    EXPECT_EQ(again.getInt("SpineIndex"), 1);
    EXPECT_EQ(again.getFloat("Scale_Ratio"), 1.0f);   // a float 1 stays a float
    EXPECT_EQ(again.getInt("Scale_Ratio"), 0);
    EXPECT_EQ(again.getFloat("AdScaleRatio"), 0.91f);
    EXPECT_TRUE(again.has("Ad_Gravity_Bottom"));
    EXPECT_EQ(again.getText("say \"hi\""), "a\\b");
    EXPECT_EQ(again.getInt("neg"), -2147483647 - 1);

    // Entries come sorted by key, not in the order they were set. In byte order "AdScaleRatio"
    // precedes "Ad_Gravity_Bottom" because 'S' (0x53) is below '_' (0x5F), and "say" follows
    // "neg".
    const auto entries = again.entries();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries.front().key, "AdScaleRatio");
    EXPECT_EQ(entries.back().key, "say \"hi\"");
    EXPECT_EQ(SettingsStore::formatValue(entries.back().value), "\"a\\\\b\"");
}

TEST(SettingsStoreTest, FailedFlushKeepsTheOldFileAndTheMemoryCopy) {
    svctest::ScratchDir dir;
    const std::string path = dir.file("settings.json");
    {
        // The first store leaves a good file with score 1, which the failed flush further down
        // could damage.
        SettingsStore store(path);
        store.setInt("score", 1);
        ASSERT_TRUE(store.flush());
    }
    const std::string before = readFile(path);

    // The disk is full.
    auto full = std::make_unique<robust::FullDisk>();
    svctest::CaptureSink sink;
    SettingsStore store(path);
    store.setInt("score", 2);
    // A failed write is reported through the result and a log line, so the caller can carry on and
    // try again.
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(sink.has("log store \"cannot write the settings file"));
    EXPECT_EQ(readFile(path), before);
    // Memory and disk now differ on purpose: this store still reads 2, while a new one opened on
    // the same path reads 1.
    EXPECT_EQ(store.getInt("score"), 2);
    EXPECT_EQ(SettingsStore(path).getInt("score"), 1);

    // Once there is room again the next flush goes through.
    full.reset();
    // Nothing is set again before this call, so the failed flush must have kept the 2 as still to
    // be written.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(path).getInt("score"), 2);
}

TEST(SettingsStoreTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    svctest::ScratchDir dir;
    const std::string path = dir.file("settings.json");
    svctest::CaptureSink sink;
    {
        SettingsStore store(path);
        store.setInt("score", 3);
        // 0xFF does not occur in UTF-8, and 0xE9 opens a three-byte sequence that never comes, so
        // both the key and the text are invalid.
        store.setText("name\xff", "caf\xe9");   // Latin-1 bytes, as a host might hand them over
        ASSERT_TRUE(store.flush());
    }
    EXPECT_TRUE(sink.has("log store \"the settings key \\\"name"));
    SettingsStore again(path);   // still a readable file, not one kept aside as corrupt
    EXPECT_EQ(again.getInt("score"), 3);
    // EF BF BD is U+FFFD in UTF-8, one for each bad byte. The key changes too, so after a reload
    // the value is found only under the replaced name.
    EXPECT_EQ(again.getText("name\xEF\xBF\xBD"), "caf\xEF\xBF\xBD");
}

TEST(SettingsStoreTest, StorePathThatIsAFolderIsLeftAloneAndLeavesNoTemporaryFile) {
    svctest::ScratchDir dir;
    const std::string path = dir.file("store");
    std::filesystem::create_directory(path);
    // The file inside would be lost if the flush replaced or emptied the folder.
    svctest::writeFile(path + "/inside", "keep");
    svctest::CaptureSink sink;
    SettingsStore store(path);
    // The folder is noticed when the store is opened, before anything is set or flushed.
    EXPECT_TRUE(sink.has("is a folder, not a regular file; the settings are kept in memory"));
    store.setBool("k", true);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(readFile(path + "/inside"), "keep");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(store.getBool("k"));
}

TEST(SettingsStoreTest, UnparseableFilesAreKeptAsideAndTheStoreStartsEmpty) {
    // The defects sit at different depths: the text itself, the top-level value, an entry, its
    // type and its value. 3000000000 is valid JSON but exceeds 2147483647, the largest 32-bit int.
    const char* bad[] = {
        "{\"a\": {\"type\": \"int\", \"value\": 1",              // truncated
        "not json at all",                                       // not JSON
        "[1, 2, 3]",                                             // not an object
        "{\"a\": {\"type\": \"int\", \"value\": \"one\"}}",      // wrong value type
        "{\"a\": {\"type\": \"colour\", \"value\": 1}}",         // unknown type
        "{\"a\": {\"type\": \"int\", \"value\": 3000000000}}",   // out of range
        "{\"a\": 5}",                                            // not an entry
    };
    for (const char* content : bad) {
        // A new folder for each content makes the numbering of the kept files start at 1 again.
        svctest::ScratchDir dir;
        const std::string path = dir.file("settings.json");
        writeFile(path, content);
        svctest::CaptureSink sink;
        // Opening the store is enough to move the bad file aside; no flush is needed.
        SettingsStore store(path);
        EXPECT_TRUE(store.entries().empty()) << content;
        EXPECT_FALSE(std::filesystem::exists(path)) << content;
        EXPECT_EQ(readFile(path + ".corrupt-1"), content);
        // This must stop the test on failure, since the checks below index the first line.
        ASSERT_EQ(sink.lines().size(), 1u) << content;
        EXPECT_NE(sink.lines()[0].find("log store"), std::string::npos);
        EXPECT_NE(sink.lines()[0].find(".corrupt-1"), std::string::npos);

        // A second bad file never overwrites the first one kept aside.
        writeFile(path, content);
        // The first file was moved away, so the path was free for a new one. With .corrupt-1
        // taken, this store has to choose the next number.
        SettingsStore second(path);
        EXPECT_EQ(readFile(path + ".corrupt-1"), content);
        EXPECT_EQ(readFile(path + ".corrupt-2"), content);
    }
}

// Zero bytes are not valid JSON either, so the load must tell this case apart from the unparseable
// ones: no log line and no renaming.
TEST(SettingsStoreTest, AnEmptyFileIsAnEmptyStoreNotACorruptOne) {
    svctest::ScratchDir dir;
    const std::string path = dir.file("settings.json");
    writeFile(path, "");
    svctest::CaptureSink sink;
    SettingsStore store(path);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(sink.lines().empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
}

}   // namespace
