// The score store: its keys, entering a finished game, resetting, and damaged stores.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "play/score_store.h"
#include "tests/support/game_run.h"

namespace {

using gametest::BareRun;
using play::ScoreEntry;
using play::ScoreTable;

// Writes a table into the store as the game does, without going through the code under test.
void seed(int category, const std::vector<ScoreEntry>& entries) {
    // Writes the two fields of a rank under separate keys: score ends in 0, character in 1. So
    // seed(3, {{99, 9}}) sets is3LvelScore00 to 99 and is3LvelScore01 to 9. Ranks past the end of
    // the list are not written here. These writes are logged as well, which is why callers take
    // their start index after seeding.
    for (std::size_t rank = 0; rank < entries.size(); ++rank) {
        const std::string prefix = "is" + std::to_string(category) + "LvelScore" + std::to_string(rank);
        eng::store().setInt(prefix + "0", entries[rank].score);
        eng::store().setInt(prefix + "1", entries[rank].character);
    }
}

std::vector<int> scoresOf(const ScoreTable& table) {
    std::vector<int> out;
    for (const ScoreEntry& e : table) out.push_back(e.score);
    return out;
}

// The store lines written since `from`: each set must be followed at once by a flush.
void expectTwentyFlushedWrites(const BareRun& run, std::size_t from, int category) {
    // Keeps the text from "store set" onward, so whatever the log puts in front of it does not
    // matter to the prefix checks below.
    std::vector<std::string> writes;
    const auto& lines = run.harness.lines();
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find("store set") == std::string::npos) continue;
        writes.push_back(lines[i].substr(lines[i].find("store set")));
        // Guards the read of the next line when a set is the last one logged. A failed ASSERT
        // returns from this helper only; the calling test goes on.
        ASSERT_LT(i + 1, lines.size());
        EXPECT_NE(lines[i + 1].find("store flush"), std::string::npos) << "not flushed: " << lines[i];
    }
    // Ten ranks times two fields gives 20 writes, whether or not a rank changed.
    ASSERT_EQ(writes.size(), 20u);
    // rfind with position 0 is a starts-with test, so the value written after the key stays
    // unchecked. Only the two ends are pinned: rank 0 field 0 comes first, rank 9 field 1 last.
    EXPECT_EQ(writes.front().rfind("store set int \"is" + std::to_string(category) + "LvelScore00\"", 0), 0u)
        << writes.front();
    EXPECT_EQ(writes.back().rfind("store set int \"is" + std::to_string(category) + "LvelScore91\"", 0), 0u)
        << writes.back();
}

TEST(ScoreStore, KeysFollowOnePatternPerCategory) {
    BareRun run;
    struct Case {
        int category, rank, field;
        const char* key;
    };
    // The first three cases are valid, with the two-digit Category 10 among them. The other five
    // each have one argument just outside its range: Category 0 and 11, rank 10 and -1, field 2.
    for (const Case& c :
         {Case{3, 4, 0, "is3LvelScore40"}, Case{10, 9, 1, "is10LvelScore91"}, Case{1, 0, 0, "is1LvelScore00"},
          Case{0, 0, 0, ""}, Case{11, 0, 0, ""}, Case{1, 10, 0, ""}, Case{1, -1, 1, ""}, Case{1, 0, 2, ""}}) {
        EXPECT_EQ(play::scoreKey(c.category, c.rank, c.field), c.key) << c.category << " " << c.rank << " " << c.field;
    }
    EXPECT_TRUE(run.harness.hasLine("no score key for Category 11"));
}

TEST(ScoreStore, ANeverWrittenStoreHoldsTenEmptyEntries) {
    BareRun run;
    EXPECT_EQ(play::loadScores(4), ScoreTable{});
    // Comparing addresses shows that loadScores hands out the global table itself, not a copy, so
    // a later load or entry changes what a held reference shows.
    EXPECT_EQ(&play::loadScores(4), &ScoreLvl4);
    EXPECT_EQ(run.harness.countLines("store set"), 0u) << "loading only reads";
}

TEST(ScoreStore, AFinishedGameEntersAtRankNineAndTheTableIsAlwaysWrittenBack) {
    struct Case {
        const char* name;
        int score;
        std::vector<int> expected;
        int characterAtRank;   // where the new Character lands, -1 when it does not enter
    };
    // Already in descending order and full, so an entering score has to push out rank 9. Character
    // 7 also holds the 30, which is why the checks below compare score and character together.
    const std::vector<ScoreEntry> full = {{90, 1}, {80, 2}, {70, 3}, {60, 4}, {50, 5},
                                          {40, 6}, {30, 7}, {20, 8}, {10, 9}, {5, 1}};
    // 127 goes to the front and the 5 drops out; 55 fits between 60 and 50, at rank 4. A 5 leaves
    // the list of scores unchanged, so only the character at rank 9, now 7 instead of 1, shows the
    // replacement. 4 is below the last score and is refused.
    const Case cases[] = {
        {"best", 127, {127, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 0},
        {"in the middle", 55, {90, 80, 70, 60, 55, 50, 40, 30, 20, 10}, 4},
        {"equal to rank 9 replaces it", 5, {90, 80, 70, 60, 50, 40, 30, 20, 10, 5}, 9},
        {"lower leaves the table", 4, {90, 80, 70, 60, 50, 40, 30, 20, 10, 5}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareRun run;
        seed(6, full);
        const std::size_t from = run.harness.lines().size();
        // The test does not load Category 6 first, so the seeded scores can only appear in the
        // result if the entry reads the store itself.
        play::enterFinishedGame(c.score, 7, 6);

        EXPECT_EQ(scoresOf(ScoreLvl6), c.expected);
        if (c.characterAtRank >= 0) {
            EXPECT_EQ(ScoreLvl6[static_cast<std::size_t>(c.characterAtRank)], (ScoreEntry{c.score, 7}));
        } else {
            // The seeded holder of rank 9 keeps its place.
            EXPECT_EQ(ScoreLvl6[9], (ScoreEntry{5, 1}));
        }
        // Holds for the refused score too: the table is written back even when nothing entered.
        expectTwentyFlushedWrites(run, from, 6);
        EXPECT_EQ(play::loadScores(6), ScoreLvl6) << "the store holds what memory holds";
    }
}

TEST(ScoreStore, TheFirstGameOfAnEmptyTableTakesRankZero) {
    BareRun run;
    play::enterFinishedGame(127, 3, 10);
    EXPECT_EQ(ScoreLvl10[0], (ScoreEntry{127, 3}));
    // Reads the raw keys, so the write is proved without loadScores.
    EXPECT_EQ(eng::store().getInt("is10LvelScore00"), 127);
    EXPECT_EQ(eng::store().getInt("is10LvelScore01"), 3);
    // Category 1 shares the beginning "is1" with the keys of Category 10, so a mix-up of the two
    // would show here.
    EXPECT_EQ(play::loadScores(1), ScoreTable{}) << "other Categories untouched";
}

TEST(ScoreStore, ResetClearsMemoryAndStoreWithTwentyFlushedWrites) {
    BareRun run;
    seed(2, {{40, 1}, {30, 2}, {20, 3}});
    seed(3, {{99, 9}});
    // Fills the memory table first, so that the check after the reset sees it emptied rather than
    // never filled.
    play::loadScores(2);
    const std::size_t from = run.harness.lines().size();
    play::resetScores(2);
    EXPECT_EQ(ScoreLvl2, ScoreTable{});
    // Only three ranks were seeded, yet the reset writes all ten.
    expectTwentyFlushedWrites(run, from, 2);
    EXPECT_EQ(play::loadScores(2), ScoreTable{});
    // Category 3 was seeded only to show that a reset stays within its own Category.
    EXPECT_EQ(play::loadScores(3)[0], (ScoreEntry{99, 9}));
}

TEST(ScoreStore, ADamagedStoreLoadsInOrderAndStillTakesScores) {
    BareRun run;
    eng::store().setText("is5LvelScore00", "lots");   // wrong type: reads as 0
    eng::store().setBool("is5LvelScore01", true);
    // Rank 1 holds a negative score and rank 9 the largest int, so the stored order is wrong as
    // well as the types.
    eng::store().setInt("is5LvelScore10", -5);
    eng::store().setInt("is5LvelScore11", 2);
    eng::store().setInt("is5LvelScore90", INT_MAX);
    eng::store().setInt("is5LvelScore91", 57);
    eng::store().setFloat("is5LvelScore40", 3.5f);

    const ScoreTable& table = play::loadScores(5);
    // Loading sorts: the entry stored at rank 9 comes first and the -5 goes last. Neither the
    // score nor character 57 is cut to a range.
    EXPECT_EQ(table[0], (ScoreEntry{INT_MAX, 57}));
    EXPECT_EQ(table[9], (ScoreEntry{-5, 2}));

    play::enterFinishedGame(12, 4, 5);
    // The 12 takes the place of the -5 at rank 9 and then sorts up to rank 1, above the zeros.
    EXPECT_EQ(scoresOf(ScoreLvl5), (std::vector<int>{INT_MAX, 12, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The key of rank 1, which held -5, now holds the 12, so the store follows the new order.
    EXPECT_EQ(eng::store().getInt("is5LvelScore10"), 12);

    for (int category : {0, 11, -3}) {
        EXPECT_EQ(play::loadScores(category), ScoreTable{});
        play::enterFinishedGame(5, 1, category);
        play::resetScores(category);
    }
    EXPECT_TRUE(run.harness.hasLine("no score table for Category 11"));
}

TEST(ScoreStore, SortingPutsTheBestFirstAndKeepsEachCharacterWithItsScore) {
    ScoreTable table{};
    const int scores[] = {3, 9, 0, 9, -1, 127, 5, 5, 2, 1};
    // The character is set to the starting index, so the order after sorting tells where an entry
    // came from.
    for (int i = 0; i < play::kScoreRanks; ++i) table[static_cast<std::size_t>(i)] = {scores[i], i};
    play::sortScores(table);
    EXPECT_EQ(scoresOf(table), (std::vector<int>{127, 9, 9, 5, 5, 3, 2, 1, 0, -1}));
    std::vector<int> characters;
    for (const ScoreEntry& e : table) characters.push_back(e.character);
    // The two 9s started at 1 and 3 and the two 5s at 6 and 7, and they come out in that order.
    // This needs a stable sort.
    EXPECT_EQ(characters, (std::vector<int>{5, 1, 3, 6, 7, 0, 8, 9, 2, 4})) << "ties keep their order";
}

// Two games of the same score stay in the order they were stored, through a load and through the
// entry of another game; and the tie at rank 9 that a new score replaces is the stored rank 9.
TEST(ScoreStore, TiedScoresKeepTheirStoredOrder) {
    BareRun run;
    const std::vector<ScoreEntry> stored = {{127, 1}, {127, 2}, {127, 3}, {90, 4}, {80, 5},
                                            {70, 6},  {60, 7},  {10, 8},  {10, 9}, {10, 1}};
    seed(4, stored);
    // begin() and end() come from two separate calls. They form one range only because loadScores
    // returns a reference to the same table, and the second load must leave the ties as they are.
    EXPECT_EQ(std::vector<ScoreEntry>(play::loadScores(4).begin(), play::loadScores(4).end()), stored);

    // The entry at rank 9, {10, 1}, is the last of three 10s and is the one that goes. The 100
    // then moves up to rank 3, and {10, 8} and {10, 9} keep their order below it.
    play::enterFinishedGame(100, 5, 4);
    const std::vector<ScoreEntry> after = {{127, 1}, {127, 2}, {127, 3}, {100, 5}, {90, 4},
                                           {80, 5},  {70, 6},  {60, 7},  {10, 8},  {10, 9}};
    EXPECT_EQ(std::vector<ScoreEntry>(ScoreLvl4.begin(), ScoreLvl4.end()), after);
    EXPECT_EQ(std::vector<ScoreEntry>(play::loadScores(4).begin(), play::loadScores(4).end()), after);
}

}   // namespace
