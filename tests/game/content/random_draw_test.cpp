#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "content/catalogue.h"

namespace {

// Hands out scripted values, then a fixed pseudo-random stream (so draws meet used Items).
class ScriptedSource {
public:
    explicit ScriptedSource(std::vector<std::uint32_t> values) : values_(values.begin(), values.end()) {}
    std::uint32_t operator()() {
        ++calls_;
        if (values_.empty()) {
            state_ ^= state_ << 13;
            state_ ^= state_ >> 17;
            state_ ^= state_ << 5;
            return state_;
        }
        const std::uint32_t v = values_.front();
        values_.pop_front();
        return v;
    }
    int calls() const { return calls_; }

private:
    std::deque<std::uint32_t> values_;
    std::uint32_t state_ = 2463534242u;
    int calls_ = 0;
};

content::RandomDraw drawWith(int count, ScriptedSource& source) {
    return content::RandomDraw(count, [&source] { return source(); });
}

TEST(RandomDraw, MapsValuesToItemsAndSkipsUsedOnes) {
    ScriptedSource source({7, 11, 18, 4});
    content::RandomDraw draw = drawWith(11, source);
    EXPECT_EQ(draw.draw(), 8);   // 7 mod 11 + 1
    draw.markUsed(8);
    EXPECT_EQ(draw.draw(), 1);   // 11 mod 11 + 1
    draw.markUsed(1);
    EXPECT_EQ(draw.draw(), 5);   // 18 → 8 is used, 4 → 5
    EXPECT_EQ(source.calls(), 4);
}

// Over a whole round each Item comes once; the flags clear on the draw after the N-th use, and
// then any Item may come, the last one of the round included.
TEST(RandomDraw, EveryItemOncePerRoundThenAFreshRound) {
    for (int count : {10, 11, 15, 26}) {
        SCOPED_TRACE(count);
        ScriptedSource source({});
        content::RandomDraw draw = drawWith(count, source);
        std::set<int> seen;
        int last = 0;
        for (int turn = 0; turn < count; ++turn) {
            last = draw.draw();
            ASSERT_GE(last, 1);
            ASSERT_LE(last, count);
            EXPECT_TRUE(seen.insert(last).second) << "Item " << last << " came twice";
            draw.markUsed(last);
        }
        EXPECT_EQ(draw.usedCount(), count);
        EXPECT_TRUE(draw.isUsed(last));

        ScriptedSource repeat({static_cast<std::uint32_t>(last - 1)});
        content::RandomDraw next = drawWith(count, repeat);
        for (int item = 1; item <= count; ++item) next.markUsed(item);
        EXPECT_EQ(next.draw(), last);   // the reset allows the same Item twice in a row
        EXPECT_EQ(next.usedCount(), 0);
        EXPECT_FALSE(next.isUsed(last));
    }
}

// A scene walking in catalogue order marks index 0; those marks still count towards the reset.
TEST(RandomDraw, UsesCountEvenWhenTheSameFlagIsSetAgain) {
    ScriptedSource source({2, 2});
    content::RandomDraw draw = drawWith(3, source);
    draw.markUsed(0);
    draw.markUsed(3);
    draw.markUsed(3);
    EXPECT_EQ(draw.usedCount(), 3);
    EXPECT_TRUE(draw.isUsed(0));
    EXPECT_EQ(draw.draw(), 3);   // the count reached 3, so Item 3 is free again
}

TEST(RandomDraw, ABrokenSourceCannotHangTheDraw) {
    content::RandomDraw draw(5, [] { return std::uint32_t{0}; });   // always Item 1
    draw.markUsed(1);
    draw.markUsed(2);
    EXPECT_EQ(draw.draw(), 3);
}

TEST(RandomDraw, EmptyOrBadCountsDrawNothing) {
    for (int count : {0, -1, 27}) {
        content::RandomDraw draw(count, [] { return std::uint32_t{5}; });
        EXPECT_EQ(draw.itemCount(), 0) << count;
        EXPECT_EQ(draw.draw(), 0) << count;
    }
    content::RandomDraw draw(3, [] { return std::uint32_t{5}; });
    draw.markUsed(4);
    draw.markUsed(-1);
    EXPECT_EQ(draw.usedCount(), 0);
    EXPECT_FALSE(draw.isUsed(4));
}

}   // namespace
