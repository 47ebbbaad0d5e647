// SettingPanel: the small layer every mode scene (Learn, Count, Play, Pop) places in its top right
// corner. It shows one menu button; tapping it takes the child out of the mode to the category
// screen, asking the host for a full-screen ad on the way. After that tap the panel stays
// disabled, and the scene is replaced 0.6 s later.
//
// Its own touch listener only remembers where the last touch was: it claims every touch but never
// swallows one, so the scene's listeners below still receive all taps that miss the button. Once
// the button was tapped, later taps on it go nowhere. The button is one of the scene's exits
// (kit::takeExit): after the back button or the back key it does nothing.
//
//   auto panel = SettingPanel::create();
//   stng_view2 = panel;
//   addChild(panel, 10000);
#pragma once

#include <memory>

#include "engine/events.h"
#include "engine/menu.h"
#include "engine/scene.h"

class SettingPanel : public eng::Layer {
public:
    static constexpr int kMenuButtonTag = 1001;

    static std::shared_ptr<SettingPanel> create();
    bool init() override;
    std::string_view className() const override { return "SettingPanel"; }

    // The menu's callback, run when the button is released over it.
    void ActionOnSettingPanel(eng::MenuItem* item);
    // 0.5 s after the tap: the ad request, then the category screen without a transition 0.1 s later.
    void Navigation();
    // Squash and stretch of a tapped item, back to its resting scale.
    void Jelly_Effect(eng::MenuItem* item);
    // Disables every item of the panel's menu, so none reacts again.
    void DisabledPanel();

    // --- for tests -------------------------------------------------------------------------------
    eng::MenuItem* menuButton() const { return menuButton_.get(); }
    eng::Vec2 lastTouch() const { return lastTouch_; }

private:
    void rememberTouch(const eng::Touch& touch);

    eng::MenuPtr menu_;
    eng::MenuItemPtr menuButton_;
    std::shared_ptr<eng::TouchListener> touchListener_;
    std::shared_ptr<eng::TouchListener> guardListener_;   // takes taps on the disabled button
    eng::Vec2 lastTouch_;
};

// The panel of the mode scene that runs now, one per kind of mode scene; empty whenever that
// scene is not running (the scene owns its panel, these only watch it).
extern std::weak_ptr<SettingPanel> stng_view1;        // Learn
extern std::weak_ptr<SettingPanel> stng_viewcount1;   // Count
extern std::weak_ptr<SettingPanel> stng_view2;        // Play
extern std::weak_ptr<SettingPanel> stng_view3;        // Pop
