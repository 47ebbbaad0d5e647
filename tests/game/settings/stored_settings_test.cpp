// The four settings of the settings screen survive a restart on the same store; a damaged stored
// value keeps its default, says so in the log, and leaves the other settings restored.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/store.h"
#include "shell/globals.h"
#include "tests/game/settings/settings_run.h"

namespace {

using gametest::GameRun;
using settingstest::SettingsRun;
using settingstest::tapOn;
using ToggleId = Setting_Screen::ToggleId;

// Removes a leftover of an earlier run, so the game starts without a store file. A path that does
// not exist is no error for std::filesystem::remove.
std::string tempStorePath(const std::string& name) {
    const std::string path = testing::TempDir() + "tumbleroot_settings_" + name + ".json";
    std::filesystem::remove(path);
    return path;
}

// Writes through a store of its own, flushed and destroyed before the caller launches a game on
// the same path, so that launch finds the values in the file.
void prepareStore(const std::string& path, const std::function<void(eng::SettingsStore&)>& write) {
    eng::SettingsStore store(path);
    write(store);
    store.flush();
}

TEST(StoredSettings, ARestartOnTheSameStoreBringsTheFourBackButNotTheMusic) {
    const std::string path = tempStorePath("restart");
    {
        SettingsRun settings(nullptr, gametest::withStore(path));
        auto& [run, builtAt, screen, builtFrom] = settings;
        ASSERT_NE(screen, nullptr);
        // The letter case is tapped twice because each tap moves it one step, from the default 1
        // to 2 and then to 3. The casts give the braced list a single element type.
        for (eng::Node* target :
             {static_cast<eng::Node*>(screen->toggle(ToggleId::Sound)),
              static_cast<eng::Node*>(screen->toggle(ToggleId::Hints)),
              static_cast<eng::Node*>(screen->toggle(ToggleId::Music)),
              static_cast<eng::Node*>(screen->objectOrderValue()), static_cast<eng::Node*>(screen->letterCaseValue()),
              static_cast<eng::Node*>(screen->letterCaseValue())})
            tapOn(run, *target);
        ASSERT_EQ(letter_case, 3);
        // Shows that the music really was off in this run; without it, finding it on after the
        // restart would prove nothing.
        ASSERT_FALSE(isBackground_SoundOn);
    }

    // The first run has left its scope by now, so the two games do not hold the store at the same
    // time.
    SettingsRun again(nullptr, gametest::withStore(path));
    ASSERT_NE(again.screen, nullptr);
    EXPECT_FALSE(is_sndON);
    EXPECT_FALSE(is_Hint_On);
    EXPECT_FALSE(objectOrder);
    EXPECT_EQ(letter_case, 3);
    EXPECT_TRUE(isBackground_SoundOn) << "the music switch starts on at every launch";
    EXPECT_EQ(again.screen->objectOrderValue()->getString(), "Random");
    EXPECT_EQ(again.screen->letterCaseValue()->getString(), "Lowercase");
    // No such line means that no stored value was refused, so the values above were read back and
    // are not fallbacks.
    EXPECT_EQ(again.run.harness.countLines(R"(log main "stored)"), 0u);
    std::filesystem::remove(path);
}

TEST(StoredSettings, ALetterCaseOfTheWrongTypeOrOutOfRangeKeepsTheDefault) {
    struct Case {
        const char* name;
        std::function<void(eng::SettingsStore&)> write;
        int expected;
        bool logged;
    };
    // Values 1 to 3 are accepted, the rest fall back to 1. The float 2.0 and the text "2" would
    // give 2 if they were converted, so the expected 1 shows that the type has to match. For the
    // bool true and the int 1 the result is 1 either way, and the log count alone tells refusal
    // from acceptance.
    const std::vector<Case> cases = {
        {"1", [](eng::SettingsStore& s) { s.setInt("letter_case", 1); }, 1, false},
        {"2", [](eng::SettingsStore& s) { s.setInt("letter_case", 2); }, 2, false},
        {"3", [](eng::SettingsStore& s) { s.setInt("letter_case", 3); }, 3, false},
        {"0", [](eng::SettingsStore& s) { s.setInt("letter_case", 0); }, 1, true},
        {"7", [](eng::SettingsStore& s) { s.setInt("letter_case", 7); }, 1, true},
        {"-2", [](eng::SettingsStore& s) { s.setInt("letter_case", -2); }, 1, true},
        {"float", [](eng::SettingsStore& s) { s.setFloat("letter_case", 2.0f); }, 1, true},
        {"text", [](eng::SettingsStore& s) { s.setText("letter_case", "2"); }, 1, true},
        {"bool", [](eng::SettingsStore& s) { s.setBool("letter_case", true); }, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tempStorePath("letter_case");
        prepareStore(path, c.write);
        GameRun run(gametest::withStore(path));
        EXPECT_EQ(letter_case, c.expected);
        EXPECT_EQ(run.harness.countLines(R"(log main "stored \"letter_case\")"), c.logged ? 1u : 0u);
        std::filesystem::remove(path);
    }
}

TEST(StoredSettings, DamagedSwitchesKeepTheirDefaultsAfterTheLaunchKeys) {
    const std::string path = tempStorePath("damaged");
    prepareStore(path, [](eng::SettingsStore& s) {
        // Int 0 and the text "false" would switch these two flags off if they were converted, so
        // finding them on below shows that the defaults held.
        s.setInt("is_sndON", 0);
        s.setText("is_Hint_On", "false");
        s.setBool("objectOrder", false);   // sound: restored
        s.setInt("letter_case", 7);
    });
    GameRun run(gametest::withStore(path));
    EXPECT_TRUE(is_sndON);
    EXPECT_TRUE(is_Hint_On);
    EXPECT_FALSE(objectOrder);
    EXPECT_EQ(letter_case, 1);

    const long launchKeys = run.indexOf(R"(store set bool "Ad_Gravity_Bottom")");
    ASSERT_GE(launchKeys, 0);
    for (const char* key : {"is_sndON", "is_Hint_On", "letter_case"}) {
        const long logged = run.indexOf(std::string(R"(log main "stored \")") + key);
        // launchKeys is at least 0, so the negative index of a message that was never logged fails
        // here too, not just a message logged too early.
        EXPECT_GT(logged, launchKeys) << key;
    }
    EXPECT_EQ(run.harness.countLines(R"(log main "stored \"objectOrder)"), 0u);
    std::filesystem::remove(path);
}

}   // namespace
