#include "play/score_store.h"

#include <algorithm>

#include "content/catalogue.h"
#include "engine/engine.h"
#include "engine/log.h"

play::ScoreTable ScoreLvl1, ScoreLvl2, ScoreLvl3, ScoreLvl4, ScoreLvl5, ScoreLvl6, ScoreLvl7, ScoreLvl8, ScoreLvl9,
    ScoreLvl10;

namespace play {

namespace {

// Category c sits at index c - 1, so the order of this list decides which table a Category uses.
ScoreTable* const kTables[content::kCategoryCount] = {&ScoreLvl1, &ScoreLvl2, &ScoreLvl3, &ScoreLvl4, &ScoreLvl5,
                                                      &ScoreLvl6, &ScoreLvl7, &ScoreLvl8, &ScoreLvl9, &ScoreLvl10};

// The memory table of a Category; null (and a log line) out of range.
ScoreTable* tableOf(int category, const char* operation) {
    if (content::isCategory(category)) return kTables[category - 1];
    eng::logLine("main", std::string(operation) + ": no score table for Category " + std::to_string(category));
    return nullptr;
}

void writeField(const std::string& key, int value) {
    eng::store().setInt(key, value);
    eng::store().flush();
}

void writeTable(int category, const ScoreTable& table) {
    for (int rank = 0; rank < kScoreRanks; ++rank) {
        const ScoreEntry& entry = table[static_cast<std::size_t>(rank)];
        writeField(scoreKey(category, rank, kScoreField), entry.score);
        writeField(scoreKey(category, rank, kCharacterField), entry.character);
    }
}

}   // namespace

std::string scoreKey(int category, int rank, int field) {
    if (!content::isCategory(category) || rank < 0 || rank >= kScoreRanks ||
        (field != kScoreField && field != kCharacterField)) {
        eng::logLine("main", "no score key for Category " + std::to_string(category) + ", rank " +
                                 std::to_string(rank) + ", field " + std::to_string(field));
        return {};
    }
    return "is" + std::to_string(category) + "LvelScore" + std::to_string(rank) + std::to_string(field);
}

void sortScores(ScoreTable& table) {
    // Stable: a table in order is left exactly as it is, and equal scores never swap.
    std::stable_sort(table.begin(), table.end(),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
}

// The reference is to the live memory table, so a later load, finished game or reset of the same
// Category changes what the caller sees.
const ScoreTable& loadScores(int category) {
    static const ScoreTable kEmpty{};
    ScoreTable* table = tableOf(category, "loadScores");
    if (table == nullptr) return kEmpty;
    for (int rank = 0; rank < kScoreRanks; ++rank) {
        ScoreEntry& entry = (*table)[static_cast<std::size_t>(rank)];
        entry.score = eng::store().getInt(scoreKey(category, rank, kScoreField));
        entry.character = eng::store().getInt(scoreKey(category, rank, kCharacterField));
    }
    // A table this game wrote is in order already; one from elsewhere is put in order, so that
    // rank 9 is the lowest when a new score is weighed against it.
    sortScores(*table);
    return *table;
}

void enterFinishedGame(int score, int character, int category) {
    ScoreTable* table = tableOf(category, "enterFinishedGame");
    if (table == nullptr) return;
    loadScores(category);
    ScoreEntry& last = table->back();
    // A tie goes to the newcomer: 40 against a stored 40 replaces it, Character included. In an
    // empty table even a score of 0 enters.
    if (score >= last.score) last = {score, character};
    sortScores(*table);
    writeTable(category, *table);
}

void resetScores(int category) {
    ScoreTable* table = tableOf(category, "resetScores");
    if (table == nullptr) return;
    table->fill({});
    writeTable(category, *table);
}

}   // namespace play
