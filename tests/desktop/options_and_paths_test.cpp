// The desktop command line and where the game keeps its files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "desktop_test_support.h"
#include "host/desktop/desktop_options.h"
#include "host/desktop/desktop_run.h"
#include "host/desktop/user_paths.h"

namespace {

using host::desktop::DesktopOptions;
using host::desktop::ParseOutcome;
using host::desktop::parseDesktopArgs;

// The list holds the arguments alone, with no program name in front: an empty list stands for a
// plain start. Both options and error are filled in by the call, so a test hands in fresh ones
// when leftovers would matter.
ParseOutcome parse(std::vector<std::string> args, DesktopOptions& options, std::string& error) {
    return parseDesktopArgs(args, options, error);
}

// One long command line sets the options together, which also shows that they do not cancel each
// other: the window size is still read when --fullscreen is given before it.
TEST(DesktopOptions, ReadsEveryOption) {
    DesktopOptions o;
    std::string error;
    // The seed is 2^32 - 1, the largest value 32 bits hold; one more is among the rejected
    // arguments below. --at and --script are accepted here beside --screenshot, while either of
    // them alone is refused.
    ASSERT_EQ(parse({"--fullscreen",
                     "--windowed",
                     "600x500",
                     "--store",
                     "/tmp/s.json",
                     "--resources",
                     "/r",
                     "--seed",
                     "4294967295",
                     "--renderer",
                     "software",
                     "--screenshot",
                     "/tmp/a.png",
                     "--at",
                     "4",
                     "--script",
                     "/tmp/walk.txt",
                     "--record-draw-list",
                     "/tmp/d.txt",
                     "--print-first-frame",
                     "--verbose"},
                    o, error),
              ParseOutcome::Run)
        << error;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 600);
    EXPECT_EQ(o.height, 500);
    EXPECT_EQ(o.storePath, "/tmp/s.json");
    EXPECT_EQ(o.resourceDir, "/r");
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.renderer, eng::sdl::RendererChoice::Software);
    EXPECT_EQ(o.screenshotPath, "/tmp/a.png");
    EXPECT_EQ(o.at, 4.0);
    EXPECT_EQ(o.scriptPath, "/tmp/walk.txt");
    EXPECT_EQ(o.recordDrawListPath, "/tmp/d.txt");
    EXPECT_TRUE(o.printFirstFrame);
    EXPECT_TRUE(o.verbose);

    // A second object shows the values of an empty command line. The seed is an optional, so no
    // seed at all can be told from a seed of 0, and a width of 0 stands for no size asked for.
    DesktopOptions defaults;
    ASSERT_EQ(parse({}, defaults, error), ParseOutcome::Run);
    EXPECT_FALSE(defaults.seed.has_value());
    EXPECT_EQ(defaults.renderer, eng::sdl::RendererChoice::Automatic);
    EXPECT_EQ(defaults.width, 0);
}

// A valid option in front of --help does not turn the outcome into a run.
TEST(DesktopOptions, HelpAndVersionWinOverTheRest) {
    DesktopOptions o;
    std::string error;
    EXPECT_EQ(parse({"--windowed", "600x500", "--help"}, o, error), ParseOutcome::Help);
    EXPECT_EQ(parse({"--version"}, o, error), ParseOutcome::Version);
}

// Each entry is one whole command line. Together they cover unknown names, missing or empty
// values, numbers out of range or with trailing text, and options given without the ones they
// need.
TEST(DesktopOptions, RejectsBadArgumentsWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--windowed"},
        {"--windowed", "600"},
        {"--windowed", "0x500"},
        {"--windowed", "600x-5"},
        {"--windowed", "20000x500"},
        {"--windowed", "600x500x3"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", "12ab"},
        {"--renderer", "vulkan"},
        {"--screenshot", "/tmp/a.png"},
        {"--screenshot", "/tmp/a.png", "--at", "0"},
        {"--screenshot", "/tmp/a.png", "--at", "nan"},
        {"--screenshot", "/tmp/a.png", "--at", "4s"},
        {"--at", "4"},
        {"--script", "/tmp/walk.txt"},
        {"--record-draw-list", "/tmp/d.txt", "--script", "/tmp/walk.txt"},
        {"--screenshot", "/tmp/a.png", "--at", "4", "--script"},
        {"--store", ""},
        {"--resources"},
    };
    for (const auto& args : bad) {
        // Fresh objects for each command line: a message left over from the one before would
        // otherwise satisfy the check that error is not empty.
        DesktopOptions o;
        std::string error;
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(parse(args, o, error), ParseOutcome::Error) << joined;
        EXPECT_FALSE(error.empty()) << joined;
    }
}

TEST(UserPaths, TheStoreFollowsTheXdgDataFolder) {
    using desktop_test::ScopedEnv;
    // HOME stays set for all the blocks below, since the fallback path is built from it; each
    // block then sets the one variable its own case is about.
    ScopedEnv home("HOME", "/home/kid");
    {
        ScopedEnv data("XDG_DATA_HOME", "/data/kid");
        EXPECT_EQ(host::desktop::defaultStorePath(), "/data/kid/tumbleroot/settings.json");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(host::desktop::defaultStorePath(), "/home/kid/.local/share/tumbleroot/settings.json");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "relative/place");   // not absolute: ignored
        EXPECT_EQ(host::desktop::defaultStorePath(), "/home/kid/.local/share/tumbleroot/settings.json");
    }
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
        EXPECT_EQ(host::desktop::runtimeFolder(), "/run/user/1000/tumbleroot");
    }
}

// The program's own --help is the list of options; the man page and the README must name each one.
TEST(DesktopOptions, TheManPageAndTheReadmeNameEveryOptionOfTheHelp) {
    // Three levels up from the fixtures folder must be the source root, the folder with README.md
    // and host/ in it. Moving the fixtures, or ending TEST_FIXTURES with a slash, changes the
    // number of steps needed.
    const std::filesystem::path source = std::filesystem::path(TEST_FIXTURES).parent_path().parent_path().parent_path();
    auto text = [&](const char* file) {
        // A file that cannot be opened yields an empty string here, not an error, which is why
        // both texts are checked for being empty before they are searched.
        std::ifstream in(source / file);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    };
    const std::string manPage = text("host/desktop/data/tumbleroot.6");
    const std::string readme = text("README.md");
    ASSERT_FALSE(manPage.empty());
    ASSERT_FALSE(readme.empty());
    // Kept in a named variable because the regex iterators point into this string for as long as
    // the loop runs.
    const std::string usage = host::desktop::desktopUsage();
    // The match must end in a letter, so punctuation or a hyphen after a name is left out. The
    // shortest match has two letters, as in --at.
    const std::regex option("--[a-z][a-z-]*[a-z]");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    // Without this the loop below would pass without checking anything if the help text or the
    // pattern changed so that nothing matched.
    ASSERT_GE(options.size(), 2u);
    for (const std::string& name : options) {
        // The man page writes each hyphen as "\-".
        std::string escaped;
        // For example --at is searched for as \-\-at.
        for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manPage.find(escaped), std::string::npos) << name << " is missing from the man page";
        EXPECT_NE(readme.find(name), std::string::npos) << name << " is missing from the README";
    }
}

TEST(UserPaths, MakesNestedFoldersPrivately) {
    desktop_test::TempFolder temp;
    // None of the three folders exists yet, so the call has to make the parents a and a/b as well.
    const std::string deep = temp.file("a/b/c");
    ASSERT_TRUE(host::desktop::makeFolders(deep));
    ASSERT_TRUE(host::desktop::makeFolders(deep));   // existing is fine
    struct stat st {};
    ASSERT_EQ(::stat(deep.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions:
    // everything for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(host::desktop::parentFolder(temp.file("a/settings.json")), temp.file("a"));
    // A bare file name has no folder part, and the answer is an empty string, not a dot.
    EXPECT_EQ(host::desktop::parentFolder("settings.json"), "");
    // A file in the way is not a folder.
    std::FILE* f = std::fopen(temp.file("plain").c_str(), "w");
    std::fclose(f);
    EXPECT_FALSE(host::desktop::makeFolders(temp.file("plain/sub")));
}

}   // namespace

namespace {

// A screenshot that cannot be written fails the run at once, naming the file, instead of running
// and exiting 0 with no picture.
TEST(ScreenshotTarget, AFolderAMissingFolderOrAReadOnlyPlaceIsRefusedAtOnce) {
    desktop_test::TempFolder temp;
    ::mkdir(temp.file("readonly").c_str(), 0555);
    const bool root = ::geteuid() == 0;   // root writes anywhere: the read-only case proves nothing then
    for (const std::string& path : {temp.path(), temp.file("missing/shot.png"), temp.file("readonly/shot.png")}) {
        if (root && path == temp.file("readonly/shot.png")) continue;
        SCOPED_TRACE(path);
        DesktopOptions options;
        options.screenshotPath = path;
        // The options are filled in by hand, so the parser's checks play no part: the refusal has
        // to come from the run itself.
        options.at = 0.1;
        // Capturing has to start before the run, or the message would go to the real stderr and
        // the search below would find nothing.
        testing::internal::CaptureStderr();
        EXPECT_EQ(host::desktop::runDesktopGame(options), 2);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("cannot write the screenshot " + path), std::string::npos) << said;
    }
}

}   // namespace
