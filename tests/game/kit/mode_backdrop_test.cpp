// The mode backdrop, built by a small test scene exactly as each of the four mode scenes builds it
// (one row of the table each), with stand-in setting panel and character layers: the opening, the
// theme, the music switch, the back key and the back button, the clouds' drift, the ambient
// bubbles, and a scene left running for an hour.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "characters/animation_common_class.h"
#include "characters/character_views.h"
#include "kit/busy_mark.h"
#include "kit/mode_backdrop.h"
#include "shell/black_strip.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "shell/navigation.h"
#include "shell/screen_scene.h"
#include "tests/support/game_run.h"

namespace {

using gametest::BareRun;
using gametest::timeOf;

// Notes where in the opening it is made: after which host calls, and in the log.
class StandInPanel : public eng::Layer {
public:
    static std::shared_ptr<StandInPanel> create() {
        hostCallsBefore = host != nullptr ? host->methods() : std::vector<std::string>{};
        eng::logLine("test", "panel made");
        return eng::create<StandInPanel>();
    }
    static inline const test_support::RecordingHost* host = nullptr;
    static inline std::vector<std::string> hostCallsBefore;
    std::string_view className() const override { return "SettingPanel"; }
};

class StandInCharacters : public eng::Layer {
public:
    static std::shared_ptr<StandInCharacters> create() { return eng::create<StandInCharacters>(); }
    std::string_view className() const override { return "Animation_Common_Class"; }
};

std::weak_ptr<StandInPanel> panelReference;
std::weak_ptr<StandInCharacters> charactersReference;

class ModeSelectionStandIn : public eng::Layer {
public:
    std::string_view className() const override { return shell::screenName(shell::Screen::ModeSelection); }
};

// A mode scene of the tests' own: the backdrop of its row, one sprite of its own, a tap burst
// wherever a tap misses the back button, and (for the row whose scene calls the ambient bubbles
// itself) the ambient bubbles on its own 8 s timer, as the Play scene does once per turn.
class TestModeScene : public eng::Layer {
public:
    bool init(const kit::BackdropRow& row) {
        if (!Layer::init()) return false;
        backdrop.build(*this, {.row = row,
                               .layers = realCharacters ? kit::layersInto(panelReference, animView1)
                                                        : kit::layersInto(panelReference, charactersReference),
                               .content = [this] { addOwnContent(); },
                               .touchBegan = [this](eng::Vec2 p) { return onTouch(p); }});
        if (!row.ambientOnTimer)
            schedule([this](float) { backdrop.Bubble_Particle_Play(); }, "turn", kit::ModeBackdrop::kAmbientInterval);
        return true;
    }
    std::string_view className() const override { return "TestModeScene"; }

    static inline bool realCharacters = false;   // the game's character layer instead of the stand-in
    kit::ModeBackdrop backdrop;
    eng::SpritePtr own;
    int beforeStepsRan = 0;
    bool dispatchSeenByBeforeSteps = true;

private:
    void addOwnContent() {
        own = eng::Sprite::create("Bubbles.png");
        addChild(own, backdrop.row().ownZ);
    }
    bool onTouch(eng::Vec2 p) {
        const bool back = backdrop.tapBackButton(p, [this] {
            ++beforeStepsRan;
            dispatchSeenByBeforeSteps = eng::director().isDispatchEnabled();
        });
        if (!back) backdrop.tapBurst(p);
        return true;
    }
};

const char* rowName(const kit::BackdropRow& row) {
    switch (row.viewNo) {
        case 1: return "Learn";
        case 11: return "Count";
        case 2: return "Play";
        default: return "Pop";
    }
}

// A bare engine on the real assets, with a stand-in mode selection in the registry. open() builds
// the test scene (set the globals the build reads first) and lets it enter.
struct ModeStage {
    ModeStage() : run(eng::headless::defaultResourceDir()) {
        shell::registerScreen(shell::Screen::ModeSelection, [] { return shell::sceneWith<ModeSelectionStandIn>(); });
        StandInPanel::host = &run.host;
    }
    ~ModeStage() { StandInPanel::host = nullptr; }
    TestModeScene& open(const kit::BackdropRow& row, const std::vector<std::uint32_t>& randoms = {}) {
        run.harness.injectRandom(randoms);
        auto scene = eng::create<eng::Scene>();
        layer = eng::create<TestModeScene>(row);
        scene->addChild(layer);
        eng::director().replaceScene(scene);
        run.harness.frames(1);
        enteredAt = run.harness.now();
        return *layer;
    }
    void advanceTo(double secondsAfterEntering) {
        const double left = enteredAt + secondsAfterEntering - run.harness.now();
        if (left > 0) run.harness.advance(left);
    }
    std::size_t leaves() const {
        return run.harness.countLines("scene Animal_Sub_Level_Selection_Screen round-fade 1");
    }

    BareRun run;
    std::shared_ptr<TestModeScene> layer;
    double enteredAt = 0;
};

int nodesUnder(const eng::Node& node) {
    int count = 1;
    for (const eng::NodePtr& child : node.getChildren()) count += nodesUnder(*child);
    return count;
}

std::string firstLineWith(const eng::headless::Harness& harness, std::string_view needle) {
    return test_support::firstWith(harness.lines(), needle);
}

std::string fileOf(const eng::Node* node) { return node != nullptr ? node->dumpExtra() : "(none)"; }

TEST(ModeBackdrop, EachRowBuildsItsSceneAndTheThemeFillsEveryPattern) {
    ASSERT_RESOURCES("backgroundImg_back_1_1.png", "Background_Cloud.png", "level_back.png", "MUSIC_01.mp3");
    for (const kit::BackdropRow& row : kit::kBackdropRows) {
        for (int theme = 1; theme <= kit::ModeBackdrop::kThemeCount; ++theme) {
            SCOPED_TRACE(std::string(rowName(row)) + " theme " + std::to_string(theme));
            ModeStage stage;
            isBackground_SoundOn = true;
            // 6 · 1000 + (theme − 1) also picks the theme: the draw is a plain remainder.
            TestModeScene& scene = stage.open(row, {static_cast<std::uint32_t>(6000 + theme - 1)});
            kit::ModeBackdrop& b = scene.backdrop;
            const std::string n = std::to_string(theme);

            EXPECT_EQ(b.theme(), theme);
            EXPECT_EQ(fileOf(b.backLayer1()), " file=\"backgroundImg_back_" + n + "_1.png\"");
            EXPECT_EQ(fileOf(b.backLayer2()), " file=\"backgroundImg_back_" + n + "_2.png\"");
            EXPECT_EQ(fileOf(b.frontLayer1()), " file=\"backgroundImg_front_" + n + "_1.png\"");
            EXPECT_EQ(fileOf(b.frontLayer2()), " file=\"backgroundImg_front_" + n + "_2.png\"");
            EXPECT_EQ(stage.run.harness.countLines("music play \"MUSIC_0" + n + ".mp3\" loop=1"), 1u);
            EXPECT_EQ(stage.run.harness.countLines("music play"), 1u);
            EXPECT_TRUE(stage.run.harness.hasLine("music volume 0.5"));
            if (theme != 1) continue;

            // The row: the scene kind, the opening's order, the layers, z-orders and places.
            EXPECT_EQ(VIEW_NO, row.viewNo);
            EXPECT_EQ(stage.run.host.count("hideMore"), 1u);
            EXPECT_EQ(stage.run.host.count("mainScreenFalse"), row.hidesHomeScreenPopup ? 1u : 0u);
            // The opening: the host calls, the top strip (its analytics call), the stop of all
            // effects and the panel, in the order of the scene.
            using Calls = std::vector<std::string>;
            const bool play = row.viewNo == 2, pop = row.viewNo == 3;   // make their panel before their top strip
            const Calls beforePanel = play  ? Calls{"mainScreenFalse", "hideMore"}
                                      : pop ? Calls{"hideMore"}
                                            : Calls{"hideMore", "mainScreenFalse", "sendScreen"};
            EXPECT_EQ(StandInPanel::hostCallsBefore, beforePanel);
            Calls all = beforePanel;
            if (play || pop) all.push_back("sendScreen");
            EXPECT_EQ(stage.run.host.methods(), all);
            const std::vector<std::string>& lines = stage.run.harness.lines();
            ASSERT_GE(test_support::indexWith(lines, "effect stopall"), 0);
            EXPECT_LT(test_support::indexWith(lines, "effect stopall"), test_support::indexWith(lines, "panel made"));
            ASSERT_NE(b.panel(), nullptr);
            ASSERT_NE(b.characters(), nullptr);
            EXPECT_EQ(panelReference.lock().get(), b.panel());
            EXPECT_EQ(charactersReference.lock().get(), b.characters());
            EXPECT_EQ(b.panel()->getLocalZOrder(), 10000);
            EXPECT_EQ(b.panel()->getPosition(), shell::designPoint(514, 260));
            ASSERT_NE(b.strip(), nullptr);
            EXPECT_EQ(b.strip()->getLocalZOrder(), 1000);
            EXPECT_EQ(b.frontLayer2()->getLocalZOrder(), row.frontLayer2Z);
            EXPECT_EQ(b.backButton()->getLocalZOrder(), row.ownZ);
            EXPECT_EQ(b.backButton()->getPosition(), shell::designPoint(row.backButton.x, row.backButton.y));
            EXPECT_EQ(b.cloud2()->getPosition(), shell::designPoint(row.cloud2Theme1.x, row.cloud2Theme1.y));
            EXPECT_EQ(b.thinkCloud() != nullptr, row.thinkCloud);
            EXPECT_EQ(scene.own->getLocalZOrder(), row.ownZ);

            // Building order is drawing order at equal z: the characters between the front layers,
            // the scene's content after the whole backdrop.
            std::vector<const eng::Node*> order;
            for (const eng::Node* child : scene.sortedChildren()) order.push_back(child);
            auto at = [&](const eng::Node* node) {
                return std::find(order.begin(), order.end(), node) - order.begin();
            };
            EXPECT_LT(at(b.frontLayer1()), at(b.characters()));
            EXPECT_LT(at(b.characters()), at(b.frontLayer2()));
            EXPECT_LT(at(row.thinkCloud ? b.thinkCloud() : b.backButton()), at(scene.own.get()));
            EXPECT_TRUE(eng::director().isDispatchEnabled());
        }
    }
}

TEST(ModeBackdrop, MusicOffStartsNothingAndMutesTheMusic) {
    for (const kit::BackdropRow& row : kit::kBackdropRows) {
        SCOPED_TRACE(rowName(row));
        ModeStage stage;
        isBackground_SoundOn = false;
        stage.open(row);
        stage.run.harness.advance(1);
        EXPECT_EQ(stage.run.harness.countLines("music play"), 0u);
        EXPECT_TRUE(stage.run.harness.hasLine("music volume 0"));
        EXPECT_EQ(stage.run.harness.audio().getBackgroundMusicVolume(), 0.0f);
    }
}

TEST(ModeBackdrop, TheBackKeyWaitsThreeSecondsThenLeavesOnce) {
    for (const kit::BackdropRow& row : kit::kBackdropRows) {
        SCOPED_TRACE(rowName(row));
        ModeStage stage;
        TestModeScene& scene = stage.open(row);
        stage.advanceTo(2.9);
        stage.run.harness.back();
        stage.run.harness.frames(2);
        EXPECT_EQ(stage.leaves(), 0u) << "no back key in the first 3.0 s";
        EXPECT_FALSE(kit::isBusy(*scene.backdrop.frontLayer2()));

        stage.advanceTo(3.1);
        stage.run.harness.clearLines();
        stage.run.harness.back();
        stage.run.harness.back();
        stage.run.harness.frames(1);
        stage.run.harness.back();   // inside the round fade
        stage.run.harness.advance(0.5);
        stage.run.harness.back();
        stage.run.harness.advance(1);
        EXPECT_EQ(stage.leaves(), 1u);
        // Pop stops the effects before it looks at the leaving mark, and again as it leaves.
        EXPECT_EQ(stage.run.harness.countLines("effect stopall"), row.backKeyStopsFirst ? 2u : 1u);
        EXPECT_EQ(stage.run.harness.countLines("music stop"), 0u) << "the music is left to the next scene";
    }
}

// Cloud 2 starts where its row and theme say, and after its first pass always restarts from
// x = 580; cloud 1 from x = 1200. The drift values are drawn once: the second pass takes as long.
TEST(ModeBackdrop, AfterTheirFirstPassTheCloudsRestartFromTheirReturnPoints) {
    for (const kit::BackdropRow& row : kit::kBackdropRows) {
        for (int theme : {1, 2}) {
            SCOPED_TRACE(std::string(rowName(row)) + " theme " + std::to_string(theme));
            ModeStage stage;
            // Theme, then cloud 1's delay 0.1 s and glide 20 s, cloud 2's delay 0.3 s and glide 25 s.
            TestModeScene& scene = stage.open(row, {static_cast<std::uint32_t>(theme - 1), 0, 0, 0, 0});
            const eng::Sprite& cloud1 = *scene.backdrop.cloud1();
            const eng::Sprite& cloud2 = *scene.backdrop.cloud2();
            const float startX = theme == 1 ? row.cloud2Theme1.x : 1200;
            EXPECT_EQ(cloud2.getPosition().x, startX * designScaleX());

            stage.advanceTo(20.25);   // cloud 1 jumped back at 20.1 s, waited 0.1 s and glides again
            EXPECT_NEAR(cloud1.getPosition().x, 1200 * designScaleX() - 0.05f * 60 * designScaleX(), 2.0f);
            stage.advanceTo(25.45);   // cloud 2 has jumped back at 25.3 s and waits until 25.6 s
            EXPECT_EQ(cloud2.getPosition(), shell::designPoint(580, 750));
            stage.advanceTo(50.75);   // the second pass ends as long after as the first
            EXPECT_EQ(cloud2.getPosition(), shell::designPoint(580, 750));
        }
    }
}

// A tap on the back button switches input off at once (before the scene's extra steps run),
// sounds, pulses and opens the mode selection 0.5 s later; the scene's process-wide references
// read as absent once it has gone.
TEST(ModeBackdrop, TheBackButtonLocksInputAndLeavesHalfASecondLater) {
    ASSERT_RESOURCES("level_back.png", "Other button.mp3");
    for (const kit::BackdropRow& row : kit::kBackdropRows) {
        SCOPED_TRACE(rowName(row));
        ModeStage stage;
        TestModeScene& scene = stage.open(row);
        stage.run.harness.advance(1);
        const eng::Vec2 at = gametest::windowCenterOf(*scene.backdrop.backButton());
        stage.run.harness.clearLines();
        stage.run.harness.tap(at);
        stage.run.harness.frames(1);
        const std::string dispatchOff = firstLineWith(stage.run.harness, "dispatch off");
        ASSERT_FALSE(dispatchOff.empty());
        EXPECT_EQ(scene.beforeStepsRan, 1);
        EXPECT_FALSE(scene.dispatchSeenByBeforeSteps);
        EXPECT_EQ(stage.run.harness.countLines("effect play \"Other button.mp3\""), 1u);
        EXPECT_EQ(scene.backdrop.backButton()->getNumberOfRunningActions(), 1) << "the pulse";

        stage.run.harness.tap(at);   // dropped: input is off
        stage.run.harness.advance(0.4);
        EXPECT_EQ(stage.leaves(), 0u);
        stage.run.harness.advance(0.2);
        ASSERT_EQ(stage.leaves(), 1u);
        const std::string leave = firstLineWith(stage.run.harness, "scene Animal_Sub_Level_Selection_Screen");
        EXPECT_NEAR(timeOf(leave) - timeOf(dispatchOff), 0.5, gametest::kTimeSlack) << leave;
        EXPECT_EQ(scene.beforeStepsRan, 1);

        stage.layer.reset();
        stage.run.harness.advance(1.2);
        EXPECT_TRUE(panelReference.expired());
        EXPECT_TRUE(charactersReference.expired());
    }
}

// Ambient emitters every 8 s and a tap burst every few seconds (and, once, the game's own
// character layer with its reactions and gestures): after an hour the scene holds no more nodes
// than after its first minute, give or take the emitters alive at that moment.
TEST(ModeBackdrop, AnHourLaterTheSceneHoldsNoMoreNodesThanAfterAMinute) {
    struct Case {
        kit::BackdropRow row;
        bool realCharacters;
    };
    for (const Case& c :
         {Case{kit::kLearnBackdrop, false}, Case{kit::kPlayBackdrop, false}, Case{kit::kPopBackdrop, true}}) {
        SCOPED_TRACE(std::string(rowName(c.row)) + (c.realCharacters ? " with the character layer" : ""));
        ModeStage stage;
        Which_Animation_Selected = 4;
        TestModeScene::realCharacters = c.realCharacters;
        stage.open(c.row);
        TestModeScene::realCharacters = false;
        auto runMinutes = [&](int minutes) {
            for (int i = 0; i < minutes * 12; ++i) {
                stage.run.harness.tap({400, 600});
                stage.run.harness.advance(5);
            }
        };
        runMinutes(1);
        const int afterAMinute = nodesUnder(*eng::director().getRunningScene());
        runMinutes(59);
        const int afterAnHour = nodesUnder(*eng::director().getRunningScene());
        EXPECT_LE(afterAnHour, afterAMinute + 4)
            << "after a minute: " << afterAMinute << " nodes, after an hour: " << afterAnHour;
    }
}

// The ambient bubbles: on the backdrop's own 8 s timer except in the Play scene, which calls
// them once per turn; each emitter at (400, 150), z-order 100, the uniform design scale, and the
// newest one kept as the latest.
TEST(ModeBackdrop, AmbientBubblesComeEveryEightSecondsWhereTheRowSays) {
    ASSERT_RESOURCES("Bubble_Rotation_Particle.plist");
    for (const kit::BackdropRow& row : kit::kBackdropRows) {
        SCOPED_TRACE(rowName(row));
        ModeStage stage;
        TestModeScene& scene = stage.open(row);
        EXPECT_EQ(scene.isScheduled(kit::ModeBackdrop::kAmbientTimer), row.viewNo != 2);
        stage.advanceTo(7.9);
        EXPECT_EQ(scene.backdrop.latestAmbient(), nullptr);
        stage.advanceTo(8.1);
        const eng::Node* first = gametest::childShowing(scene, "Bubble_Rotation_Particle.plist");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(scene.backdrop.latestAmbient(), first);
        EXPECT_EQ(first->getLocalZOrder(), 100);
        EXPECT_EQ(first->getPosition(), shell::designPoint(400, 150));
        EXPECT_FLOAT_EQ(first->getScaleX(), designScaleMean());
        EXPECT_FLOAT_EQ(first->getScaleY(), designScaleMean());
        eng::NodePtr held;   // so the next emitter cannot take the first one's address
        for (const eng::NodePtr& child : scene.getChildren())
            if (child.get() == first) held = child;
        stage.advanceTo(16.1);
        ASSERT_NE(scene.backdrop.latestAmbient(), nullptr);
        EXPECT_NE(scene.backdrop.latestAmbient(), held.get());
    }
}

// An input window: the dispatch goes off, a tap inside the window is dropped, and TOUCHON turns
// it back on when the window is over.
TEST(ModeBackdrop, AnInputWindowDropsTapsUntilTOUCHON) {
    ModeStage stage;
    TestModeScene& scene = stage.open(kit::kCountBackdrop);
    stage.run.harness.advance(0.5);
    scene.backdrop.blockInputFor(1.2f);
    EXPECT_FALSE(eng::director().isDispatchEnabled());
    stage.run.harness.tap({400, 600});
    stage.advanceTo(1.6);
    EXPECT_EQ(gametest::childShowing(scene, "Bubble_Particle.plist"), nullptr) << "the tap was dropped";
    stage.advanceTo(1.8);
    EXPECT_TRUE(eng::director().isDispatchEnabled());
    stage.run.harness.tap({400, 600});
    stage.run.harness.frames(1);
    const eng::Node* burst = gametest::childShowing(scene, "Bubble_Particle.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getLocalZOrder(), 50);
    EXPECT_EQ(burst->getPosition(), (eng::Vec2{400, 600}));
}

}   // namespace
