// The settings screen: what opening it writes, each control's store lines, pictures and labels,
// the music volume, the Letter Case choice only for the default language, and the two ways out.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "settings/setting_screen.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "tests/game/settings/settings_run.h"

namespace {

using settingstest::bodiesFrom;
using settingstest::SettingsRun;
using settingstest::tapOn;
using ToggleId = Setting_Screen::ToggleId;

// The node's dump text carries the picture it shows as file="...", which is what shows() reads.
std::string fileOf(const eng::Node& node) { return node.dumpExtra(); }
// The quotes are part of the search, so a file name that is merely the start or the end of another
// does not match.
bool shows(const eng::Node& node, const std::string& file) {
    return fileOf(node).find("file=\"" + file + "\"") != std::string::npos;
}

TEST(SettingScreen, OpeningWritesTheFourCurrentValuesAndShowsThem) {
    ASSERT_RESOURCES("Setting_screen_hintoff.png", "Setting_screen_SOundofff.png");
    // Every value differs from the one a fresh run starts with (the switches on, letter case 1),
    // so the lines and pictures below can't come from defaults.
    SettingsRun settings([] {
        is_Hint_On = false;
        objectOrder = false;
        is_sndON = false;
        letter_case = 3;
        isBackground_SoundOn = false;
    });
    // The names are bound by position to the members of the run, so their order must follow the
    // order of its members.
    auto& [run, builtAt, screen, builtFrom] = settings;
    ASSERT_NE(screen, nullptr);

    // Opening writes each value and then flushes, without the flush beforehand that a tap on a
    // control makes. The music switch is off as well, yet it has no line here because it is not
    // stored.
    EXPECT_EQ(bodiesFrom(run, builtFrom, "store "),
              (std::vector<std::string>{R"(store set bool "is_Hint_On" false)", "store flush",
                                        R"(store set bool "objectOrder" false)", "store flush",
                                        R"(store set bool "is_sndON" false)", "store flush",
                                        R"(store set int "letter_case" 3)", "store flush"}));
    const std::vector<std::string> methods = run.host.methods();
    // Guards the step back from end() below. Only the last three calls are compared, because
    // launching the game may have made others before them.
    ASSERT_GE(methods.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(methods.end() - 3, methods.end()),
              (std::vector<std::string>{"mainScreenFalse", "hideMore", "sendScreen"}));

    EXPECT_TRUE(shows(*screen->toggle(ToggleId::Hints), "Setting_screen_hintoff.png"));
    EXPECT_TRUE(shows(*screen->toggle(ToggleId::Music), "Setting_screen_Musicoff.png"));
    EXPECT_TRUE(shows(*screen->toggle(ToggleId::Sound), "Setting_screen_SOundofff.png"));
    EXPECT_EQ(screen->objectOrderValue()->getString(), "Random");
    // This label is null for languages other than the default, so it is checked before use.
    ASSERT_NE(screen->letterCaseValue(), nullptr);
    EXPECT_EQ(screen->letterCaseValue()->getString(), "Lowercase");
    for (ToggleId id : {ToggleId::Hints, ToggleId::Music, ToggleId::Sound}) {
        EXPECT_NEAR(screen->toggle(id)->getScaleX(), 1.15f * designScaleX(), 1e-5);
        EXPECT_NEAR(screen->toggle(id)->getScaleY(), designScaleY(), 1e-5);
    }
}

TEST(SettingScreen, InitialValueLabelsFollowTheSettings) {
    struct Case {
        bool order;
        int letterCase;
        const char* orderText;
        const char* caseText;
    };
    // Letter cases 1, 2 and 3 have texts. A value outside them, such as 7, leaves the label in
    // place but empty.
    for (const Case& c : {Case{true, 1, "Alphabetical", "Capitalized"}, Case{false, 2, "Random", "Uppercase"},
                          Case{true, 3, "Alphabetical", "Lowercase"}, Case{true, 7, "Alphabetical", ""}}) {
        SCOPED_TRACE(c.letterCase);
        SettingsRun settings([&] {
            objectOrder = c.order;
            letter_case = c.letterCase;
        });
        ASSERT_NE(settings.screen, nullptr);
        EXPECT_EQ(settings.screen->objectOrderValue()->getString(), c.orderText);
        EXPECT_EQ(settings.screen->letterCaseValue()->getString(), c.caseText);
    }
}

// Each stored control: a click, then flush, set, flush of its key, then the new look; a second
// tap brings the first value back.
TEST(SettingScreen, EachStoredControlClicksThenFlushesWritesAndFlushes) {
    ASSERT_RESOURCES("Setting_screen_SoundOn.png", "Setting_screen_Hinton.png", "Setting_screen_Panel.png",
                     "Other button.mp3");
    // The target is a function and not a node because every case builds its own screen, so the
    // node can be looked up only once that screen exists. `firstLook` checks the global as well as
    // what is drawn.
    struct Case {
        const char* name;
        eng::Node* (*target)(const Setting_Screen&);
        const char* firstWrite;
        const char* secondWrite;
        std::function<bool(const Setting_Screen&)> firstLook;
    };
    // The three switches return to their first value on the second tap. Letter case goes on
    // through its cycle instead, from 1 to 2 and then 3, so its second write is 3.
    const std::vector<Case> cases = {
        {"sound", [](const Setting_Screen& s) -> eng::Node* { return s.toggle(ToggleId::Sound); },
         R"(store set bool "is_sndON" false)", R"(store set bool "is_sndON" true)",
         [](const Setting_Screen& s) {
             return !is_sndON && shows(*s.toggle(ToggleId::Sound), "Setting_screen_SOundofff.png");
         }},
        {"hints", [](const Setting_Screen& s) -> eng::Node* { return s.toggle(ToggleId::Hints); },
         R"(store set bool "is_Hint_On" false)", R"(store set bool "is_Hint_On" true)",
         [](const Setting_Screen& s) {
             return !is_Hint_On && shows(*s.toggle(ToggleId::Hints), "Setting_screen_hintoff.png");
         }},
        {"object order", [](const Setting_Screen& s) -> eng::Node* { return s.objectOrderValue(); },
         R"(store set bool "objectOrder" false)", R"(store set bool "objectOrder" true)",
         [](const Setting_Screen& s) { return !objectOrder && s.objectOrderValue()->getString() == "Random"; }},
        {"letter case", [](const Setting_Screen& s) -> eng::Node* { return s.letterCaseValue(); },
         R"(store set int "letter_case" 2)", R"(store set int "letter_case" 3)",
         [](const Setting_Screen& s) { return letter_case == 2 && s.letterCaseValue()->getString() == "Uppercase"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh run per case puts the settings back to their starting values, on which each
        // `firstWrite` depends.
        SettingsRun settings;
        auto& [run, builtAt, screen, builtFrom] = settings;
        ASSERT_NE(screen, nullptr);
        eng::Node* target = c.target(*screen);
        ASSERT_NE(target, nullptr);

        for (const char* write : {c.firstWrite, c.secondWrite}) {
            // Taken anew before each tap, so the four lines counted below belong to that tap
            // alone.
            const std::size_t from = run.harness.lines().size();
            tapOn(run, *target);
            const std::vector<std::string> lines = bodiesFrom(run, from);
            ASSERT_EQ(lines.size(), 4u);
            // rfind with position 0 is a starts-with test: the log line goes on after the file
            // name with the details of the playback.
            EXPECT_EQ(lines[0].rfind(R"(effect play "Other button.mp3")", 0), 0u) << lines[0];
            EXPECT_EQ(lines[1], "store flush");
            EXPECT_EQ(lines[2], write);
            EXPECT_EQ(lines[3], "store flush");
            // Compares pointers, not text. `write` is a copy of one of the two members, so this is
            // true on the first pass; the look after the second tap is not checked.
            if (write == c.firstWrite) {
                EXPECT_TRUE(c.firstLook(*screen));
            }
        }
    }
}

// A fresh run starts at 1, so four taps go 2, 3, 1, 2. The fourth shows that the cycle carries on
// after wrapping, and it ends on a value other than the starting one, which the store check needs.
TEST(SettingScreen, LetterCaseCyclesThroughTheThreeAndBack) {
    SettingsRun settings;
    auto& [run, builtAt, screen, builtFrom] = settings;
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->letterCaseValue(), nullptr);
    for (const char* expected : {"Uppercase", "Lowercase", "Capitalized", "Uppercase"}) {
        tapOn(run, *screen->letterCaseValue());
        EXPECT_EQ(screen->letterCaseValue()->getString(), expected);
    }
    EXPECT_EQ(letter_case, 2);
    EXPECT_EQ(eng::store().getInt("letter_case"), 2);
}

TEST(SettingScreen, MusicToggleSetsTheVolumeAtOnceAndStoresNothing) {
    ASSERT_RESOURCES("Setting_screen_Musicon.png", "MAIN SCRREN.mp3");
    // Music has to be playing before the screen opens; otherwise the check that it goes on playing
    // while muted would have nothing to look at.
    SettingsRun settings([] { eng::audio().playBackgroundMusic("MAIN SCRREN.mp3", true); });
    auto& [run, builtAt, screen, builtFrom] = settings;
    ASSERT_NE(screen, nullptr);

    for (bool nowOn : {false, true}) {
        const std::size_t from = run.harness.lines().size();
        tapOn(run, *screen->toggle(ToggleId::Music));
        const std::vector<std::string> lines = bodiesFrom(run, from);
        // Exactly a click and a volume line: a third line, such as a store write, would fail here.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind(R"(effect play "Other button.mp3")", 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], nowOn ? "music volume 1" : "music volume 0");
        EXPECT_EQ(isBackground_SoundOn, nowOn);
        EXPECT_TRUE(shows(*screen->toggle(ToggleId::Music),
                          nowOn ? "Setting_screen_Musicon.png" : "Setting_screen_Musicoff.png"));
        EXPECT_TRUE(run.harness.audio().isBackgroundMusicPlaying()) << "muted, never stopped";
    }
    EXPECT_FALSE(eng::store().has("isBackground_SoundOn"));
}

TEST(SettingScreen, OtherLanguagesHaveNoLetterCaseChoice) {
    ASSERT_RESOURCES("Setting_screen_Panel.png");
    SettingsRun settings([] { LanguageID = 4; });
    auto& [run, builtAt, screen, builtFrom] = settings;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->letterCaseValue(), nullptr);
    // The lookup counts from 0, so finding index 0 and getting null for index 1 means exactly one
    // panel.
    EXPECT_NE(gametest::childShowing(*screen, "Setting_screen_Panel.png", 0), nullptr);
    EXPECT_EQ(gametest::childShowing(*screen, "Setting_screen_Panel.png", 1), nullptr) << "one panel only";

    // Where the Letter Case value would be: nothing answers.
    const std::size_t from = run.harness.lines().size();
    // The test without pictures taps this same place in the default language, and there the letter
    // case does change.
    run.harness.tap(shell::designPoint(385, 170));
    run.harness.frames(1);
    // No line at all, so not even the click sounds.
    EXPECT_EQ(bodiesFrom(run, from), std::vector<std::string>{});
    EXPECT_EQ(letter_case, 1);
}

TEST(SettingScreen, BackButtonLeavesForTheTitleScreenAfterItsPress) {
    ASSERT_RESOURCES("Setting_back.png");
    SettingsRun settings;
    auto& [run, builtAt, screen, builtFrom] = settings;
    ASSERT_NE(screen, nullptr);
    const float mean = designScaleMean();

    tapOn(run, *screen->backButton());
    // The tap takes one frame, so the wait is counted from the start of that frame.
    const double tappedAt = run.harness.now() - 1.0 / 60;
    EXPECT_EQ(run.harness.countLines(R"(effect play "Other button.mp3")"), 1u);
    // The press swells the button to 1.15 of its scale by 0.3 s and brings it back by 0.6 s, which
    // leaves about 0.1 s before the screen changes.
    run.harness.advance(0.3);
    EXPECT_NEAR(screen->backButton()->getScaleX(), 1.15f * mean, 1e-3);
    run.harness.advance(0.3);
    EXPECT_NEAR(screen->backButton()->getScaleX(), mean, 1e-3);
    // The other controls still answer while the screen waits to leave; a second press clicks and
    // swells the button again but does not restart the wait: the first press decides.
    tapOn(run, *screen->toggle(ToggleId::Sound));
    EXPECT_FALSE(is_sndON);
    // Comes about 0.63 s after the first press. If it restarted the 0.7 s wait, the change would
    // fall near 1.33 s, past the end of this test, and no leaving line would be found.
    tapOn(run, *screen->backButton());
    // One click each for the first press, the sound switch and the second press.
    EXPECT_EQ(run.harness.countLines(R"(effect play "Other button.mp3")"), 3u);
    run.harness.advance(0.15);
    // Read at about 0.8 s, after the change at 0.7 s: the button belongs to the outgoing screen,
    // which the 1 s round fade is still showing.
    EXPECT_GT(screen->backButton()->getScaleX(), mean);
    run.harness.advance(0.05);

    const auto leave = run.linesWith("scene Main_Screen");
    ASSERT_EQ(leave.size(), 1u);
    EXPECT_NE(leave[0].find("scene Main_Screen round-fade 1"), std::string::npos) << leave[0];
    EXPECT_NEAR(gametest::timeOf(leave[0]) - tappedAt, 0.7, gametest::kTimeSlack);
}

TEST(SettingScreen, BackKeyAnswersFromThreeSecondsAndStopsTheEffects) {
    SettingsRun settings;
    auto& [run, builtAt, screen, builtFrom] = settings;
    ASSERT_NE(screen, nullptr);

    // With the one frame after it, the first key comes at about 2.9 s and is ignored. The next 0.2
    // s carries the clock just past 3 s, where the key is answered.
    run.harness.advance(2.9);
    run.harness.back();
    run.harness.frames(1);
    EXPECT_EQ(run.harness.countLines("scene Main_Screen"), 0u);

    run.harness.advance(0.2);
    const std::size_t from = run.harness.lines().size();
    run.harness.back();
    // Two keys in the same frame: the count at the end of the test requires that they lead to a
    // single change of scene.
    run.harness.back();
    run.harness.frames(1);
    const std::vector<std::string> lines = bodiesFrom(run, from);
    ASSERT_FALSE(lines.empty());
    // The key cuts the effects first and plays no click, unlike the back button.
    EXPECT_EQ(lines.front(), "effect stopall");
    EXPECT_EQ(run.harness.countLines("scene Main_Screen round-fade 1"), 1u);
}

TEST(SettingScreen, WithoutItsPicturesTheScreenStillOpensAndAnswersItsLabels) {
    // An empty folder as the resource directory makes every picture lookup fail, while the
    // screen's code runs as usual.
    const std::string empty = testing::TempDir() + "tumbleroot_settings_no_pictures";
    std::filesystem::create_directories(empty);
    SettingsRun settings(nullptr, gametest::withResources(empty));
    auto& [run, builtAt, screen, builtFrom] = settings;
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(run.harness.hasLine("Setting_screen_ipadbg.png")) << "the missing picture is named in the log";
    // Heights down the column of controls. 170 is the Letter Case value, the place tapped in the
    // test for other languages; several of the others fall where switches would be.
    for (float y : {170.0f, 430.0f, 708.0f, 730.0f, 735.0f, 968.0f}) {
        run.harness.tap(shell::designPoint(385, y));
        run.harness.frames(1);
    }
    // The order starts as true, so a false here shows that a tap reached the label and flipped it.
    EXPECT_FALSE(objectOrder) << "the value label is still a touch target";
    // One step on from the starting 1, so the letter case label answered too.
    EXPECT_EQ(letter_case, 2);
    EXPECT_TRUE(is_sndON && is_Hint_On && isBackground_SoundOn) << "an empty sprite is never hit";
}

}   // namespace
