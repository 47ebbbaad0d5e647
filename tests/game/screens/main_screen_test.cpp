// The title screen: its build, the play button's guard, the toggles' one-action rule, the title's
// windows, the back key, the first screen's squeeze and the exits.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/main_screen.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "tests/game/screens/main_screen_run.h"
#include "tests/support/parent_gate_answer.h"

namespace {

using gametest::kTimeSlack;
using gametest::timeOf;
using screentest::advanceTo;
using screentest::TitleRun;
using screentest::tapOn;

// The build is checked by the order of its log lines, and what follows by time: the voice-over
// starts 2.0 s after the scene line and is stopped at 6.26 s, so 7.0 s of running covers both.
TEST(MainScreen, BuildStartsMusicVoiceAndPromotionOnTime) {
    TitleRun title;
    auto& [run, builtAt, screen] = title;
    ASSERT_NE(screen, nullptr);
    run.harness.advance(7.0);

    // Built, then asked for: the build's lines come just before the scene line.
    const long splash = run.indexOf("scene SplashScreen");
    // Each search starts at the splash's line, so anything logged earlier does not count.
    const long stopAll = run.indexOf("effect stopall", splash);
    const long music = run.indexOf(R"(music play "MAIN SCRREN.mp3" loop=1)", splash);
    const long half = run.indexOf("music volume 0.5", splash);
    const long scene = run.indexOf("scene Main_Screen none 0", splash);
    // Only the splash index needs a check of its own: a later line that was not found, with a
    // negative index, would break the chain of comparisons below.
    ASSERT_GE(splash, 0);
    EXPECT_LT(splash, stopAll);
    EXPECT_LT(stopAll, music);
    EXPECT_LT(music, half);
    EXPECT_LT(half, scene);

    // The host: its buttons hidden at the build, the promotion asked for 1.0 s later.
    const std::vector<std::string> expected = {"setTrackerWithTrackingId",
                                               "hideMore",
                                               "sendScreen",
                                               "mainScreenFalse",
                                               "hideMore",
                                               "showMore",
                                               "mainScreenTrue"};
    std::vector<std::string> methods = run.host.methods();
    // Only the first seven calls are compared. Later ones are cut off, and a shorter list is
    // padded with empty names, which match nothing expected.
    methods.resize(expected.size());
    EXPECT_EQ(methods, expected);

    ASSERT_RESOURCES("Pellorin.mp3");
    const auto voice = run.linesWith(R"(effect play "Pellorin.mp3")");
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_NEAR(timeOf(voice[0]) - builtAt, 2.0, kTimeSlack);
    // Looked up by the id of that playback, so the end of another effect cannot pass for it. The
    // voice has then run for 4.26 s.
    const auto stop = run.linesWith("effect stop " + gametest::effectIdOf(voice[0]));
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_NEAR(timeOf(stop[0]) - builtAt, 6.26, kTimeSlack);
}

// The guard is tried at 1.0 and 2.4 s after the build. An accepted tap then follows its own
// schedule: the pop, the particle sound after 0.1 s and the scene change after 0.5 s. A second tap
// in that time adds nothing.
TEST(MainScreen, PlayAnswersFromTwoAndAHalfSecondsAndOnlyOnce) {
    ASSERT_RESOURCES("mainscreen_Play.png");
    struct Case {
        bool fullAd;
        const char* sceneLine;
    };
    for (const Case& c : {Case{false, "scene Level_Screen round-fade 1"}, Case{true, "scene Level_Screen fade 0.1"}}) {
        SCOPED_TRACE(c.sceneLine);
        TitleRun title;
        auto& [run, builtAt, screen] = title;
        ASSERT_NE(screen, nullptr);
        // Set in both cases, after the build and before the tap, so the way out has to follow the
        // value found then.
        isshowFullAdAtLevelScreenFromService = c.fullAd;

        advanceTo(run, builtAt, 1.0);
        tapOn(run, *screen->playButton());
        advanceTo(run, builtAt, 2.4);
        tapOn(run, *screen->playButton());
        // Longer than the 0.5 s between an accepted tap and the scene change, so a tap let through
        // at 2.4 s would show here.
        run.harness.advance(0.7);
        EXPECT_EQ(run.harness.countLines("bubble pop.mp3"), 0u) << "guarded for the first 2.5 s";
        EXPECT_EQ(run.harness.countLines("scene Level_Screen"), 0u);

        // The clock already stands at about 3.1 s, so this call does not move it. That is why the
        // time of the tap is read from the clock instead of being taken as 3.0.
        advanceTo(run, builtAt, 3.0);
        const double tappedAt = run.harness.now();
        tapOn(run, *screen->playButton());
        run.harness.advance(0.2);
        const eng::Node* pop = gametest::childShowing(*screen, "Bubble_Particle.plist");
        ASSERT_NE(pop, nullptr) << "the bubble burst at the button";
        EXPECT_EQ(pop->getPosition(), screen->playButton()->getPosition());
        EXPECT_EQ(pop->getLocalZOrder(), 50);
        EXPECT_NEAR(pop->getScaleX(), designScaleMean(), 1e-6);
        EXPECT_NEAR(pop->getScaleY(), designScaleMean(), 1e-6);
        tapOn(run, *screen->playButton());   // ignored: the screen is on its way out
        run.harness.advance(0.6);

        EXPECT_EQ(run.harness.countLines(R"(effect play "bubble pop.mp3")"), 1u);
        const auto burst = run.linesWith(R"(effect play "particle 1.mp3")");
        ASSERT_EQ(burst.size(), 1u);
        EXPECT_NEAR(timeOf(burst[0]) - tappedAt, 0.1, kTimeSlack);
        // The search leaves out the transition, so a second change with a different one would be
        // counted too; the single line is then checked for the case's own transition.
        const auto leave = run.linesWith("scene Level_Screen");
        ASSERT_EQ(leave.size(), 1u);
        EXPECT_NE(leave[0].find(c.sceneLine), std::string::npos) << leave[0];
        EXPECT_NEAR(timeOf(leave[0]) - tappedAt, 0.5, kTimeSlack);
        EXPECT_EQ(run.host.count("showInterstitialAd"), c.fullAd ? 1u : 0u);
    }
}

// TitleRun has parked the bubbles and stopped their actions, so the one moved here stays over the
// button until the tap. The pop sounds twice, once for the bubble and once for the button, which
// shows that the bubble does not swallow the tap.
TEST(MainScreen, ATapOnABubbleOverThePlayButtonPopsItAndPressesPlay) {
    ASSERT_RESOURCES("mainscreen_Play.png", "mainscreen_Bubbles1.png");
    TitleRun title;
    auto& [run, builtAt, screen] = title;
    ASSERT_NE(screen, nullptr);
    screen->bubble(0)->setPosition(screen->playButton()->getPosition());
    advanceTo(run, builtAt, 3.0);
    tapOn(run, *screen->playButton());
    run.harness.advance(0.6);
    EXPECT_EQ(run.harness.countLines(R"(effect play "bubble pop.mp3")"), 2u);
    EXPECT_EQ(screen->bubble(0)->getScaleX(), 0.0f) << "popped, waiting to come back";
    EXPECT_EQ(run.harness.countLines("scene Level_Screen"), 1u);
}

// Both toggles go through the same steps: off, a tap that comes too early, then on again. If the
// early tap counted, the flag and the image would be back to on when they are checked.
TEST(MainScreen, ATogglesSecondTapWhileItStillAnimatesIsIgnored) {
    ASSERT_RESOURCES("mainscreen_soundon.png", "mainscreen_micon.png");
    struct Case {
        const char* name;
        // Pointers to the getter and to the global flag let one loop body serve both toggles.
        eng::Sprite* (Main_Screen::*toggle)() const;
        bool* flag;
        const char* volumeLine;   // without the value
        const char* offImage;
        const char* onImage;
    };
    const Case cases[] = {
        {"music", &Main_Screen::musicToggle, &isBackground_SoundOn, "music volume ", "mainscreen_soundoff.png",
         "mainscreen_soundon.png"},
        {"effects", &Main_Screen::effectsToggle, &isEffect_SoundOn, "effects volume ", "mainscreen_mic_of.png",
         "mainscreen_micon.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleRun title;
        auto& [run, builtAt, screen] = title;
        ASSERT_NE(screen, nullptr);
        eng::Sprite& toggle = *(screen->*c.toggle)();
        run.harness.advance(0.5);
        // Drops the build's lines. Its "music volume 0.5" contains "music volume 0" and would be
        // counted with the switch-off below.
        run.harness.clearLines();

        tapOn(run, toggle);
        run.harness.advance(0.3);
        tapOn(run, toggle);   // 0.3 s later: its press animation still runs
        EXPECT_FALSE(*c.flag);
        EXPECT_EQ(toggle.file(), c.offImage);
        EXPECT_EQ(run.linesWith(std::string(c.volumeLine) + "0").size(), 1u);

        // This makes about 0.8 s since the tap that counted, by when its animation is over and the
        // toggle answers again.
        run.harness.advance(0.5);
        tapOn(run, toggle);
        EXPECT_TRUE(*c.flag);
        EXPECT_EQ(toggle.file(), c.onImage);
        EXPECT_EQ(run.linesWith(std::string(c.volumeLine) + "1").size(), 1u) << "full volume, not the start's 0.5";
        // Three taps but two sounds: the ignored one is silent as well.
        EXPECT_EQ(run.harness.countLines(R"(effect play "Other button.mp3")"), 2u);
    }
}

// The flag has to be off before the build, which takes the toggle's image and the start of the
// music from it; hence the callback. Switching it on later raises the volume from 0 to 1, but the
// build started no track and the toggle starts none either.
TEST(MainScreen, MusicSwitchedOnLaterStaysSilentUntilATrackStarts) {
    ASSERT_RESOURCES("mainscreen_soundoff.png");
    TitleRun title([] { isBackground_SoundOn = false; });
    auto& [run, builtAt, screen] = title;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->musicToggle()->file(), "mainscreen_soundoff.png");
    EXPECT_EQ(run.harness.countLines("music play"), 0u);
    EXPECT_EQ(run.harness.audio().getBackgroundMusicVolume(), 0.0f);

    run.harness.advance(0.5);
    tapOn(run, *screen->musicToggle());
    EXPECT_TRUE(isBackground_SoundOn);
    EXPECT_EQ(run.harness.audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_FALSE(run.harness.audio().isBackgroundMusicPlaying());
}

// `isTitleVocal` is false while the title rests. The tap at 7.2 s begins a rest of 4.26 s, up to
// about 11.46 s, so the tap at about 11.3 s is ignored and the one at about 11.6 s speaks again.
TEST(MainScreen, TheTitleAnswersFromSevenSecondsAndRestsForTheVoicesLength) {
    ASSERT_RESOURCES("Title.png");
    TitleRun title;
    auto& [run, builtAt, screen] = title;
    ASSERT_NE(screen, nullptr);
    // The opening voice-over plays the same file, so the counts start from 1 and not from 0.
    auto voices = [&] { return run.harness.countLines(R"(effect play "Pellorin.mp3")"); };

    advanceTo(run, builtAt, 6.8);
    tapOn(run, *screen->title());
    EXPECT_EQ(voices(), 1u) << "only the opening voice-over";

    advanceTo(run, builtAt, 7.2);
    tapOn(run, *screen->title());
    EXPECT_EQ(voices(), 2u);
    EXPECT_FALSE(isTitleVocal);
    EXPECT_GT(screen->title()->getNumberOfRunningActions(), 0);

    run.harness.advance(4.1);
    tapOn(run, *screen->title());
    EXPECT_EQ(voices(), 2u) << "resting for 4.26 s";

    run.harness.advance(0.3);
    EXPECT_TRUE(isTitleVocal);
    tapOn(run, *screen->title());
    EXPECT_EQ(voices(), 3u);
}

// The press at 1.5 s must not reach the host. From 2.5 s on each press reaches it once, with no
// one-time guard like the play button's.
TEST(MainScreen, TheBackKeyCallsTheHostFromTwoSecondsAndTheScreenStays) {
    TitleRun title;
    auto& [run, builtAt, screen] = title;
    ASSERT_NE(screen, nullptr);
    advanceTo(run, builtAt, 1.5);
    run.harness.back();
    run.harness.frames(1);
    EXPECT_EQ(run.host.count("getInstance"), 0u);

    advanceTo(run, builtAt, 2.5);
    for (int i = 0; i < 3; ++i) {
        run.harness.back();
        run.harness.advance(0.5);
    }
    EXPECT_EQ(run.host.count("getInstance"), 3u);
    EXPECT_NE(run.screen<Main_Screen>(), nullptr);
    EXPECT_EQ(run.harness.countLines("scene "), 2u);   // the splash and this screen only
}

TEST(MainScreen, OnlyTheFirstMainScreenIsSqueezed) {
    TitleRun title;
    auto& [run, builtAt, screen] = title;
    ASSERT_NE(screen, nullptr);
    // The screen comes back before any of its timers has stepped; two frames let them run before
    // the scale is read.
    run.harness.frames(2);
    EXPECT_FLOAT_EQ(run.scene()->getScaleY(), 0.91f);
    EXPECT_FLOAT_EQ(run.scene()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(eng::store().getFloat("Scale_Ratio"), 0.91f);

    eng::director().replaceScene(shell::openScreen(shell::Screen::Score), eng::Transition::roundFade(1.0f));
    run.harness.advance(3.5);
    ASSERT_EQ(run.scene()->mainLayerClass(), "Score_Screen");
    run.harness.back();   // the score screen leads back to the title
    run.harness.advance(1.5);
    // Fetched anew, because `screen` points to the first main screen, whose scene was replaced
    // above.
    Main_Screen* again = run.screen<Main_Screen>();
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(run.scene()->getScaleY(), 1.0f);
    EXPECT_FALSE(again->isScheduled(Main_Screen::kViewScaleTimer)) << "a later screen stops asking instead of polling";
}

// Both buttons leave the same way. The timers are checked one frame after the tap, well before the
// scene change at 0.2 s, so the tap itself must have stopped them and not the screen's going away.
TEST(MainScreen, ScoreAndSettingsStopTheTimersAndLeaveAfterAFifthOfASecond) {
    ASSERT_RESOURCES("Score.png", "Main_Setting.png");
    struct Case {
        eng::Sprite* (Main_Screen::*button)() const;
        const char* sceneLine;
    };
    for (const Case& c : {Case{&Main_Screen::scoreButton, "scene Score_Screen round-fade 1"},
                          Case{&Main_Screen::settingsButton, "scene Setting_Screen round-fade 1"}}) {
        SCOPED_TRACE(c.sceneLine);
        TitleRun title;
        auto& [run, builtAt, screen] = title;
        ASSERT_NE(screen, nullptr);
        // Half a second is enough here: these buttons do not share the play button's 2.5 s guard.
        run.harness.advance(0.5);
        const double tappedAt = run.harness.now();
        tapOn(run, *(screen->*c.button)());
        EXPECT_FALSE(screen->isScheduled(Main_Screen::kRandomAnimationTimer));
        EXPECT_FALSE(screen->isScheduled(Main_Screen::kJsonTimer));
        EXPECT_FALSE(screen->isScheduled(Main_Screen::kTitleEffectTimer));
        run.harness.advance(0.4);
        const auto leave = run.linesWith(c.sceneLine);
        ASSERT_EQ(leave.size(), 1u);
        EXPECT_NEAR(timeOf(leave[0]) - tappedAt, 0.2, kTimeSlack);
    }
}

TEST(MainScreen, ThePrivacyLinkOpensTheAddress) {
    TitleRun title;
    auto& [run, builtAt, screen] = title;
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->privacyLabel(), nullptr);
    EXPECT_EQ(screen->privacyLabel()->getString(), "Privacy Policy");
    EXPECT_EQ(screen->privacyLabel()->getAnchorPoint(), (eng::Vec2{1, 1}));
    // Taps aim at the centre of the label's box, so an empty box would give those below nothing to
    // hit.
    ASSERT_GT(screen->privacyLabel()->getContentSize().width, 0) << "no font to measure the label with";
    // A tap only asks the grown-ups' question: a wrong answer shuts it and opens nothing.
    tapOn(run, *screen->privacyLabel());
    EXPECT_TRUE(run.linesWith("url \"").empty());
    ASSERT_TRUE(gametest::answerGateWrongly(run.harness, *screen));
    run.harness.frames(1);
    EXPECT_EQ(gametest::openGateOn(*screen), nullptr);
    EXPECT_TRUE(run.linesWith("url \"").empty());

    // The right answer opens the address, once.
    tapOn(run, *screen->privacyLabel());
    ASSERT_TRUE(gametest::answerGate(run.harness, *screen));
    const auto urls = run.linesWith("url \"");
    ASSERT_EQ(urls.size(), 1u);
    // The opening quote is part of the search, so the address itself must begin with http.
    EXPECT_NE(urls[0].find("\"http"), std::string::npos) << urls[0];
}

// While the gate is open every tap is its own: the play button under it does not start the game.
TEST(MainScreen, NothingBeneathTheGateTakesATap) {
    TitleRun title;
    auto& [run, builtAt, screen] = title;
    ASSERT_NE(screen, nullptr);
    advanceTo(run, builtAt, 3.0);   // the play button is live
    tapOn(run, *screen->privacyLabel());
    ASSERT_NE(gametest::openGateOn(*screen), nullptr);
    // The sounds a tap makes here; the title's own timed calls (the animals) may come meanwhile.
    const auto tapSounds = [&run] {
        return run.linesWith(R"(effect play "Other button.mp3")").size() +
               run.linesWith(R"(effect play "bubble pop.mp3")").size();
    };
    // Counted with the gate already open, so any sound of the tap that opened it belongs to the
    // base.
    const std::size_t effects = tapSounds();
    // The toggle gets an odd number of taps: if all three got through, the music would still end
    // up off and the flag check below would fail.
    for (int i = 0; i < 3; ++i) {
        tapOn(run, *screen->scoreButton());
        tapOn(run, *screen->musicToggle());
    }
    // Far longer than the 0.2 s the score button takes to change the scene.
    run.harness.advance(2.0);
    EXPECT_EQ(run.linesWith("scene Score_Screen").size(), 0u);
    EXPECT_TRUE(isBackground_SoundOn);
    EXPECT_EQ(tapSounds(), effects) << "no button or bubble under the gate sounded";
    EXPECT_NE(gametest::openGateOn(*screen), nullptr) << "taps off its keys leave it open";
}

// A game set up for a small child keeps the settings behind the gate too.
TEST(MainScreen, TheSettingsWaitForTheGateWhenTheHostAsks) {
    struct Behind {
        // Declared before the title, the guard has the setting in place at the build. Its
        // destructor switches it off again even when an ASSERT leaves the test early, so later
        // tests do not inherit it.
        Behind() { kit::setSettingsBehindGate(true); }
        ~Behind() { kit::setSettingsBehindGate(false); }
    } behind;
    TitleRun title;
    auto& [run, builtAt, screen] = title;
    ASSERT_NE(screen, nullptr);
    advanceTo(run, builtAt, 3.0);
    tapOn(run, *screen->settingsButton());
    // Without the gate the scene would change 0.2 s after the tap, so a full second with no change
    // shows that the tap alone does not open the settings.
    run.harness.advance(1.0);
    EXPECT_EQ(run.linesWith("scene Setting_Screen").size(), 0u);
    ASSERT_TRUE(gametest::answerGate(run.harness, *screen));
    run.harness.advance(1.0);
    EXPECT_EQ(run.linesWith("scene Setting_Screen").size(), 1u);
}

}   // namespace
