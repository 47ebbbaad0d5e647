// The Pop scene through the in-process harness: the launch rhythm, when a bubble can be popped,
// which of two overlapping bubbles a tap pops, the name voices, and leaving.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/catalogue.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "pop/bubble_tracks.h"
#include "shell/metrics.h"
#include "tests/game/pop/pop_run.h"

namespace {

using poptest::centreOf;
using poptest::flyAlone;
using poptest::framesFor;
using poptest::launcherOf;
using poptest::popped;
using poptest::sceneSounds;
using poptest::PopRun;
using pop::TrackId;

constexpr TrackId kRight = TrackId::Right, kMiddle = TrackId::Middle, kLeft = TrackId::Left;

TEST(BubblePop, OneCycleSendsTwelveBubblesRightMiddleLeftAndStartsAgainAfter15Seconds) {
    PopRun pop;
    ASSERT_NE(pop.screen, nullptr);
    EXPECT_EQ(VIEW_NO, 3);
    struct Expected {
        double at;
        TrackId track;
        int wave;
    };
    // A wave lasts 3.5 s: right at its start, middle 1.5 s and left 2.5 s later. The fourth wave
    // starts at 10.5 and its left bubble leaves at 13.0, then the cycle starts again at 15.0. The
    // last two rows are the beginning of the second cycle.
    const Expected expected[] = {
        {0, kRight, 1},     {1.5, kMiddle, 1}, {2.5, kLeft, 1},   {3.5, kRight, 2},   {5.0, kMiddle, 2},
        {6.0, kLeft, 2},    {7.0, kRight, 3},  {8.5, kMiddle, 3}, {9.5, kLeft, 3},    {10.5, kRight, 4},
        {12.0, kMiddle, 4}, {13.0, kLeft, 4},  {15.0, kRight, 1}, {16.5, kMiddle, 1},
    };
    // A launch is noticed by a change of the launcher's picture pointer. That works because a
    // launcher alternates between two pictures, so two launches in a row never show the same one.
    std::vector<eng::Sprite*> last(pop::kLauncherCount, nullptr);
    last[0] = pop.screen->sentPicture(0);
    ASSERT_NE(last[0], nullptr) << "the first right launcher sends at once";
    std::vector<std::pair<int, int>> sends;   // (frame after the build, launcher)
    // Building the scene already sent this one, before the first frame, so the loop could not see
    // it change.
    sends.emplace_back(0, 0);
    // 17 s take in the second middle launch at 16.5 but end before the next left one, due at 17.5.
    for (int frame = 1; frame <= framesFor(17); ++frame) {
        pop.run.harness.frames(1);
        for (int i = 0; i < pop::kLauncherCount; ++i) {
            if (pop.screen->sentPicture(i) == last[static_cast<std::size_t>(i)]) continue;
            last[static_cast<std::size_t>(i)] = pop.screen->sentPicture(i);
            sends.emplace_back(frame, i);
        }
    }
    // Must stop the test on a mismatch, since the loop below indexes expected by the number of
    // sends.
    ASSERT_EQ(sends.size(), std::size(expected));
    for (std::size_t k = 0; k < sends.size(); ++k) {
        SCOPED_TRACE(k);
        // Exact frames, without tolerance: a launch one frame late fails.
        EXPECT_EQ(sends[k].first, framesFor(expected[k].at));
        EXPECT_EQ(sends[k].second, launcherOf(expected[k].track, expected[k].wave));
    }
}

TEST(BubblePop, SendsAnItemOfItsCategoryInTheSlotTheRandomDrawGives) {
    struct Case {
        int category;
        int itemCount;
        std::uint32_t draw;
        int slot;
    };
    // The slot is the draw modulo the item count, plus 1: 30 % 26 + 1 = 5, 9 % 10 + 1 = 10, 11 %
    // 11 + 1 = 1. The largest 32-bit draw divides evenly by 15 and gives 1; taken as a signed -1
    // it would fall out of the range.
    const Case cases[] = {{1, 26, 30, 5}, {3, 10, 9, 10}, {4, 11, 11, 1}, {9, 15, 0xffffffffu, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        PopRun pop(c.category);
        EXPECT_EQ(pop.screen->itemCount(), c.itemCount);
        // Injected after the build, because the scene launches its first bubble while it is built
        // and that launch is not the one tested.
        pop.run.harness.injectRandom({c.draw});
        const int middle = launcherOf(kMiddle, 2);
        pop.screen->launch(middle);
        EXPECT_EQ(pop.screen->currentIndex(middle), c.slot);
        EXPECT_EQ(pop.picture(middle).file(), content::itemPicture(c.category, c.slot));
        EXPECT_EQ(pop.picture(middle).getLocalZOrder(), pop::track(kMiddle).zOrder);
    }
}

TEST(BubblePop, ABubbleCannotBePoppedWhileItFadesInAndCanRightAfter) {
    struct Case {
        TrackId track;
        double sentAt, fadeEnds;
    };
    // The fade ends are seconds after the launch, not scene times. The right bubble sent at 3.5 is
    // thus fully shown at 7.25.
    const Case cases[] = {{kRight, 3.5, 3.75}, {kMiddle, 1.5, 2.4667}, {kLeft, 2.5, 2.6667}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.track));
        // The launcher has to match sentAt: 3.5 is the second right wave, while 1.5 and 2.5 belong
        // to the first wave.
        const int launcher = launcherOf(c.track, c.track == kRight ? 2 : 1);
        PopRun pop;
        pop.advanceTo(c.sentAt + c.fadeEnds - 0.1);
        // Names the one bubble that matters here, so that the tap is not answered by another one
        // passing over the same point.
        flyAlone(*pop.screen, {launcher});
        eng::Sprite& picture = pop.picture(launcher);
        pop.tap(centreOf(picture));
        EXPECT_FALSE(popped(picture)) << "still fading in";
        EXPECT_EQ(pop.run.harness.countLines("effect play \"sndview1_alpha_"), 0u);

        // One frame past the end, so that rounding to whole frames cannot leave the fade
        // unfinished.
        pop.advanceTo(c.sentAt + c.fadeEnds + 1.0 / 60);
        pop.tap(centreOf(picture));
        EXPECT_TRUE(popped(picture));
        EXPECT_EQ(pop.run.harness.countLines("effect play \"sndview1_alpha_"), 1u);
    }
}

TEST(BubblePop, ATapOverTwoBubblesPopsOnlyTheOneFoundFirst) {
    struct Case {
        const char* name;
        TrackId trackA;
        int waveA;
        std::uint32_t slotA;   // the random draw: slot = draw + 1 for the letters
        TrackId trackB;
        int waveB;
        std::uint32_t slotB;
        bool aWins;
    };
    // The order is track first (right, middle, left), then the lower slot, then the earlier wave.
    // The losing criteria are set against the winner: in the first case the right bubble has slot
    // 21 and wave 4 against slot 1 and wave 1, and still wins. In the fourth, slot 3 of wave 3
    // beats slot 10 of wave 1.
    const Case cases[] = {
        {"right over middle", kMiddle, 1, 0, kRight, 4, 20, false},
        {"middle over left", kLeft, 1, 0, kMiddle, 3, 20, false},
        {"right over left", kRight, 2, 25, kLeft, 1, 0, true},
        {"lower slot first", kRight, 1, 9, kRight, 3, 2, false},
        {"then the earlier wave", kMiddle, 2, 4, kMiddle, 4, 4, true},
    };
    const eng::Vec2 spot{380, 600};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopRun pop;
        const int a = launcherOf(c.trackA, c.waveA), b = launcherOf(c.trackB, c.waveB);
        // The draws are used up in launch order, so a must be launched before b to get slotA.
        pop.run.harness.injectRandom({c.slotA, c.slotB});
        pop.screen->launch(a);
        pop.screen->launch(b);
        flyAlone(*pop.screen, {});
        // Both bubbles faded in and holding still on the same spot, each running one action.
        for (int launcher : {a, b}) {
            eng::Sprite& picture = pop.picture(launcher);
            picture.setPosition(spot);
            picture.setOpacity(255);
            // The delay takes the place of the flight: a bubble counts as poppable only while
            // exactly one action runs on it, and this one does not move it off the spot.
            picture.runAction(eng::act::delay(60));
        }
        pop.tap(spot);
        const int winner = c.aWins ? a : b, loser = c.aWins ? b : a;
        EXPECT_TRUE(popped(pop.picture(winner)));
        EXPECT_FALSE(popped(pop.picture(loser)));
        // The name is built from the winner's slot. Together with the total of one scene sound
        // below, this shows that the loser stayed silent.
        const std::string name = content::popNameSound(1, pop.screen->currentIndex(winner));
        EXPECT_EQ(pop.run.harness.countLines("effect play \"" + name + "\""), 1u);
        EXPECT_EQ(sceneSounds(pop.run.harness), 1u);
    }
}

std::size_t emittersIn(const eng::Node& layer) {
    std::size_t count = 0;
    // Counts direct children only; emitters deeper in the tree are not seen.
    for (const eng::NodePtr& child : layer.getChildren())
        if (dynamic_cast<const eng::ParticleSystem*>(child.get()) != nullptr) ++count;
    return count;
}

TEST(BubblePop, APopShowsTheBurstAtTheTapSaysTheNameOnceAndCannotBeRepeated) {
    PopRun pop(9);
    eng::ParticleSystem* burst = pop.screen->popBurst();
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->isActive()) << "stopped as soon as it is built";
    EXPECT_EQ(burst->particleCount(), 0u);
    EXPECT_FLOAT_EQ(burst->getScaleX(), designScaleMean());
    const int left = launcherOf(kLeft, 1);
    // The first left bubble leaves at 2.5 and needs 2.6667 s to fade in, so at 6.0 it can be
    // popped.
    pop.advanceTo(6.0);
    flyAlone(*pop.screen, {left});
    eng::Sprite& picture = pop.picture(left);
    // Counted before the tap, to be compared with the number after the pop.
    const std::size_t emitters = emittersIn(*pop.screen);
    // Off the centre on purpose, so that the burst's position tells the tap point from the middle
    // of the picture.
    const eng::Vec2 at = centreOf(picture) + eng::Vec2{10, -5};
    pop.tap(at);
    ASSERT_TRUE(popped(picture));
    EXPECT_EQ(burst->getPosition(), at);
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(burst->getLocalZOrder(), 100);
    EXPECT_EQ(emittersIn(*pop.screen), emitters) << "the one burst is restarted, no new one is made";
    const std::string name = content::popNameSound(9, pop.screen->currentIndex(left));
    EXPECT_EQ(pop.run.harness.countLines("effect play \"" + name + "\""), 1u);

    // Its flight goes on unseen; taps where it now is find nothing.
    for (int k = 0; k < 3; ++k) {
        // One second in all. The picture moves between the taps, so its new position is read anew
        // before each one.
        pop.run.harness.frames(20);
        pop.tap(picture.getPosition());
    }
    EXPECT_EQ(sceneSounds(pop.run.harness), 1u);
    // The pop's own action has finished and only the flight is left.
    EXPECT_EQ(picture.getNumberOfRunningActions(), 1);
    EXPECT_EQ(burst->getPosition(), at) << "only a pop moves the burst";
}

TEST(BubblePop, ATapOnTheBubblesRimOutsideItsPicturePopsIt) {
    PopRun pop;
    const int middle = launcherOf(kMiddle, 2);
    // Six seconds after this launcher's send at 5.0: faded in since about 7.47 and still well
    // within its flight of 14.33 s.
    pop.advanceTo(11.0);
    flyAlone(*pop.screen, {middle});
    eng::Sprite& picture = pop.picture(middle);
    // The bubble is a child of the picture and its box is given in the picture's own space. The
    // transform brings it into the space in which the tap is made.
    const eng::Rect bubble = picture.nodeToParentTransform().applyToRect(picture.getChildren().at(0)->getBoundingBox());
    const eng::Vec2 rim{bubble.maxX() - 3, centreOf(picture).y};
    // The point must lie outside the picture's own box, or a hit test that ignored the bubble
    // would pass as well.
    ASSERT_FALSE(picture.getBoundingBox().contains(rim));
    pop.tap(rim);
    EXPECT_TRUE(popped(picture));
    EXPECT_EQ(sceneSounds(pop.run.harness), 1u);
}

TEST(BubblePop, AMissPlaysNothingAndIsClaimed) {
    PopRun pop;
    pop.advanceTo(14);
    // Drops what was logged in the first 14 s, so the count below covers the three taps alone.
    pop.run.harness.clearLines();
    for (const eng::Vec2 p : {eng::Vec2{20, 20}, eng::Vec2{700, 60}, eng::Vec2{720, 500}}) pop.tap(p);
    // Counts effect lines of any kind, not only names, so a sound from a layer below that received
    // the tap would show too.
    EXPECT_EQ(pop.run.harness.countLines("effect"), 0u) << "not even the character layer spoke";
    ;
    for (int i = 0; i < pop::kLauncherCount; ++i) EXPECT_FALSE(popped(pop.picture(i))) << i;
}

TEST(BubblePop, ARightTrackBubbleStopsBeingPoppableWhenItsLauncherSendsAgain) {
    const int right = launcherOf(kRight, 1);
    for (const bool resent : {false, true}) {
        SCOPED_TRACE(resent ? "after the next launch" : "just before it");
        PopRun pop;
        // Kept from the start, because after the next launch the launcher no longer gives out this
        // picture.
        eng::Sprite* first = pop.screen->sentPicture(right);
        // The right flight takes 9.5 / 0.6 = 15.83 s but its launcher sends again at 15.0. For
        // about 0.83 s the old bubble still flies although it is no longer the launcher's current
        // one. The two times lie three frames before that launch and one frame after it.
        pop.advanceTo(resent ? 15.0 + 1.0 / 60 : 15.0 - 3.0 / 60);
        EXPECT_EQ(pop.screen->sentPicture(right) != first, resent);
        flyAlone(*pop.screen, {right});
        ASSERT_EQ(first->getNumberOfRunningActions(), 1) << "still in flight, near the top edge";
        // By then it has just risen out of the window: the tap aims at it all the same.
        pop.tap(centreOf(*first));
        // Only the picture a launcher sent last can be popped, even though the old one still runs
        // its flight.
        EXPECT_EQ(popped(*first), !resent);
        EXPECT_EQ(sceneSounds(pop.run.harness), resent ? 0u : 1u);
    }
}

TEST(BubblePop, WithNamesOffAPopStillBurstsButSaysNothing) {
    // Switches the names off through the setup function handed to the run.
    PopRun pop(1, [] { is_sndON = false; });
    const int right = launcherOf(kRight, 1);
    // The first right bubble leaves at 0 and is faded in at 3.75.
    pop.advanceTo(4.0);
    flyAlone(*pop.screen, {right});
    pop.tap(centreOf(pop.picture(right)));
    EXPECT_TRUE(popped(pop.picture(right)));
    EXPECT_TRUE(pop.screen->popBurst()->isActive());
    EXPECT_EQ(sceneSounds(pop.run.harness), 0u);
}

TEST(BubblePop, ASecondNameStopsTheFirstBeforeItStarts) {
    PopRun pop;
    // Both bubbles are ready by then: the middle one since 1.5 + 2.47 = 3.97, the left one since
    // 2.5 + 2.67 = 5.17.
    pop.advanceTo(6.0);
    const int middle = launcherOf(kMiddle, 1), left = launcherOf(kLeft, 1);
    flyAlone(*pop.screen, {middle, left});
    pop.tap(centreOf(pop.picture(middle)));
    pop.tap(centreOf(pop.picture(left)));
    const auto plays = pop.run.linesWith("effect play \"sndview1_alpha_");
    ASSERT_EQ(plays.size(), 2u);
    const long first = pop.run.indexOf(plays[0]);
    // Looks for the stop of the first name's own effect id, from its play line onward, so the stop
    // of another sound does not count.
    const long stop = pop.run.indexOf("effect stop " + gametest::effectIdOf(plays[0]), first);
    const long second = pop.run.indexOf(plays[1], first + 1);
    EXPECT_GT(stop, first);
    EXPECT_LT(stop, second);
}

// Requests for the mode selection through the 1.0 s round fade.
std::size_t leavings(const PopRun& pop) {
    // Matches the target scene, the kind of transition and its duration together, so leaving in
    // another way is not counted.
    return pop.run.linesWith(" scene Animal_Sub_Level_Selection_Screen round-fade 1").size();
}

TEST(BubblePop, TheBackKeyDoesNothingInTheFirstThreeSecondsThenLeavesOnce) {
    PopRun pop;
    // 2.9 and 3.1 lie just on either side of the three seconds.
    pop.advanceTo(2.9);
    pop.run.harness.clearLines();
    pop.run.harness.back();
    pop.run.harness.frames(1);
    EXPECT_EQ(pop.run.harness.countLines(" scene "), 0u);
    EXPECT_NE(pop.run.screen<Bubble_Pop>(), nullptr);

    pop.advanceTo(3.1);
    pop.run.harness.back();
    pop.run.harness.frames(1);
    // A second key one frame later must not ask for the scene again; the count of one below covers
    // both presses.
    pop.run.harness.back();
    pop.run.harness.frames(1);
    EXPECT_EQ(leavings(pop), 1u);
    EXPECT_TRUE(pop.run.harness.hasLine("effect stopall"));
}

// The back key stops every effect before it looks at the leaving mark: a key while the front
// layer already runs an action is otherwise ignored, and still silences the scene.
TEST(BubblePop, TheBackKeyStopsAllEffectsBeforeItLooksAtTheLeavingMark) {
    PopRun pop;
    pop.advanceTo(3.1);
    // A running action on this layer is what the back key takes as the sign that the scene is
    // leaving, so any action will do.
    pop.screen->backdrop().frontLayer2()->runAction(eng::act::delay(5));
    // Gives the key something to silence; the id is kept to look the effect up afterwards.
    const unsigned speaking = eng::audio().playEffect("bubble pop.mp3", false, 1.0f, 0.0f, 1.0f);
    pop.run.harness.clearLines();
    pop.run.harness.back();
    pop.run.harness.frames(1);
    EXPECT_EQ(pop.run.harness.countLines("effect stopall"), 1u);
    EXPECT_EQ(pop.run.harness.audio().playingEffects().count(speaking), 0u);
    EXPECT_EQ(leavings(pop), 0u) << "the mark says the scene already leaves";
}

TEST(BubblePop, WithoutItsPicturesTheSceneRunsOnAndATapFindsNothingToPop) {
    // An existing but empty folder is used as the resource folder, so no picture can be found in
    // it.
    const std::string empty = testing::TempDir() + "tumbleroot_no_resources";
    std::filesystem::create_directories(empty);
    PopRun pop(1, nullptr, gametest::withResources(empty));
    ASSERT_NE(pop.screen, nullptr);
    // Past 15.0, so the whole cycle has run and the first launcher has sent again. By now every
    // launcher has sent a picture, which the taps below rely on.
    pop.advanceTo(16);
    EXPECT_NE(pop.screen->sentPicture(launcherOf(kLeft, 4)), nullptr) << "the cycle went on";
    EXPECT_TRUE(pop.run.harness.hasLine("view1_alpha1_")) << "the missing pictures are named in the log";
    for (int i = 0; i < pop::kLauncherCount; ++i) pop.tap(centreOf(pop.picture(i)));
    EXPECT_EQ(pop.run.harness.countLines("effect play \"sndview1_"), 0u);
    EXPECT_EQ(pop.run.screen<Bubble_Pop>(), pop.screen);
}

TEST(BubblePop, TheBackButtonLeavesForTheModeSelection) {
    PopRun pop;
    // Well within the first three seconds, in which the back key is ignored: that wait does not
    // hold for the button.
    pop.advanceTo(1.0);
    pop.tap(centreOf(*pop.screen->backdrop().backButton()));
    EXPECT_TRUE(pop.run.harness.hasLine("dispatch off"));
    EXPECT_TRUE(pop.run.harness.hasLine("effect play \"Other button.mp3\""));
    // 0.5 s are 30 frames. The scene is not requested in the first 29 and is requested in the
    // 30th.
    pop.run.harness.frames(framesFor(0.5) - 1);
    EXPECT_EQ(leavings(pop), 0u) << "not before 0.5 s";
    pop.run.harness.frames(1);
    EXPECT_EQ(leavings(pop), 1u) << "0.5 s after the tap's frame";
}

}   // namespace
