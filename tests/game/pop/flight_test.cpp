// The bubbles' flights and pictures on a bare engine: each track's way points and fade-in come
// at their stretched times, the two pictures of a launcher take turns, and the poppable test.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/headless/harness.h"
#include "pop/bubble_tracks.h"
#include "pop/launcher_pictures.h"
#include "shell/metrics.h"
#include "tests/support/game_run.h"

namespace {

using gametest::BareRun;
using pop::TrackId;

int framesFor(double seconds) { return static_cast<int>(std::lround(seconds * 60)); }

struct TrackCase {
    const char* name;
    TrackId id;
    double fadeEnds;   // seconds after the launch
    double arrives;
};
// The divisors are the tracks' speeds: a nominal 9.5 s takes 15.83 s at 0.6 and 12.67 s at 0.75.
// The times are written out here instead of being read from the tracks, so a changed track fails
// the test.
const TrackCase kTrackCases[] = {
    {"right", TrackId::Right, 3.75, 9.5 / 0.6},
    {"middle", TrackId::Middle, 1.85 / 0.75, 10.75 / 0.75},
    {"left", TrackId::Left, 2.0 / 0.75, 9.5 / 0.75},
};

TEST(PopFlight, PassesEveryWayPointAtItsStretchedTimeAndFadesInOnItsStep) {
    for (const TrackCase& c : kTrackCases) {
        SCOPED_TRACE(c.name);
        const pop::Track& track = pop::track(c.id);
        EXPECT_NEAR(pop::fadeInEndSeconds(track), c.fadeEnds, 1e-6);
        EXPECT_NEAR(pop::flightSeconds(track), c.arrives, 1e-6);

        BareRun run(eng::headless::defaultResourceDir());
        auto bubble = eng::Sprite::create("Bubbles.png");
        // The flight is tried without a launcher, so the start point and the invisible start are
        // set by hand.
        bubble->setPosition(shell::designPoint(pop::kTrackStart.x, pop::kTrackStart.y));
        bubble->setOpacity(0);
        run.layer().addChild(bubble);
        bubble->runAction(pop::makeFlight(track));

        double nominal = 0;
        int frame = 0;
        for (const pop::TrackStep& step : track.steps) {
            // Steps hold unstretched durations. They are summed first and divided by the speed
            // afterwards, which gives the time since the launch.
            nominal += step.seconds;
            const int at = framesFor(nominal / track.speed);
            // Sixty frames a second do not fall on every stretched time: allow the frame's motion.
            run.harness.frames(at - frame);
            frame = at;
            const eng::Vec2 expected = shell::designPoint(step.to.x, step.to.y);
            EXPECT_NEAR(bubble->getPosition().x, expected.x, 6.0) << "way point at " << nominal;
            EXPECT_NEAR(bubble->getPosition().y, expected.y, 6.0) << "way point at " << nominal;
            if (step.fadesIn) {
                // Not quite 255, since the rounded frame can come slightly before the fade's exact
                // end.
                EXPECT_GE(bubble->getOpacity(), 250);
            } else if (nominal / track.speed < c.fadeEnds - 0.4) {
                EXPECT_EQ(bubble->getOpacity(), 0);
            }
        }
        run.harness.frames(1);   // the frame in which the arrival's leftover runs out
        EXPECT_EQ(bubble->getNumberOfRunningActions(), 0) << "the flight has ended";
        EXPECT_FALSE(bubble->isVisible()) << "hidden above the top edge once there";
        // Even the lower edge of the picture is above the window, so hiding it cannot be seen as a
        // sudden disappearance.
        EXPECT_GT(bubble->getBoundingBox().minY(), shell::kDesignHeight) << "out of sight when it arrives";
    }
}

// A picture sent by a launcher, run long enough to have faded in.
struct SentPicture {
    // Declared before the pictures, so the engine is running when they are made and is still there
    // when they are destroyed.
    BareRun run{eng::headless::defaultResourceDir()};
    pop::LauncherPictures pictures;
    eng::Sprite* picture = nullptr;
    // The defaults fit together: a middle bubble is faded in after 2.47 s, so 3.0 s leave it
    // opaque and in flight. Another track needs its own time, as the right one fades in only at
    // 3.75.
    explicit SentPicture(TrackId id = TrackId::Middle, double after = 3.0) {
        picture = &pictures.send(run.layer(), 9, 4, pop::track(id));
        run.harness.frames(framesFor(after));
    }
};

eng::Vec2 centreOf(const eng::Rect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

TEST(PopPictures, APictureIsPoppableOnlyInFlightFadedInAndUnderThePoint) {
    SentPicture sent;
    eng::Sprite& picture = *sent.picture;
    const eng::Vec2 centre = picture.getPosition();
    // These two conditions have to hold first, so that the refusals below can be put down to the
    // one thing changed each time.
    ASSERT_EQ(picture.getNumberOfRunningActions(), 1);
    ASSERT_EQ(picture.getOpacity(), 255);
    EXPECT_TRUE(pop::isPoppable(picture, centre));
    EXPECT_FALSE(pop::isPoppable(picture, centre + eng::Vec2{200, 0}));

    // The threshold itself, not the constant that holds it: a bubble fading in is poppable from
    // opacity 241 on.
    for (const int opacity : {0, 200, 240}) {
        picture.setOpacity(static_cast<std::uint8_t>(opacity));
        EXPECT_FALSE(pop::isPoppable(picture, centre)) << "still fading in at " << opacity;
    }
    picture.setOpacity(241);
    EXPECT_TRUE(pop::isPoppable(picture, centre));

    // A second action makes the count two. The opacity is still 241 and the point still the
    // centre, so only the count can be the reason for the refusal.
    picture.runAction(eng::act::delay(1));
    EXPECT_FALSE(pop::isPoppable(picture, centre)) << "something besides its flight runs on it";
    // Takes the count to zero, which is refused like two: exactly one action is required.
    picture.stopAllActions();
    EXPECT_FALSE(pop::isPoppable(picture, centre)) << "no flight";
}

TEST(PopPictures, ATapOnTheBubblesRimOutsideThePicturePopsItWhereverItFlies) {
    for (const TrackCase& c : kTrackCases) {
        SCOPED_TRACE(c.name);
        // Four seconds after the fade each of the three tracks is still in flight: the right
        // bubble at 7.75 of 15.83 s, the middle at 6.47 of 14.33 s and the left at 6.67 of 12.67
        // s.
        SentPicture sent(c.id, c.fadeEnds + 4.0);
        eng::Sprite& picture = *sent.picture;
        ASSERT_EQ(picture.getChildren().size(), 1u);
        const eng::Rect item = picture.getBoundingBox();
        // The child's box is in the picture's own space, so it has to go through the picture's
        // transform before it can be compared with the picture's box or with a tap.
        const eng::Rect bubble =
            picture.nodeToParentTransform().applyToRect(picture.getChildren()[0]->getBoundingBox());
        ASSERT_GT(bubble.size.width, item.size.width) << "the bubble reaches beyond the picture";
        ASSERT_GT(bubble.size.height, item.size.height);
        EXPECT_NEAR(centreOf(bubble).x, centreOf(item).x, 0.5) << "the bubble is centred on its picture";
        EXPECT_NEAR(centreOf(bubble).y, centreOf(item).y, 0.5);

        // Just inside the bubble's rim, left of the picture and above it.
        const eng::Vec2 rimLeft{bubble.minX() + 2, centreOf(bubble).y};
        const eng::Vec2 rimTop{centreOf(bubble).x, bubble.maxY() - 2};
        // Both points must miss the picture's own box, otherwise the hits below would say nothing
        // about the bubble.
        ASSERT_FALSE(item.contains(rimLeft));
        ASSERT_FALSE(item.contains(rimTop));
        EXPECT_TRUE(pop::isPoppable(picture, rimLeft));
        EXPECT_TRUE(pop::isPoppable(picture, rimTop));
        // Two units outside the same edge: the bubble's box is the limit, with no extra margin.
        EXPECT_FALSE(pop::isPoppable(picture, {bubble.minX() - 2, centreOf(bubble).y}));
        // The bubble's box in the picture's own space, where the old test looked, is not hit.
        const eng::Rect ownSpace = picture.getChildren()[0]->getBoundingBox();
        EXPECT_FALSE(pop::isPoppable(picture, centreOf(ownSpace)));
    }
}

TEST(PopPictures, APoppedPictureFliesOnUnseenAndCannotBePoppedAgain) {
    SentPicture sent;
    eng::Sprite& picture = *sent.picture;
    const eng::Vec2 before = picture.getPosition();
    // The pop runs as an action beside the flight, so the picture cannot be popped again even
    // before a frame has passed.
    pop::popPicture(picture);
    EXPECT_FALSE(pop::isPoppable(picture, picture.getPosition())) << "while the pop runs";
    sent.run.harness.frames(1);
    // One frame is enough to shrink the picture to nothing.
    EXPECT_EQ(picture.getScaleX(), 0);
    EXPECT_EQ(picture.getScaleY(), 0);
    // The action count is back at one, so from here on it no longer keeps the picture from being
    // popped. The checks below show that it stays out of reach all the same.
    EXPECT_EQ(picture.getNumberOfRunningActions(), 1) << "the flight goes on";
    sent.run.harness.frames(10);
    EXPECT_NE(picture.getPosition(), before);
    // Tries the picture's position and two points near it, to the right and below, where a bubble
    // of normal size could still be hit.
    for (const eng::Vec2 offset : {eng::Vec2{0, 0}, eng::Vec2{60, 0}, eng::Vec2{0, -60}})
        EXPECT_FALSE(pop::isPoppable(picture, picture.getPosition() + offset));
}

TEST(PopPictures, ALauncherSendsItsTwoPicturesInTurnAndTheLatestDrawsOnTop) {
    BareRun run(eng::headless::defaultResourceDir());
    pop::LauncherPictures pictures;
    EXPECT_EQ(pictures.current(), nullptr);
    const pop::Track& right = pop::track(TrackId::Right);

    std::vector<eng::Sprite*> sent;
    // Slot 3 comes twice in a row to show that the pictures take turns even when the item stays
    // the same.
    for (int slot : {3, 3, 7, 1}) {
        eng::Sprite& picture = pictures.send(run.layer(), 1, slot, right);
        EXPECT_EQ(pictures.current(), &picture);
        EXPECT_EQ(pictures.currentSlot(), slot);
        EXPECT_EQ(picture.file(), "view1_alpha1_" + std::to_string(slot) + ".png");
        EXPECT_EQ(picture.getLocalZOrder(), right.zOrder);
        // From the third send on, a picture is used again after its earlier flight left it faded
        // in and hidden. The send has to put opacity, visibility, scale and position back.
        EXPECT_EQ(picture.getOpacity(), 0);
        EXPECT_TRUE(picture.isVisible());
        EXPECT_NEAR(picture.getScaleX(), 1.1f * designScaleX(), 1e-5);
        EXPECT_NEAR(picture.getScaleY(), 0.85f * designScaleY(), 1e-5);
        EXPECT_EQ(picture.getPosition(), shell::designPoint(300, 260));
        // Both pictures have the same z order, so a reused one must be moved behind the other in
        // the drawing list to appear on top.
        EXPECT_EQ(run.layer().sortedChildren().back(), &picture) << "drawn above the earlier ones";
        sent.push_back(&picture);
        // The time between two launches of one launcher. It is shorter than the right flight of
        // 15.83 s, so the next send comes while this picture still flies.
        run.harness.advance(15);
        // The one sent before is still finishing its flight, untouched by this launch.
        if (sent.size() >= 2) {
            EXPECT_NE(sent[sent.size() - 2], &picture);
        }
    }
    // The first and third sends share one picture, the second and fourth the other.
    EXPECT_EQ(sent[0], sent[2]);
    EXPECT_EQ(sent[1], sent[3]);
    EXPECT_EQ(pictures.pictureCount(), 2);
    // The layer holds two children after four sends, so a reused picture is not added a second
    // time.
    EXPECT_EQ(run.layer().getChildren().size(), 2u);
}

TEST(PopPictures, ThePreviousPictureKeepsFlyingWhenTheNextLeaves) {
    BareRun run(eng::headless::defaultResourceDir());
    pop::LauncherPictures pictures;
    const pop::Track& right = pop::track(TrackId::Right);
    eng::Sprite& first = pictures.send(run.layer(), 1, 5, right);
    // Leaves about 0.83 s of the first flight, more than the five frames run below.
    run.harness.advance(15);
    const eng::Vec2 at15 = first.getPosition();
    eng::Sprite& second = pictures.send(run.layer(), 1, 5, right);
    ASSERT_NE(&first, &second);
    run.harness.frames(5);
    EXPECT_GT(first.getPosition().y, at15.y) << "the first bubble rises on";
    // Exactly one action: the second send neither stopped the first flight nor started another on
    // the same picture.
    EXPECT_EQ(first.getNumberOfRunningActions(), 1);
    EXPECT_EQ(pictures.current(), &second);
}

}   // namespace
