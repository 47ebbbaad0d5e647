// Launch: the store keys of a first and a later launch, the language, the host calls, the
// design metrics and the context attributes.
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store.h"
#include "shell/game_app.h"
#include "shell/metrics.h"
#include "tests/support/game_run.h"

namespace {

using gametest::GameRun;

// The store lines written at t = 0, without their time stamps.
std::vector<std::string> launchStoreLines(const GameRun& run) {
    // Relies on the log being in time order: the first line later than 0 ends the search. The
    // prefix "store " then keeps the store's own lines and drops the others.
    std::vector<std::string> out;
    for (const std::string& line : run.harness.lines()) {
        if (gametest::timeOf(line) > 0) break;
        const std::string body = test_support::withoutTime(line);
        if (body.starts_with("store ")) out.push_back(body);
    }
    return out;
}

// Each test starts from a path without a file, so a store left by an aborted run cannot turn a
// first launch into a later one.
std::string tempStorePath(const std::string& name) {
    const std::string path = testing::TempDir() + "tumbleroot_launch_" + name + ".json";
    std::filesystem::remove(path);
    return path;
}

TEST(Launch, FirstLaunchWritesEachKeyAndFlushesAfterEach) {
    GameRun run;
    // The whole list is compared, so an additional key, a different order or a missing flush
    // between two keys fails the test.
    EXPECT_EQ(launchStoreLines(run), (std::vector<std::string>{
                                         R"(store set int "SpineIndex" 1)",
                                         "store flush",
                                         R"(store set bool "IsAppOpenFirsTime_Spine" false)",
                                         "store flush",
                                         R"(store set int "SpineResetData" 1000)",
                                         "store flush",
                                         R"(store set float "AdScaleRatio" 1)",
                                         "store flush",
                                         R"(store set float "Scale_Ratio" 1)",
                                         "store flush",
                                         R"(store set bool "Ad_Gravity_Bottom" false)",
                                         "store flush",
                                     }));
    EXPECT_EQ(LanguageID, 13);
    EXPECT_TRUE(isIphone5);

    // The only host calls of the launch: the tracker, then the splash hiding the "more" button.
    ASSERT_EQ(run.host.methods(), (std::vector<std::string>{"setTrackerWithTrackingId", "hideMore"}));
    const test_support::HostCall& tracker = run.host.calls()[0];
    EXPECT_EQ(tracker.classPath, shell::hostClassPath(shell::HostClass::Analytics));
    EXPECT_EQ(tracker.signature, "(Ljava/lang/String;)V");
    // Asserted, not expected, because the next line dereferences the optional.
    ASSERT_TRUE(tracker.text.has_value());
    EXPECT_FALSE(tracker.text->empty());

    const eng::Director& director = eng::director();
    EXPECT_TRUE(director.hasView());
    EXPECT_EQ(director.getWinSize(), (eng::Size{746, 1024}));
    EXPECT_DOUBLE_EQ(director.getFrameInterval(), 1.0 / 60);
}

TEST(Launch, LaterLaunchesClearTheRecordedFlagOnce) {
    struct Case {
        const char* name;
        const char* textUnder1000;   // null: no text stored under "1000"
        const char* expectedKey;
    };
    // The first launch stores 1000 in SpineResetData, and the text stored under the key "1000"
    // completes the name of the flag the next launch clears. With "abc" that is SpineDataFlag_abc;
    // with no text the name ends at the underscore.
    for (const Case& c : {Case{"missing", nullptr, "SpineDataFlag_"}, Case{"named", "abc", "SpineDataFlag_abc"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = tempStorePath(c.name);
        { GameRun first(gametest::withStore(path)); }
        if (c.textUnder1000 != nullptr) {
            eng::SettingsStore store(path);
            store.setText("1000", c.textUnder1000);
            store.flush();
        }
        GameRun second(gametest::withStore(path));
        const std::vector<std::string> lines = launchStoreLines(second);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], std::string("store set bool \"") + c.expectedKey + "\" false");
        EXPECT_EQ(lines[1], "store flush");
        // Searches the log of the whole run, while launchStoreLines covers time 0, so a flag
        // cleared later would be noticed too.
        EXPECT_EQ(second.linesWith("SpineDataFlag_").size(), 1u);
        EXPECT_EQ(lines.size(), 14u);   // the flag and the six launch keys, each flushed
        std::filesystem::remove(path);
    }
}

TEST(Launch, DamagedResetCounterNeitherHangsNorOverflows) {
    const std::string path = tempStorePath("damaged");
    {
        eng::SettingsStore store(path);
        // The launch clears flags up to this counter. The largest int would mean an enormous loop,
        // and a counter stepping past it would overflow.
        store.setInt("SpineResetData", INT_MAX);
        store.flush();
    }
    GameRun run(gametest::withStore(path));
    // The work is cut off at 256 flags, the bad value is reported, and 1000 is written back, so
    // the next launch finds a normal counter again.
    EXPECT_EQ(run.linesWith("SpineDataFlag_").size(), 256u);
    EXPECT_TRUE(run.harness.hasLine("is out of range"));
    EXPECT_EQ(eng::store().getInt("SpineResetData"), 1000);
    std::filesystem::remove(path);
}

TEST(Launch, LanguageComesFromTheStoreOnlyWhenLocalLanguageIsOn) {
    struct Case {
        bool local;
        int id;
        int expected;
    };
    // With the switch off, the stored 4 is ignored and the language stays 13. With it on, the
    // stored id is used as it is, and 0 counts as a real id, not as a missing one.
    for (const Case& c : {Case{false, 4, 13}, Case{true, 4, 4}, Case{true, 0, 0}}) {
        const std::string path = tempStorePath("language");
        {
            eng::SettingsStore store(path);
            store.setBool("IsLocalAppLanguage", c.local);
            store.setInt("MyMultiLanguageID", c.id);
            store.flush();
        }
        GameRun run(gametest::withStore(path));
        EXPECT_EQ(LanguageID, c.expected) << "local=" << c.local << " id=" << c.id;
        std::filesystem::remove(path);
    }
}

TEST(Launch, ContextAttributes) {
    // Asked of a bare GameApp: the attributes must be available before any launch or window
    // exists.
    const eng::ContextAttributes a = GameApp().contextAttributes();
    EXPECT_EQ(a.red, 8);
    EXPECT_EQ(a.green, 8);
    EXPECT_EQ(a.blue, 8);
    EXPECT_EQ(a.alpha, 8);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);
    EXPECT_EQ(a.multisamples, 0);
}

TEST(Metrics, FactorsFollowTheWindowShape) {
    struct Case {
        eng::Size win;
        float x, y, mean;
    };
    // The design size is 768 by 1024 and turns with the window. For 746 by 1024, x is 746 / 768 =
    // 0.97135, y is 1024 / 1024 = 1 and the mean is 0.98568. The landscape window 1024 by 768 is
    // measured against 1024 by 768 and gives 1 for all three.
    for (const Case& c : {Case{{746, 1024}, 0.97135f, 1.0f, 0.98568f}, Case{{1024, 768}, 1.0f, 1.0f, 1.0f},
                          Case{{1536, 2048}, 2.0f, 2.0f, 2.0f}, Case{{2048, 1536}, 2.0f, 2.0f, 2.0f}}) {
        EXPECT_NEAR(designScaleX(c.win), c.x, 1e-5) << c.win.width << "x" << c.win.height;
        EXPECT_NEAR(designScaleY(c.win), c.y, 1e-5) << c.win.width << "x" << c.win.height;
        EXPECT_NEAR(designScaleMean(c.win), c.mean, 1e-5) << c.win.width << "x" << c.win.height;
    }
}

TEST(Metrics, DesignPointsAreScaledIntoTheFixedWindow) {
    GameRun run;
    // The run supplies the window of 746 by 1024, so 384 becomes 384 * 746 / 768 = 373 while 512
    // stays 512. The overload without a size, checked last, uses the same window.
    const eng::Vec2 p = shell::designPoint(384, 512);
    EXPECT_NEAR(p.x, 373, 1e-3);
    EXPECT_NEAR(p.y, 512, 1e-3);
    EXPECT_NEAR(designScaleX(), 0.97135f, 1e-5);
}

}   // namespace
