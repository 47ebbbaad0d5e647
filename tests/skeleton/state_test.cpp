// Animation tracks on a one-bone skeleton whose animations last 1 s ("one"), 0.5 s ("half"),
// 2 s ("two") and nothing ("still"), stepped in frames of 1/60 s as the engine does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "skeleton/animation_state.h"
#include "skeleton_support.h"

namespace {

using skeleton_test::LogCapture;

class Tracks : public ::testing::Test {
protected:
    Tracks() : data(skeleton_test::loadFixtures("tracks.json", "arm.atlas").data), pose(data), state(data) {}

    void frames(int n) {
        for (int i = 0; i < n; ++i) state.update(1.0f / 60);
    }
    std::string playing(int track = 1) const { return std::string(state.currentName(track)); }
    float rotation() {
        state.apply(pose);
        return pose.bones()[1].rotation;
    }

    skel::SkeletonDataPtr data;
    skel::SkeletonPose pose;
    skel::AnimationState state;
};

TEST_F(Tracks, SetReplacesTheCurrentEntryAndDropsTheQueue) {
    ASSERT_TRUE(state.setAnimation(1, "one", false));
    ASSERT_TRUE(state.addAnimation(1, "half", false, 0));
    ASSERT_TRUE(state.addAnimation(1, "two", false, 0));
    frames(10);
    ASSERT_TRUE(state.setAnimation(1, "two", false));
    EXPECT_EQ(state.queuedCount(1), 0u);
    EXPECT_FLOAT_EQ(state.animationTime(1), 0);   // starts from its beginning
    frames(300);
    EXPECT_EQ(playing(), "two");   // once, finished: holds its last pose and stays
    EXPECT_FLOAT_EQ(state.animationTime(1), 2);
    EXPECT_FLOAT_EQ(rotation(), 220);
}

// When an entry queued behind "one" (started at 0) takes over, in frames of 1/60 s.
struct QueueCase {
    const char* name;
    bool previousLoops;
    float delay;
    int lastFrameOfPrevious;   // the entry has not started after this many frames
};

const QueueCase kQueueCases[] = {
    {"at the end of a once entry", false, 0, 59},
    {"a negative delay before its end", false, -0.25f, 44},
    {"a positive delay from its start", false, 0.25f, 14},
    {"a positive delay, even behind a loop", true, 0.25f, 14},
    {"at the end of the first cycle of a loop", true, 0, 59},
    {"a negative delay before the cycle's end", true, -0.5f, 29},
};

TEST_F(Tracks, QueuedEntriesStartWhenTheirRuleSaysAndTakeTheFramesLeftover) {
    for (const QueueCase& c : kQueueCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(state.setAnimation(1, "one", c.previousLoops));
        ASSERT_TRUE(state.addAnimation(1, "half", false, c.delay));
        frames(c.lastFrameOfPrevious);
        EXPECT_EQ(playing(), "one");
        frames(2);
        EXPECT_EQ(playing(), "half");
        // Started within the last frame: it shows between zero and one frame of its own time.
        EXPECT_GT(state.animationTime(1), 0);
        EXPECT_LE(state.animationTime(1), 1.0f / 60 + 1e-4f);
    }
}

TEST_F(Tracks, QueueingBehindARunningLoopWaitsForTheEndOfItsCurrentCycle) {
    ASSERT_TRUE(state.setAnimation(1, "one", true));
    frames(78);   // 1.3 s: in the second cycle
    ASSERT_TRUE(state.addAnimation(1, "half", false, 0));
    frames(41);   // 1.983 s
    EXPECT_EQ(playing(), "one");
    frames(2);   // 2.017 s
    EXPECT_EQ(playing(), "half");

    // Behind an entry that has not started yet: at the end of that entry's first cycle.
    ASSERT_TRUE(state.setAnimation(1, "one", false));
    ASSERT_TRUE(state.addAnimation(1, "two", true, 0));
    ASSERT_TRUE(state.addAnimation(1, "half", false, 0));
    frames(179);   // 2.983 s: "two" began at 1 s
    EXPECT_EQ(playing(), "two");
    frames(2);
    EXPECT_EQ(playing(), "half");
}

TEST_F(Tracks, LoopsWrapTheirTimeAndOnceEntriesHoldTheirLastPose) {
    ASSERT_TRUE(state.setAnimation(1, "one", true));
    frames(150);   // 2.5 s
    EXPECT_NEAR(state.animationTime(1), 0.5f, 1e-3f);
    EXPECT_NEAR(rotation(), 5, 1e-2f);
    ASSERT_TRUE(state.setAnimation(1, "one", false));
    frames(150);
    EXPECT_EQ(playing(), "one");
    EXPECT_FLOAT_EQ(state.animationTime(1), 1);
    EXPECT_FLOAT_EQ(rotation(), 10);
}

TEST_F(Tracks, AnAddOnAnEmptyTrackStartsAtOnceOrAfterItsDelay) {
    ASSERT_TRUE(state.addAnimation(1, "one", false, 0));
    EXPECT_EQ(playing(), "one");
    state.clearTracks();
    ASSERT_TRUE(state.addAnimation(2, "one", false, 0.5f));
    frames(29);
    EXPECT_EQ(playing(2), "");
    EXPECT_FALSE(state.apply(pose));   // nothing plays yet: the pose is not touched
    frames(2);
    EXPECT_EQ(playing(2), "one");
}

TEST_F(Tracks, ClearingLeavesTheCurrentPose) {
    ASSERT_TRUE(state.setAnimation(1, "one", true));
    frames(30);
    EXPECT_NEAR(rotation(), 5, 1e-2f);
    state.clearTracks();
    EXPECT_EQ(playing(), "");
    frames(30);
    EXPECT_FALSE(state.apply(pose));
    pose.updateWorldTransforms();
    EXPECT_NEAR(pose.bones()[1].rotation, 5, 1e-2f);
}

TEST_F(Tracks, UnknownNamesAndTracksAreRefusedAndLeaveTheTrackAsItWas) {
    LogCapture log;
    ASSERT_TRUE(state.setAnimation(1, "one", true));
    ASSERT_TRUE(state.addAnimation(1, "half", false, 0));
    EXPECT_FALSE(state.setAnimation(1, "nope", true));
    EXPECT_FALSE(state.addAnimation(1, "nope", true, 0));
    EXPECT_FALSE(state.setAnimation(-1, "one", true));
    EXPECT_FALSE(state.setAnimation(skel::AnimationState::kMaxTracks, "one", true));
    EXPECT_EQ(playing(), "one");
    EXPECT_EQ(state.queuedCount(1), 1u);
    EXPECT_TRUE(log.logged("unknown animation 'nope'"));
    EXPECT_TRUE(log.logged("track -1 is out of range"));
}

TEST_F(Tracks, HigherTracksOverrideLowerOnesAndEmptyAnimationsNeverStall) {
    ASSERT_TRUE(state.setAnimation(0, "one", true));
    ASSERT_TRUE(state.setAnimation(2, "two", true));
    frames(60);
    EXPECT_NEAR(rotation(), 210, 1e-2f);

    // A chain of zero-length entries passes in one frame, and the entry behind them starts.
    ASSERT_TRUE(state.setAnimation(1, "still", false));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(state.addAnimation(1, "still", false, 0));
    ASSERT_TRUE(state.addAnimation(1, "half", false, 0));
    frames(1);
    EXPECT_EQ(playing(), "half");
}

TEST_F(Tracks, AQueueThatKeepsGrowingIsCutOff) {
    LogCapture log;
    ASSERT_TRUE(state.setAnimation(1, "one", true));
    int accepted = 0;
    for (int i = 0; i < 1000; ++i) accepted += state.addAnimation(1, "half", false, 0) ? 1 : 0;
    EXPECT_EQ(static_cast<std::size_t>(accepted), skel::AnimationState::kMaxQueued);
    EXPECT_TRUE(log.logged("queued entries"));
}

}   // namespace
