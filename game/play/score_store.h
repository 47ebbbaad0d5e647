// The high-score tables: for each Category the ten best Play scores, each with the Character that
// played the game, best first. They live in the settings store, one integer per key, and are
// mirrored in the process-wide tables ScoreLvl1 … ScoreLvl10.
//
// Keys: "is<c>LvelScore<r><f>", c the Category 1 … 10, r the rank 0 … 9, f 0 for the score and 1
// for the Character (0 for an empty entry), all in decimal without leading zeros: the score at
// rank 4 of Category 3 is "is3LvelScore40". A key never written reads as 0, so a fresh store is
// ten empty entries everywhere.
//
// The store may hold anything (an old build, a hand-edited file): a value of the wrong type reads
// as 0, any integer is taken as it is, and the table is put in order when it is loaded, so a
// damaged table still shows and takes new scores. Every write is flushed at once: a game that
// ends in a crash a moment later keeps its score.
#pragma once

#include <array>
#include <string>

namespace play {

inline constexpr int kScoreRanks = 10;
inline constexpr int kScoreField = 0;
inline constexpr int kCharacterField = 1;

struct ScoreEntry {
    int score = 0;
    int character = 0;   // Which_Animation_Selected of the game, 1 … 9; 0 when empty
    bool operator==(const ScoreEntry&) const = default;
};
using ScoreTable = std::array<ScoreEntry, kScoreRanks>;

// The store key of one field of one entry; empty (and a log line) for a Category, rank or field
// out of range.
std::string scoreKey(int category, int rank, int field);

// Into descending order of score, entries moving whole (score and Character together). Equal
// scores keep their stored order, so a table already in order (every table the game wrote) is
// left as it is: two games of the same score never change places, and at rank 9 the latest of
// them is the one a new score replaces.
void sortScores(ScoreTable& table);

// Reads the table of the Category from the store into its memory table and returns it. A Category
// out of range gives an empty table and a log line.
const ScoreTable& loadScores(int category);

// A finished game: loads the Category's table; a score at least as high as the one at rank 9
// takes rank 9's place; sorts; writes all ten entries back (twenty writes, each flushed), even
// when the score did not enter.
void enterFinishedGame(int score, int character, int category);

// Empties the Category's table in memory and in the store (twenty writes, each flushed).
void resetScores(int category);

}   // namespace play

// The memory tables, one per Category, rank 0 the best.
extern play::ScoreTable ScoreLvl1, ScoreLvl2, ScoreLvl3, ScoreLvl4, ScoreLvl5, ScoreLvl6, ScoreLvl7, ScoreLvl8,
    ScoreLvl9, ScoreLvl10;
