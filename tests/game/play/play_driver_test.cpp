// A whole game through `tumbleroot --headless`, from the title screen to the score screen, in one
// script. The script is written by playing the game once in process (the same seed, the same
// build: the same run) with a player that taps what it sees; the driver then replays it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/entry.h"
#include "shell/globals.h"
#include "tests/game/play/play_run.h"
#include "tests/support/driver_run.h"
#include "tests/support/game_run.h"

namespace {

// Writes the script of what it does: runs of frames as `advance`, taps as `tap`.
class ScriptRecorder {
public:
    explicit ScriptRecorder(eng::headless::Harness& harness) : harness_(harness) {}
    void frames(int count) {
        harness_.frames(count);
        pending_ += count;
    }
    void advance(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    void tap(eng::Vec2 p) {
        flush();
        char line[96];
        std::snprintf(line, sizeof line, "tap %.9g %.9g\n", static_cast<double>(p.x), static_cast<double>(p.y));
        script_ += line;
        harness_.tap(p);
    }
    std::string finish() {
        flush();
        return script_ + "store\nquit\n";
    }

private:
    void flush() {
        if (pending_ == 0) return;
        char line[64];
        std::snprintf(line, sizeof line, "advance %.9g\n", pending_ / 60.0);
        script_ += line;
        pending_ = 0;
    }
    eng::headless::Harness& harness_;
    std::string script_;
    int pending_ = 0;
};

std::vector<std::string> sceneLinesOf(const std::string& log) {
    std::vector<std::string> scenes;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(" scene ");
        if (at != std::string::npos) scenes.push_back(line.substr(at + 1, line.find(' ', at + 7) - at - 1));
    }
    return scenes;
}

// Title → numbers → animal 5 → Play, then the game, played by reading the node tree. Empty when the
// walk does not reach the Play scene.
std::string recordWholeGame() {
    gametest::GameRun run;
    ScriptRecorder script(run.harness);
    script.advance(4);
    script.tap({409, 401});   // title: play (the first title screen is squeezed to 0.91)
    script.advance(3);
    script.tap({194, 780});   // categories: slot 1, the numbers
    script.advance(3.5);
    script.tap({369, 475});   // characters: animal 5
    script.advance(2);
    script.tap({563, 728});   // modes: the Play bubble
    for (int frame = 0; frame < 60 * 10 && playtest::playLayer() == nullptr; ++frame) script.frames(1);
    if (playtest::playLayer() == nullptr) return {};
    for (int frame = 0; frame < 60 * 300 && playtest::playLayer() != nullptr; ++frame) {
        const std::vector<eng::Vec2> carriers = playtest::carriersInSight();
        if (!carriers.empty()) script.tap(carriers.front());
        script.frames(1);
    }
    script.advance(2);
    return script.finish();
}

TEST(PlayDriver, AWholeGameFromTheTitleToTheScoreScreenInOneScript) {
    ASSERT_RESOURCES("mainscreen_Play.png", "Bubbles.png", "Ch5.png");
    const std::string text = recordWholeGame();
    ASSERT_FALSE(text.empty()) << "the walk from the title did not reach the Play scene";
    const gametest::DriverRun run = gametest::runDriverScript(text);
    ASSERT_EQ(run.status, 0);
    const std::string& log = run.log;

    const std::vector<std::string> expected = {"scene SplashScreen",
                                               "scene Main_Screen",
                                               "scene Level_Screen",
                                               "scene Animal_Selection_Screen",
                                               "scene Animal_Sub_Level_Selection_Screen",
                                               "scene view2_LetsPlay",
                                               "scene Score_Screen"};
    EXPECT_EQ(sceneLinesOf(log), expected) << text;
    EXPECT_NE(log.find(R"(effect play "YOU DID IT .mp3")"), std::string::npos);
    EXPECT_NE(log.find(R"(store "is3LvelScore00" int 127)"), std::string::npos)
        << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    EXPECT_NE(log.find(R"(store "is3LvelScore01" int 5)"), std::string::npos);
    EXPECT_EQ(log.find(" error "), std::string::npos);
}

}   // namespace
