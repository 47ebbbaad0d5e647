/*
 * Tests the numbers given to the catalogue's lookups and turns a bad one into a log line.
 * checkRange does the plain comparison, and the other checks build on it, adding their own message
 * where a plain range would say too little. The result tells the caller whether it may go on to
 * index a table.
 */
#include "content/range_check.h"

#include <string>

#include "content/catalogue.h"
#include "engine/log.h"

namespace content::detail {

namespace {

void reject(std::string_view lookup, std::string_view problem) {
    std::string line(lookup);
    line += ": ";
    line += problem;
    eng::logLine("content", line);
}

std::string outOfRange(std::string_view what, int value, int first, int last) {
    return std::string(what) + " " + std::to_string(value) + " is out of range " + std::to_string(first) + "-" +
           std::to_string(last);
}

}   // namespace

bool checkRange(std::string_view lookup, std::string_view what, int value, int first, int last) {
    if (value >= first && value <= last) return true;
    reject(lookup, outOfRange(what, value, first, last));
    return false;
}

bool checkCategory(std::string_view lookup, int category) {
    return checkRange(lookup, "category", category, 1, kCategoryCount);
}

// The category is tested first because itemCount() checks it too and would log a second line for
// the same mistake. Item 12 of Colors is reported as "item 12 of category 4 is out of range 1-11".
bool checkItem(std::string_view lookup, int category, int item) {
    if (!checkCategory(lookup, category)) return false;
    const int count = itemCount(category);
    if (item >= 1 && item <= count) return true;
    reject(lookup, "item " + std::to_string(item) + " of category " + std::to_string(category) + " is out of range 1-" +
                       std::to_string(count));
    return false;
}

bool checkLetterItem(std::string_view lookup, int category, int item) {
    if (!checkCategory(lookup, category)) return false;
    if (!isLetterCategory(category)) {
        reject(lookup, "category " + std::to_string(category) + " has no letters");
        return false;
    }
    return checkRange(lookup, "letter", item, 1, kLetterCount);
}

}   // namespace content::detail
