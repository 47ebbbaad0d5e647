// The setting panel on a bare scene of its own: its button and the texture purge at creation, the
// one tap it answers (squash, click, ad request, category screen), and taps that miss it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/game_screens.h"
#include "settings/setting_panel.h"
#include "shell/metrics.h"
#include "shell/navigation.h"
#include "shell/screen_scene.h"
#include "tests/support/game_run.h"

namespace {

using gametest::kTimeSlack;
using gametest::timeOf;

// The category screen the panel leads to, reduced to its name in the log.
class LevelStandIn : public eng::Layer {
public:
    std::string_view className() const override { return shell::screenName(shell::Screen::Level); }
};

// A panel on a bare scene whose own layer counts the touches it receives, as a mode scene would.
struct PanelRun {
    PanelRun() {
        shell::registerScreen(shell::Screen::Level, [] { return shell::sceneWith<LevelStandIn>(); });
        auto listener = std::make_shared<eng::TouchListener>();
        // The listener holds `this`, so a PanelRun has to stay where it was built. Returning true
        // accepts the touch, as a mode scene would.
        listener->onBegan = [this](const eng::Touch&) {
            ++sceneTouches;
            return true;
        };
        bare.layer().addTouchListener(listener);
        panel = SettingPanel::create();
        // The high depth puts the panel above the layer whose touches are counted; a tap the
        // button takes must not raise `sceneTouches`.
        bare.layer().addChild(panel, 10000);
        bare.harness.frames(1);
    }
    ~PanelRun() { game::registerScreens(); }

    // A tap on the menu button, served in the next frame; returns the time it was served.
    double tapButton() {
        // The centre is worked out at each tap, so it follows the button if the panel has been
        // moved or the button is in mid-squash.
        bare.harness.tap(gametest::windowCenterOf(*panel->menuButton()));
        bare.harness.frames(1);
        return bare.harness.now();
    }

    // Declared first so that it is destroyed last: the panel's reference is dropped while the
    // engine run still exists.
    gametest::BareRun bare{eng::headless::defaultResourceDir()};
    std::shared_ptr<SettingPanel> panel;
    int sceneTouches = 0;
};

TEST(SettingPanel, ButtonSitsTopRightAtTheWideScale) {
    ASSERT_RESOURCES("Setting_menu.png");
    PanelRun p;
    const eng::MenuItem* button = p.panel->menuButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 1001);
    EXPECT_EQ(button->getParent()->getPosition(), (eng::Vec2{0, 0}));
    const eng::Vec2 design = shell::designPoint(199, 711);
    EXPECT_NEAR(button->getPosition().x, design.x, 1e-4);
    // The 10 is taken off after the design point has been converted, so it is in window units and
    // not scaled.
    EXPECT_NEAR(button->getPosition().y, design.y - 10, 1e-4);
    EXPECT_NEAR(button->getScaleX(), 1.15f * designScaleX(), 1e-6);
    EXPECT_NEAR(button->getScaleY(), designScaleY(), 1e-6);
}

// Uses a bare run of its own instead of PanelRun, which creates its panel at once: here both
// textures have to be in the cache before the panel is made.
TEST(SettingPanel, CreationDropsUnusedTexturesAndKeepsThoseInUse) {
    ASSERT_RESOURCES("Setting_back.png", "Setting_screen_Geer.png");
    gametest::BareRun bare(eng::headless::defaultResourceDir());
    auto shown = eng::Sprite::create("Setting_back.png");
    bare.layer().addChild(shown);
    // The sprite is a temporary and is gone at the end of this statement. From then on the cache
    // alone keeps the texture, and the weak pointer shows when it lets go.
    std::weak_ptr<eng::Texture> dropped = eng::Sprite::create("Setting_screen_Geer.png")->texture();
    ASSERT_FALSE(dropped.expired()) << "the cache holds what the released sprite showed";

    auto panel = SettingPanel::create();
    EXPECT_TRUE(dropped.expired());
    ASSERT_NE(shown->texture(), nullptr);
    // Same object, not just same file: a texture that had been dropped and loaded again would be a
    // different one.
    EXPECT_EQ(eng::Engine::get().textures().get("Setting_back.png"), shown->texture()) << "still the cached one";
    EXPECT_NE(panel->menuButton(), nullptr);
}

TEST(SettingPanel, OneTapSquashesClicksAsksForTheAdAndLeavesWithoutTransition) {
    ASSERT_RESOURCES("Setting_menu.png", "Other button.mp3", "bubble pop.mp3");
    PanelRun p;
    eng::headless::Harness& harness = p.bare.harness;
    // Something has to be sounding before the tap, or the cut could not be seen; the id is looked
    // up again after it.
    const unsigned speaking = eng::audio().playEffect("bubble pop.mp3", false, 1.0f, 0.0f, 1.0f);
    const float sx = designScaleX(), sy = designScaleY();

    const std::size_t from = harness.lines().size();
    // tapButton() returns the time after the one frame that serves the tap, so a frame is taken
    // off and the later times count from the start of that frame.
    const double tappedAt = p.tapButton() - 1.0 / 60;
    // A reference to the growing log: lines written by later advances appear in it, and the loop
    // at the end relies on that.
    const std::vector<std::string>& lines = harness.lines();
    ASSERT_GE(lines.size(), from + 2);
    EXPECT_NE(lines[from].find("effect stopall"), std::string::npos) << lines[from];
    EXPECT_NE(lines[from + 1].find(R"(effect play "Other button.mp3")"), std::string::npos) << lines[from + 1];
    EXPECT_EQ(harness.audio().playingEffects().count(speaking), 0u) << "the Item's name is cut for the click";

    // The squash and stretch, back to the resting scale after 0.3 s.
    const eng::MenuItem& button = *p.panel->menuButton();
    // One entry per 0.1 s. The first two are factors of the plain design scale, while the last is
    // the resting scale with its 1.15 in x; so 1.1 is already narrower than the button at rest.
    const std::vector<eng::Vec2> squash = {{1.1f * sx, 0.9f * sy}, {0.9f * sx, 1.1f * sy}, {1.15f * sx, sy}};
    for (const eng::Vec2& expected : squash) {
        harness.advance(0.1);
        EXPECT_NEAR(button.getScaleX(), expected.x, 1e-3);
        EXPECT_NEAR(button.getScaleY(), expected.y, 1e-3);
    }

    // Taps during the 0.6 s before the change do nothing; the click sounds until 0.5 s.
    p.tapButton();
    // Counting the frame each tap takes, this ends about 0.43 s after the first tap, before the ad
    // request. The next tap and advance end at about 0.55 s, between the request at 0.5 s and the
    // change at 0.6 s.
    harness.advance(0.1);
    EXPECT_EQ(p.bare.host.count("showInterstitialAd"), 0u);
    EXPECT_EQ(harness.audio().playingEffects().size(), 1u);
    p.tapButton();
    harness.advance(0.1);
    EXPECT_EQ(p.bare.host.count("showInterstitialAd"), 1u) << "asked for at 0.5 s";
    EXPECT_EQ(harness.countLines("scene Level_Screen"), 0u);
    harness.advance(0.4);

    EXPECT_EQ(harness.countLines(R"(effect play "Other button.mp3")"), 1u);
    EXPECT_EQ(p.bare.host.count("showInterstitialAd"), 1u);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(p.sceneTouches, 0) << "a tap on the disabled button reaches nothing beneath";
    EXPECT_TRUE(harness.audio().playingEffects().empty());
    std::vector<double> cuts, leaves;
    // Starts past the first two lines, the tap's own cut and click, so `cuts` holds just what is
    // stopped later.
    for (std::size_t i = from + 2; i < lines.size(); ++i) {
        if (lines[i].find("effect stopall") != std::string::npos) cuts.push_back(timeOf(lines[i]) - tappedAt);
        if (lines[i].find("scene ") != std::string::npos) {
            EXPECT_NE(lines[i].find("scene Level_Screen none 0"), std::string::npos) << lines[i];
            leaves.push_back(timeOf(lines[i]) - tappedAt);
        }
    }
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_NEAR(cuts[0], 0.5, kTimeSlack) << "the click is cut when the panel leaves";
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_NEAR(leaves[0], 0.6, kTimeSlack);
}

TEST(SettingPanel, TapsElsewhereStillReachTheScene) {
    ASSERT_RESOURCES("Setting_menu.png");
    PanelRun p;
    p.panel->setPosition(514 * designScaleX(), 260 * designScaleY());   // where the Pop scene puts it
    for (const eng::Vec2& at : {eng::Vec2{100, 100}, eng::Vec2{600, 300}}) {
        p.bare.harness.tap(at);
        p.bare.harness.frames(1);
        // The panel notes the touch in its own coordinates and still lets it through: (100, 100)
        // becomes about (-399, -160) with the panel moved to 514, 260 in design units.
        const eng::Vec2 local = p.panel->lastTouch();
        EXPECT_NEAR(local.x, at.x - 514 * designScaleX(), 1e-3);
        EXPECT_NEAR(local.y, at.y - 260 * designScaleY(), 1e-3);
    }
    EXPECT_EQ(p.sceneTouches, 2);
    EXPECT_TRUE(p.panel->menuButton()->isEnabled());
    EXPECT_EQ(p.bare.harness.countLines("Other button.mp3"), 0u);
}

}   // namespace
