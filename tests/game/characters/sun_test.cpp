// The sun: its gestures only in the mode scenes, each gesture and score wave as a timed run on
// both suns, the celebration that cuts everything off and hands over to its reset 3.5 s later,
// and the idle return that a looping gesture leaves behind.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/metrics.h"
#include "tests/game/characters/character_run.h"

namespace {

using chartest::CharacterRun;
using chartest::kFrame;
using chartest::Timeline;

std::size_t sunGestureSounds(const CharacterRun& run) {
    return run.linesWith("effect play \"Sun shake sound.mp3\"").size() +
           run.linesWith("effect play \"Sun headphone.mp3\"").size();
}

void expectBothAt(const CharacterRun& run, float designX, float designY) {
    const eng::Vec2 at = shell::designPoint(designX, designY);
    for (const skel::SkeletonNode* sun : {run.layer->sun(), run.layer->secondSun()}) {
        EXPECT_NEAR(sun->getPosition().x, at.x, 1e-3);
        EXPECT_NEAR(sun->getPosition().y, at.y, 1e-3);
    }
}

// Each change of a timeline against (name, seconds after the build).
void expectTimeline(const Timeline& timeline, const std::vector<std::pair<std::string, double>>& expected) {
    ASSERT_EQ(timeline.size(), expected.size()) << ::testing::PrintToString(chartest::namesOf(timeline));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(timeline[i].animation, expected[i].first);
        EXPECT_NEAR(timeline[i].at, expected[i].second, 2 * kFrame) << timeline[i].animation;
    }
}

TEST(Sun, GesturesOnlyInTheModeScenesAtOnceAndEveryTwentySeconds) {
    struct Case {
        int view;
        std::size_t gestures;   // in the first 41 s
    };
    for (const Case c : {Case{0, 0}, Case{1, 3}, Case{2, 3}, Case{3, 3}, Case{11, 3}, Case{4, 0}}) {
        SCOPED_TRACE("VIEW_NO " + std::to_string(c.view));
        CharacterRun run(1, c.view);
        ASSERT_NE(run.layer, nullptr);
        EXPECT_EQ(run.layer->isScheduled(Animation_Common_Class::kSunGestureTimer), c.gestures > 0);
        const auto timelines = chartest::watch(run, run.suns(), 41);
        EXPECT_EQ(sunGestureSounds(run), c.gestures);
        if (c.gestures == 0) {
            for (const Timeline& timeline : timelines)
                EXPECT_EQ(chartest::namesOf(timeline),
                          (std::vector<std::string>{"start_game_character", "idle_EB", "idle"}));
        } else {
            const auto sounds = run.linesWith("effect play \"Sun ");
            for (std::size_t i = 0; i < sounds.size(); ++i)
                EXPECT_NEAR(std::stod(sounds[i]) - run.builtAt, 20.0 * static_cast<double>(i), 2 * kFrame);
        }
    }
}

TEST(Sun, EachGestureAndWavePlaysItsRunOnBothSunsFromHome) {
    struct Case {
        const char* name;
        std::uint32_t r;
        void (Animation_Common_Class::*call)();
        const char* sound;                                 // null: none
        std::vector<std::pair<std::string, double>> run;   // seconds after the call
    };
    const Case cases[] = {
        {"gesture, r mod 3 = 0",
         0xfffffffc,
         &Animation_Common_Class::Sun_Animation_Play,
         "Sun shake sound.mp3",
         {{"movement", 0}, {"idle_EB", 3.0}, {"idle", 5.0}}},
        // The headphones loop until the idle return 5 s later (three idle_EB, then idle).
        {"gesture, r mod 3 = 1",
         4,
         &Animation_Common_Class::Sun_Animation_Play,
         "Sun headphone.mp3",
         {{"hedaset", 0}, {"idle_EB", 5.0}, {"idle", 11.0}}},
        {"gesture, r mod 3 = 2",
         0xfffffffe,
         &Animation_Common_Class::Sun_Animation_Play,
         "Sun shake sound.mp3",
         {{"movement", 0}, {"idle_EB", 1.5}, {"idle", 3.5}}},
        {"wave, even",
         0xfffffffe,
         &Animation_Common_Class::Sun_OnScoreAnim,
         nullptr,
         {{"front_hand_1_step_a", 0}, {"front_hand_1_step_b", 0.5}, {"front_hand_1_step_c", 1.4}, {"idle", 1.9}}},
        {"wave, odd",
         1,
         &Animation_Common_Class::Sun_OnScoreAnim,
         nullptr,
         {{"front_hand_2_step_1", 0}, {"front_hand_1_step_2", 0.5}, {"front_hand_1_step_3", 1.4}, {"idle", 1.9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterRun run(5, 0);   // no gestures of its own
        ASSERT_NE(run.layer, nullptr);
        run.harness.advance(2);
        for (skel::SkeletonNode* sun : {run.layer->sun(), run.layer->secondSun()}) sun->setPosition(10, 10);
        run.harness.clearLines();
        run.harness.injectRandom({c.r});
        const double calledAt = run.sinceBuild();
        (run.layer.get()->*c.call)();
        expectBothAt(run, 168, 780);
        EXPECT_EQ(run.linesWith("effect play").size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(run.linesWith("effect play \"" + std::string(c.sound) + "\"").size(), 1u);
        }

        const auto timelines = chartest::watch(run, run.suns(), 12);
        for (const Timeline& timeline : timelines) {
            std::vector<std::pair<std::string, double>> expected = c.run;
            for (auto& step : expected) step.second += calledAt;
            expectTimeline(timeline, expected);
        }
    }
}

TEST(Sun, ACelebrationCutsAGestureAtOnceAndEndsTheAnimalsReactions) {
    CharacterRun run(1, 2, {0});   // a two-shake gesture at the build
    ASSERT_NE(run.layer, nullptr);
    run.harness.advance(1);
    ASSERT_EQ(run.layer->sun()->currentAnimation(1), "movement");
    run.harness.clearLines();
    const double celebratedAt = run.sinceBuild();
    run.layer->Sun_Animation_Congratulation();

    for (const skel::SkeletonNode* sun : run.suns()) EXPECT_EQ(sun->currentAnimation(1), "congretulations");
    expectBothAt(run, 250, 549);
    const auto& lines = run.harness.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("effect stopall"), std::string::npos);
    EXPECT_NE(lines[1].find("effect play \"congratulations.mp3\" id="), std::string::npos);
    EXPECT_FALSE(run.layer->isScheduled(Animation_Common_Class::kReactionTimer));
    EXPECT_FALSE(run.layer->isScheduled(Animation_Common_Class::kSunGestureTimer));

    // It loops until the reset, 3.5 s on, brings the suns home; gestures come back 20 s after that.
    const auto timelines = chartest::watch(run, run.suns(), 60);
    for (const Timeline& timeline : timelines) {
        ASSERT_GE(timeline.size(), 2u);
        EXPECT_EQ(timeline[0].animation, "congretulations");
        EXPECT_EQ(timeline[1].animation, "idle");
        EXPECT_NEAR(timeline[1].at, celebratedAt + 3.5, 2 * kFrame);
    }
    const auto gestures = run.linesWith("effect play \"Sun ");
    ASSERT_EQ(gestures.size(), 2u);   // 20 and 40 s after the reset
    for (std::size_t i = 0; i < gestures.size(); ++i)
        EXPECT_NEAR(std::stod(gestures[i]) - run.builtAt, celebratedAt + 3.5 + 20.0 * static_cast<double>(i + 1),
                    2 * kFrame);
    // The giraffe reacts every time its timer fires, always with its sound: it never does again.
    EXPECT_TRUE(run.linesWith("animal_1_animation_sound.mp3").empty());
    EXPECT_EQ(chartest::namesOf(chartest::watch(run, {run.layer->animal()}, 1)[0]),
              std::vector<std::string>{"Idle_EB"});
    EXPECT_FALSE(run.layer->isScheduled(Animation_Common_Class::kReactionTimer));
}

TEST(Sun, AWaveDuringACelebrationSendsTheSunHomeAndTheResetStillComesOnTime) {
    CharacterRun run(3, 2);
    ASSERT_NE(run.layer, nullptr);
    run.harness.advance(1);
    const double celebratedAt = run.sinceBuild();
    run.layer->Sun_Animation_Congratulation();
    run.harness.advance(1);
    run.harness.injectRandom({2});
    run.layer->Sun_OnScoreAnim();
    expectBothAt(run, 168, 780);
    for (const skel::SkeletonNode* sun : run.suns()) EXPECT_EQ(sun->currentAnimation(1), "front_hand_1_step_a");

    // The reset is the moment the gesture timer comes back.
    double resetAt = -1;
    for (int f = 0; f < 5 * 60 && resetAt < 0; ++f) {
        run.harness.frames(1);
        if (run.layer->isScheduled(Animation_Common_Class::kSunGestureTimer)) resetAt = run.sinceBuild();
    }
    EXPECT_NEAR(resetAt, celebratedAt + 3.5, 2 * kFrame);
    expectBothAt(run, 168, 780);
    EXPECT_FALSE(run.layer->isScheduled(Animation_Common_Class::kSunResetTimer));
    EXPECT_FALSE(run.layer->isScheduled(Animation_Common_Class::kReactionTimer));
}

TEST(Sun, TheIdleReturnOfTheHeadphonesReplacesWhateverPlaysFiveSecondsOn) {
    CharacterRun run(6, 1, {1});   // the headphones at the build
    ASSERT_NE(run.layer, nullptr);
    run.advanceTo(4);
    run.harness.injectRandom({0});
    run.layer->Sun_OnScoreAnim();
    const auto timelines = chartest::watch(run, run.suns(), 2);
    for (const Timeline& timeline : timelines) {
        // The wave's second step would run until 5.4 s; the idle return cuts it at 5 s.
        expectTimeline(timeline, {{"front_hand_1_step_a", 4}, {"front_hand_1_step_b", 4.5}, {"idle_EB", 5}});
    }
}

}   // namespace
