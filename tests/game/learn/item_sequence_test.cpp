// The Learn walk on its own: which Categories take random order, the ends that refuse a step, and
// the random walk that shows every Item once before any comes again, backwards too.
#include <set>

#include <gtest/gtest.h>

#include "learn/item_sequence.h"
#include "tests/support/log_capture.h"

namespace {

TEST(ItemSequence, RandomOrderOnlyForNamedCategories) {
    struct Case {
        int category;
        bool catalogueOrder;
        bool random;
    };
    for (const Case c : {Case{1, false, false}, Case{2, false, false}, Case{3, false, false}, Case{4, false, true},
                         Case{10, false, true}, Case{7, true, false}}) {
        SCOPED_TRACE(c.category);
        learn::ItemSequence sequence(c.category, c.catalogueOrder);
        EXPECT_EQ(sequence.isRandomOrder(), c.random);
        sequence.drawRandomItem();
        EXPECT_EQ(sequence.shownItem(), c.random ? sequence.randomItem() : 1);
    }
}

TEST(ItemSequence, EndsRefuseAStepAndChangeNothing) {
    learn::ItemSequence sequence(5, true);
    EXPECT_FALSE(sequence.step(-1));
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(sequence.step(+1));
    EXPECT_TRUE(sequence.atLast());
    EXPECT_EQ(sequence.shownItem(), 10);
    const int used = sequence.usedCount();
    EXPECT_FALSE(sequence.step(+1));
    EXPECT_EQ(sequence.itemPosition(), 10);
    EXPECT_EQ(sequence.usedCount(), used);
}

TEST(ItemSequence, RandomWalkShowsEveryItemOnceBothWays) {
    learn::ItemSequence sequence(4, false);   // 11 colours
    std::set<int> shown;
    sequence.drawRandomItem();
    shown.insert(sequence.shownItem());
    // Forward five, back three, forward five: eleven displays, and the previous button draws too.
    for (int direction : {1, 1, 1, 1, 1, -1, -1, -1, 1, 1, 1, 1, 1}) {
        if (shown.size() == 11) break;
        ASSERT_TRUE(sequence.step(direction));
        sequence.drawRandomItem();
        EXPECT_TRUE(shown.insert(sequence.shownItem()).second) << "Item " << sequence.shownItem() << " came again";
    }
    EXPECT_EQ(shown.size(), 11u);
}

TEST(ItemSequence, CategoryOutOfRangeIsAnEmptyWalk) {
    test_support::LogCapture log;
    learn::ItemSequence sequence(11, false);
    EXPECT_EQ(sequence.itemCount(), 0);
    EXPECT_FALSE(sequence.step(+1));
    EXPECT_FALSE(log.tagged("content").empty());
}

}   // namespace
