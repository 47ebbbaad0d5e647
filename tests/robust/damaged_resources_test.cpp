// Every kind of game file damaged at once — made empty, cut short, or overwritten with garbage —
// and every screen still builds and runs, each damaged file it reads named in the log (one line
// each time a screen reads it, not a flood), never a crash. The rest of the resources are the
// real ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/engine.h"
#include "shell/navigation.h"
#include "tests/robust/robust_support.h"
#include "tests/support/game_run.h"

namespace {
namespace fs = std::filesystem;

enum class Damage { Empty, Truncated, Garbage };

constexpr unsigned kEvery = 7, kNone = 0;
constexpr unsigned bit(Damage d) { return 1u << static_cast<unsigned>(d); }

struct Kind {
    const char* name;
    const char* pattern;   // file names of the kind
    // The damages that the headless run notices: it reads sounds and music by name only, and
    // fonts fall back to the system's last-resort face without a word.
    unsigned logged;
    // Whether each reading of a bad file logs one line. The skeleton runtime reads its files
    // anew for every character it makes, and names every fault of the file each time.
    bool oncePerRead;
};

const Kind kKinds[] = {
    {"picture", R"(.*\.png)", kEvery, true},
    {"sound", R"((?!MUSIC_|LEVEL SCREEN|MAIN SCRREN).*\.mp3)", kNone, true},
    {"music", R"((MUSIC_|LEVEL SCREEN|MAIN SCRREN).*\.mp3)", kNone, true},
    {"particles", R"(.*\.plist)", kEvery, true},
    {"skeleton", R"(.*\.json)", kEvery, false},
    {"atlas", R"(.*\.atlas)", kEvery, false},
    {"font", R"(.*\.ttf)", kNone, true},
};

// The fonts the game's fonts.conf picks from, copied (and then damaged) into the resource folder,
// which then carries a fonts.conf of its own naming only that copy.
const char* const kFonts[] = {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                              "/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

std::string damaged(const std::string& original, Damage damage, std::mt19937& random) {
    switch (damage) {
        case Damage::Empty: return {};
        case Damage::Truncated: return original.substr(0, original.size() / 3);
        case Damage::Garbage: {
            std::string out(original.size(), '\0');
            for (char& c : out) c = static_cast<char>(random() & 0xFF);
            return out;
        }
    }
    return {};
}

// The real resources, linked, but for the files of `kind`, which are damaged copies.
std::vector<std::string> makeResources(const robust::Scratch& dir, const Kind& kind, Damage damage) {
    const std::regex pattern(kind.pattern);
    std::mt19937 random(11);
    std::vector<std::string> bad;
    for (const auto& entry : fs::directory_iterator(eng::headless::defaultResourceDir())) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, pattern)) {
            robust::writeFile(dir.file(name), damaged(robust::readFile(entry.path().string()), damage, random));
            bad.push_back(name);
        } else {
            fs::create_symlink(entry.path(), dir.file(name));
        }
    }
    if (std::string(kind.name) == "font") {
        fs::create_directory(dir.file("fonts"));
        for (const char* font : kFonts) {
            const std::string name = fs::path(font).filename().string();
            robust::writeFile(dir.file("fonts/" + name), damaged(robust::readFile(font), damage, random));
            bad.push_back(name);
        }
        fs::remove(dir.file("fonts.conf"));
        robust::writeFile(dir.file("fonts.conf"),
                          "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + dir.file("fonts") + "</dir></fontconfig>\n");
    }
    return bad;
}

constexpr shell::Screen kScreens[] = {
    shell::Screen::Splash,        shell::Screen::Main,  shell::Screen::Level,    shell::Screen::AnimalSelection,
    shell::Screen::ModeSelection, shell::Screen::Learn, shell::Screen::Count,    shell::Screen::Play,
    shell::Screen::Pop,           shell::Screen::Score, shell::Screen::Settings,
};

class DamagedResources : public testing::TestWithParam<std::tuple<Kind, Damage>> {};

TEST_P(DamagedResources, EveryScreenStillBuildsAndRunsAndNamesWhatItCouldNotRead) {
    const auto& [kind, damage] = GetParam();
    robust::Scratch dir;
    const std::vector<std::string> bad = makeResources(dir, kind, damage);
    ASSERT_FALSE(bad.empty());
    gametest::GameRun run(gametest::withResources(dir.path()));
    run.harness.advance(2);
    for (const shell::Screen screen : kScreens) {
        SCOPED_TRACE(std::string(shell::screenName(screen)));
        eng::director().replaceScene(shell::openScreen(screen));
        run.harness.advance(0.5);
        for (const float x : {120.0f, 373.0f, 620.0f}) run.harness.tap({x, 512});   // a toddler's taps
        run.harness.advance(3);
        ASSERT_NE(run.scene(), nullptr);
    }
    // A line names a bad file by its stem ("horse." for horse.atlas: the skeleton runtime names
    // the skeleton whose atlas it could not read).
    std::map<std::string, int> named;
    for (const std::string& line : run.harness.lines()) {
        if (line.find(" log ") == std::string::npos) continue;
        for (const std::string& file : bad)
            if (line.find(file.substr(0, file.rfind('.') + 1)) != std::string::npos) ++named[file];
    }
    if (kind.logged & bit(damage)) {
        EXPECT_FALSE(named.empty()) << "no damaged " << kind.name << " was named in the log";
    }
    if (kind.oncePerRead) {
        // A file every screen shows (the top strip's) is read by the launch and by each screen.
        const int reads = static_cast<int>(std::size(kScreens)) + 1;
        for (const auto& [file, lines] : named) EXPECT_LE(lines, reads) << file;
    }
}

std::string caseName(const testing::TestParamInfo<std::tuple<Kind, Damage>>& info) {
    static const char* const kDamage[] = {"Empty", "Truncated", "Garbage"};
    std::string name = std::get<0>(info.param).name;
    name[0] = static_cast<char>(std::toupper(name[0]));
    return name + kDamage[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DamagedResources,
                         testing::Combine(testing::ValuesIn(kKinds),
                                          testing::Values(Damage::Empty, Damage::Truncated, Damage::Garbage)),
                         caseName);

}   // namespace
