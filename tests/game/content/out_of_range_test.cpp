/*
 * Checks how the content lookups answer bad arguments: an empty value and a single log line, with
 * no exception or crash. The table wraps each call so that one loop can run them all under a log
 * capture. Two further tests pin the exact wording of a line and show that valid calls write
 * nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/catalogue.h"
#include "tests/support/log_capture.h"

namespace {

// A call with its arguments built in. Numbers and enums are turned into text inside the lambda, so
// that results of different types can be checked in one way.
struct BadCall {
    // Names the call in failure messages, since the lambda can't be printed.
    const char* what;
    std::function<std::string()> call;
};

// A string_view doesn't convert to std::string by itself, so the lambdas go through this.
std::string text(std::string_view v) { return std::string(v); }

// Arguments as saved state or a host callback might deliver them: each call returns an empty
// value and writes exactly one "content" line.
const BadCall kBadCalls[] = {
    {"itemCount(0)", [] { return std::to_string(content::itemCount(0)); }},
    {"itemCount(11)", [] { return std::to_string(content::itemCount(11)); }},
    {"categoryName(-1)", [] { return text(content::categoryName(-1)); }},
    {"nameVoice(11)", [] { return text(content::nameVoice(11)); }},
    {"slotForCategory(0)", [] { return std::to_string(content::slotForCategory(0)); }},
    {"categoryForSlot(11)", [] { return std::to_string(content::categoryForSlot(11)); }},
    {"learnScene(11)",
     [] { return content::learnScene(11) == content::LearnScene::None ? std::string("0") : "scene"; }},
    {"itemName(4, 12)", [] { return text(content::itemName(4, 12)); }},
    {"itemName(9, 0)", [] { return text(content::itemName(9, 0, content::NameList::Play)); }},
    {"itemName(11, 1)", [] { return text(content::itemName(11, 1)); }},
    {"letterText(3, 1)", [] { return text(content::letterText(3, 1)); }},
    {"letterText(1, 27)", [] { return text(content::letterText(1, 27)); }},
    {"letterWord(2, 0)", [] { return text(content::letterWord(2, 0)); }},
    {"itemPicture(5, 11)", [] { return content::itemPicture(5, 11); }},
    {"itemPicture(0, 1)", [] { return content::itemPicture(0, 1); }},
    {"narrationSound(3, 11)", [] { return content::narrationSound(3, 11); }},
    {"tapAllRequestSound(10, 16)", [] { return content::tapAllRequestSound(10, 16); }},
    {"playRequestSound(1, -3)", [] { return content::playRequestSound(1, -3); }},
    {"animalSound(7, 16)", [] { return content::animalSound(7, 16); }},
    {"learnBubbleSound(12, 1)", [] { return content::learnBubbleSound(12, 1); }},
    {"popNameSound(2, 27)", [] { return content::popNameSound(2, 27); }},
    {"wordPicture(27)", [] { return content::wordPicture(27); }},
    {"countObjectPicture(0)", [] { return content::countObjectPicture(0); }},
    {"categoryTilePicture(11)", [] { return content::categoryTilePicture(11); }},
    {"countSound(11)", [] { return content::countSound(11); }},
    {"letterSound(0)", [] { return content::letterSound(0); }},
    {"letterWordSound(27)", [] { return content::letterWordSound(27); }},
};

TEST(OutOfRange, ReturnsEmptyAndLogsOneLine) {
    for (const BadCall& bad : kBadCalls) {
        // A new capture for each row, made before the call, so that the count below covers this
        // call alone.
        test_support::LogCapture log;
        const std::string result = bad.call();
        // Text lookups give an empty string; counts, slots and the None scene arrive as 0.
        EXPECT_TRUE(result.empty() || result == "0") << bad.what << " gave " << result;
        // Must be an ASSERT: the next line reads the first entry, which doesn't exist if nothing
        // was logged.
        ASSERT_EQ(log.lines().size(), 1u) << bad.what;
        // rfind with start position 0 can match at the beginning only, so this tests the prefix.
        EXPECT_EQ(log.lines()[0].rfind("log content \"", 0), 0u) << log.lines()[0];
    }
}

TEST(OutOfRange, LogLineNamesTheLookupAndTheValue) {
    test_support::LogCapture log;
    content::itemPicture(4, 12);
    ASSERT_EQ(log.lines().size(), 1u);
    // The line gives the lookup, the rejected item, its category and the valid range, here 1-11
    // because Colors has 11 items.
    EXPECT_EQ(log.lines()[0], "log content \"itemPicture: item 12 of category 4 is out of range 1-11\"")
        << "value missing from: " << log.lines()[0];
}

// Valid arguments, and the entries that are empty by design, stay silent.
TEST(OutOfRange, GoodCallsAndEmptyByDesignAreSilent) {
    // One capture spans all the calls below, so a line from any of them fails the test.
    test_support::LogCapture log;
    EXPECT_EQ(content::itemName(1, 1, content::NameList::Play), "");
    EXPECT_EQ(content::animalSound(4, 1), "");
    EXPECT_EQ(content::learnBubbleSound(3, 1), "");
    // isItem is a question and not a lookup, so a bad category just gives false without a log
    // line.
    EXPECT_FALSE(content::isItem(11, 30));
    content::assetGroups();
    // The message after << is evaluated on failure only, so front() isn't called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}   // namespace
