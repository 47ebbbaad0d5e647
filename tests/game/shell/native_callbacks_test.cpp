// The native callbacks as the host calls them: by name with textual arguments, well formed and
// not. No input may crash, corrupt the store or stop the game.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/main_screen.h"
#include "shell/entry.h"
#include "shell/more_app_button.h"
#include "tests/support/game_run.h"

namespace {

using gametest::GameRun;
using Args = std::vector<std::string>;

// Returns whether the name is known, which says nothing about the arguments. When the caller
// passes a result, it is overwritten even if the callback returned nothing, so no value of an
// earlier call remains in it.
bool call(const std::string& name, const Args& args, std::optional<std::string>* result = nullptr) {
    std::optional<std::string> r;
    const bool known = shell::callNativeCallback(name, args, r);
    if (result != nullptr) *result = r;
    return known;
}

const std::string kFixture = std::string(TEST_FIXTURES) + "/more_apps.png";

TEST(NativeCallbacks, BadArgumentsNeverCrashNorTouchTheStore) {
    const char* const names[] = {
        "isSoundFIleExist",
        "getMorePath",
        "isMoreAppShowFromService",
        "isshowFullAdAtLevelScreenFromService",
        "FullAdClosedCallback",
        "getMoreAppImgPath",
        "getMoreAppBtnImgPath",
        "getMoreAppExtras",
        "InternetTrueCallback",
        "InternetFalseCallback",
        "SignInSuccessfully",
        "SignOutSuccessfully",
        "ScaleMyView",
        "PauseView",
        "ResumeView",
    };
    // A little over a million nines: far outside the range of an int, and long enough to strain
    // code that copies or logs the argument.
    const std::string huge(1 << 20, '9');
    // Each set goes to each callback whatever that callback expects, so numbers reach path
    // callbacks and paths reach number callbacks. -2147483649 is one below the smallest int.
    const std::vector<Args> argumentSets = {
        {},
        {""},
        {huge},
        {"-1"},
        {"-2147483649"},
        {"1e99"},
        {"[]"},
        {",,,"},
        {"true", "extra", "more"},
        {"/no/such/file.png", "[]"},
        {huge + "," + huge, "a,b"},
        {"\"quoted\""},
        {"TRUE"},
    };

    GameRun run;
    run.harness.advance(1.5);   // the main screen runs
    // Taken once the main screen is up, so that the writes of the launch and of the screen change
    // are already part of it.
    const std::string storeBefore = run.harness.storeListing();
    // True even for bad arguments: a known callback handles them itself, and false is kept for
    // unknown names.
    for (const char* name : names)
        for (const Args& args : argumentSets) EXPECT_TRUE(call(name, args)) << name;
    // PauseView was among the callbacks just called. This leaves the engine resumed whatever the
    // order of the names, so the advance below can move the game on.
    call("ResumeView", {});

    // ScaleMyView may only repeat the squeeze already stored; nothing else writes the store.
    EXPECT_EQ(run.harness.storeListing(), storeBefore);
    EXPECT_TRUE(run.harness.hasLine(R"(log main "getMorePath: argument 1 (text) is missing")"));
    EXPECT_TRUE(run.harness.hasLine(
        R"(log main "isMoreAppShowFromService: argument 1 \"TRUE\" is not true or false, taken as false")"));
    EXPECT_TRUE(
        run.harness.hasLine(R"(getMoreAppExtras: argument 1 element \"1e99\" is not a decimal integer, taken as 0)"));
    // A callback that takes no arguments still runs when it is given some; the surplus is counted
    // and logged.
    EXPECT_TRUE(run.harness.hasLine("InternetTrueCallback: 1 extra argument(s) ignored"));

    // The game goes on.
    run.harness.advance(1.0);
    EXPECT_NE(run.screen<Main_Screen>(), nullptr);
    EXPECT_FALSE(eng::director().isPaused());
}

TEST(NativeCallbacks, UnknownNamesAreReported) {
    EXPECT_FALSE(call("NoSuchCallback", {}));
    EXPECT_FALSE(call("", {"x"}));
}

TEST(NativeCallbacks, ExtrasSetAsManyRatesAsValuesArrive) {
    struct Case {
        const char* values;
        std::vector<int> extras;
        int display, refresh, button;
    };
    // The first value sets the display rate and the second the refresh rate; a rate without a
    // value keeps 3. An element that is no int becomes 0 but keeps its place: "x,-9" gives 0 and
    // -9, and "99999999999" gives a display rate of 0 and leaves the refresh rate at 3.
    const Case cases[] = {
        {"5,7", {5, 7}, 5, 7, 3},    {"1,2,3,4", {1, 2, 3, 4}, 1, 2, 3}, {"[]", {}, 3, 3, 3},
        {"x,-9", {0, -9}, 0, -9, 3}, {"99999999999", {0}, 0, 3, 3},
    };
    GameRun run;
    for (const Case& c : cases) {
        // Without the reset, rates would carry over between rows: the refresh rate 2 of "1,2,3,4"
        // would still stand when "[]" expects 3.
        shell::resetGlobals();
        EXPECT_TRUE(call("getMoreAppExtras", {c.values}));
        EXPECT_EQ(MoreAppExtras, c.extras) << c.values;
        EXPECT_EQ(MoreInterstitialDisplayRate, c.display) << c.values;
        EXPECT_EQ(MoreInterstitialRefreshRate, c.refresh) << c.values;
        EXPECT_EQ(MoreBTNRefreshRate, c.button) << c.values;
    }
}

TEST(NativeCallbacks, ImagePathListsAreRefilledInOrderAndLogged) {
    GameRun run;
    run.harness.clearLines();
    // The first argument fills the list of paths and the second the list of URLs, each split at
    // its commas; the lists may differ in length.
    call("getMoreAppImgPath", {"a,b", "u"});
    EXPECT_EQ(MoreAppImgPath, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(MoreAppImgUrl, (std::vector<std::string>{"u"}));
    call("getMoreAppBtnImgPath", {"p", "q,r"});
    EXPECT_EQ(MoreAppBTNImgPath, (std::vector<std::string>{"p"}));
    EXPECT_EQ(MoreAppBTNImgUrl, (std::vector<std::string>{"q", "r"}));

    std::vector<std::string> messages;
    // Cuts off the time stamp and the "log main" prefix by starting at the first quote, so that
    // the messages can be compared as one list.
    for (const std::string& line : run.linesWith("log main")) messages.push_back(line.substr(line.find('"')));
    EXPECT_EQ(messages, (std::vector<std::string>{
                            R"("img Path")",
                            R"("MoreAppImgPath : a")",
                            R"("MoreAppImgPath : b")",
                            R"("img Path 1")",
                            R"("MoreAppImgPath : u")",
                            R"("img Path over")",
                            R"("MoreAppBTNImgPath : p")",
                            R"("MoreAppBTNImgUrl : q")",
                            R"("MoreAppBTNImgUrl : r")",
                            R"("img Path 2")",
                            R"("img Path over")",
                        }));

    // The lists still hold the entries from above, so ending up empty shows that a call replaces
    // the contents and does not append to them.
    call("getMoreAppImgPath", {"[]", "[]"});
    EXPECT_TRUE(MoreAppImgPath.empty());
    EXPECT_TRUE(MoreAppImgUrl.empty());
}

TEST(NativeCallbacks, FlagsPathsAndTheFileTest) {
    GameRun run;
    std::optional<std::string> result;
    // The result is the text "true" or "false", not a bool. The first pair is spelled out so that
    // the type of the braced list can be deduced.
    for (const auto& [path, expected] :
         {std::pair<std::string, const char*>{kFixture, "true"}, {"/no/such/file.mp3", "false"}, {"", "false"}}) {
        EXPECT_TRUE(call("isSoundFIleExist", {path}, &result));
        EXPECT_EQ(result, std::optional<std::string>(expected)) << path;
    }
    // A missing argument still produces an answer, the same as for an empty path.
    call("isSoundFIleExist", {}, &result);
    EXPECT_EQ(result, std::optional<std::string>("false"));

    call("isMoreAppShowFromService", {"true"});
    call("isshowFullAdAtLevelScreenFromService", {"true"});
    call("FullAdClosedCallback", {"true"});
    // Despite its name, this callback receives a path and stores it in MoreAppPath.
    call("getMorePath", {"/some/where.png"});
    EXPECT_TRUE(isMoreAppShowFromService);
    EXPECT_TRUE(isshowFullAdAtLevelScreenFromService);
    EXPECT_TRUE(FullAdClosed);
    EXPECT_EQ(MoreAppPath, "/some/where.png");
    EXPECT_TRUE(run.harness.hasLine(R"(log main "MoreAppBTNImgPath : /some/where.png")"));
}

TEST(NativeCallbacks, PauseAndResumeTheEngineButNotTheAudio) {
    GameRun run;
    run.harness.advance(1.5);
    run.harness.clearLines();
    call("PauseView", {});
    EXPECT_TRUE(eng::director().isPaused());
    // The harness goes on serving frames during the pause, so game time is compared with this
    // value to show that it stands still.
    const double frozen = eng::director().gameTime();
    run.harness.advance(0.5);
    EXPECT_DOUBLE_EQ(eng::director().gameTime(), frozen);
    call("ResumeView", {});
    EXPECT_FALSE(eng::director().isPaused());
    // The log was cleared before the pause, so the sum covers pause and resume alone. The space
    // after each word keeps "effect " from also matching the "effects " lines.
    EXPECT_EQ(run.linesWith("music ").size() + run.linesWith("effect ").size() + run.linesWith("effects ").size(), 0u);
}

// --- the more-apps button -----------------------------------------------------------------------

MoreAppBTNCommon* moreAppsLayer(const GameRun& run) {
    // Looks at direct children and returns the first match without taking ownership. The main
    // screen is dereferenced unchecked, so callers first advance 1.5 s to get past the splash.
    for (const eng::NodePtr& child : run.screen<Main_Screen>()->getChildren())
        if (auto* layer = dynamic_cast<MoreAppBTNCommon*>(child.get())) return layer;
    return nullptr;
}

TEST(MoreAppButton, AppearsOnTheFrameAfterTheHostsImageExists) {
    const std::string path = testing::TempDir() + "tumbleroot_more_apps.png";
    // A file left by an earlier run would let the button appear before the copy below and would
    // make that copy fail.
    std::filesystem::remove(path);

    GameRun run;
    run.harness.advance(1.5);
    MoreAppBTNCommon* layer = moreAppsLayer(run);
    ASSERT_NE(layer, nullptr);
    const eng::Sprite& button = *layer->button();
    EXPECT_EQ(button.getPosition(), (eng::Vec2{1060, 565}));
    EXPECT_FALSE(button.isVisible());

    // The button needs a path, the host's permission and an existing file. They are supplied one
    // at a time, with frames in between, to show that the first two are not enough.
    call("getMorePath", {path});
    run.harness.frames(3);
    EXPECT_FALSE(button.isVisible()) << "the host has not allowed it yet";
    call("isMoreAppShowFromService", {"true"});
    run.harness.frames(3);
    EXPECT_FALSE(button.isVisible()) << "the file does not exist yet";

    std::filesystem::copy_file(kFixture, path);
    // A single frame is enough because the file is looked for again on each frame while the button
    // is hidden.
    run.harness.frames(1);
    EXPECT_TRUE(button.isVisible());
    EXPECT_EQ(button.file(), path);
    // The size is that of the loaded picture, so the new image has really replaced the sprite's
    // content.
    EXPECT_EQ(button.getContentSize(), (eng::Size{40, 30}));

    // Shown once, it stops polling for good: a new image, a withdrawn permission or a vanished
    // file change nothing any more.
    const std::string other = testing::TempDir() + "tumbleroot_more_apps_2.png";
    // Nothing removed this second path beforehand, so overwriting is allowed; by default copy_file
    // fails when the target exists.
    std::filesystem::copy_file(kFixture, other, std::filesystem::copy_options::overwrite_existing);
    call("getMorePath", {other});
    run.harness.frames(3);
    EXPECT_EQ(button.file(), path);
    call("isMoreAppShowFromService", {"false"});
    std::filesystem::remove(path);
    run.harness.frames(3);
    EXPECT_TRUE(button.isVisible());
    EXPECT_EQ(button.file(), path);
    std::filesystem::remove(other);
}

// A touch on the button passes its click to the host, once per touch; a touch elsewhere passes
// nothing.
TEST(MoreAppButton, ATouchOnItPassesTheClickToTheHost) {
    GameRun run;
    run.harness.advance(1.5);
    MoreAppBTNCommon* layer = moreAppsLayer(run);
    ASSERT_NE(layer, nullptr);
    // The fixture is already on disk, so path and permission together show the button on the next
    // frame, and the tap has a visible target.
    call("getMorePath", {kFixture});
    call("isMoreAppShowFromService", {"true"});
    run.harness.frames(1);
    ASSERT_TRUE(layer->button()->isVisible());

    run.harness.tap(gametest::windowCenterOf(*layer->button()));
    run.harness.frames(1);
    EXPECT_EQ(run.host.count("MoreAppBTNOnClickListenerF"), 1u);
    EXPECT_TRUE(run.harness.hasLine(R"(log main "imgMoreAppBTN Touch")"));
    // A point well away from the button. The host's count adds up over the run, so staying at 1
    // means that this tap passed nothing on.
    run.harness.tap({20, 20});
    run.harness.frames(1);
    EXPECT_EQ(run.host.count("MoreAppBTNOnClickListenerF"), 1u) << "a touch that misses it";
}

}   // namespace
