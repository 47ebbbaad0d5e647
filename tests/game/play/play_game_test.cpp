// Whole games of the Play scene, played through taps by a player that reads the node tree.
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "play/score_screen.h"
#include "play/score_store.h"
#include "tests/game/play/play_run.h"

namespace {

using playtest::PlayRun;

TEST(PlayGame, TwentySevenQuickTurnsScore127AndOpenTheScoreScreenOnTheCategory) {
    PlayRun play(6, 3);
    ASSERT_NE(play.scene, nullptr);
    // The 200 s are only a cap: playFor returns as soon as the running scene has no Play layer.
    playtest::playFor(play.run.harness, 200);
    // Equals the level goals added up: 3+3+3+6+3+6+6+6+9 = 45.
    EXPECT_EQ(play.run.harness.countLines(R"(effect play "bubble pop.mp3")"), 45u)
        << "3 turns of 1 carrier at levels 1, 2, 3 and 5, of 2 at 4, 6, 7 and 8, of 3 at 9";
    // The 6 in the key is the category given to PlayRun; the entry ending in 01 holds the
    // character, here 3.
    EXPECT_EQ(eng::store().getInt("is6LvelScore00"), 127);
    EXPECT_EQ(eng::store().getInt("is6LvelScore01"), 3);
    EXPECT_EQ(play.run.harness.countLines(R"(effect play "YOU DID IT .mp3")"), 1u);
    play.run.harness.advance(1.5);
    // Looked up from the director, since play.scene still points at the Play layer that has left
    // the running scene.
    Score_Screen* scores = playtest::runningScreen<Score_Screen>();
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->currentCategory(), 6);
    EXPECT_EQ(scores->cellScore(0)->getString(), "127");
    EXPECT_EQ(scores->cellCharacter(0)->file(), "Ch3.png");
}

}   // namespace
