// Level_Screen: the category screen. Ten bouncing category pictures over a layered landscape
// with two drifting clouds, a turtle, a snail and a sun. A voice asks the child to pick; a tapped
// category says its name and, 2.0 s later, opens the character selection. The back button and
// the back key return to the title screen.
//
// Input windows: taps from 2.0 s after the build (the touch listener starts disabled), the back
// key from 3.0 s. A category or back-button tap switches the engine's event dispatch off, so
// nothing more is served until the next screen's build switches it on again.
#pragma once

#include <array>
#include <memory>

#include "engine/events.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "kit/cloud_drift.h"
#include "shell/navigation.h"
#include "skeleton/skeleton_node.h"

class MoreAppBTNCommon;

class Level_Screen : public eng::Layer {
public:
    static constexpr int kSlotCount = 10;

    static eng::ScenePtr scene();
    bool init() override;
    std::string_view className() const override { return shell::screenName(shell::Screen::Level); }

    // --- timers ----------------------------------------------------------------------------------
    void MoreApp_Button_Show();    // 1.0 s: the host's "more" button
    void EnableTouch();            // 2.0 s: taps are served from now on
    void EnabledKeyBack();         // 3.0 s: installs the back-key listener
    void Turtal_Animaton_Play();   // every 11 s: the sun, turtle and snail change their animation
    void Ideal_Level();            // starts the ten bounces
    void sndOnTap();               // speaks the selected category's name
    void Sub_Level_Redirect();     // 2.0 s after a category tap: on to the character selection
    void redirectScene();          // 0.5 s after a back-button tap: back to the title screen

    // --- for tests -------------------------------------------------------------------------------
    eng::Sprite* categorySprite(int slot) const;   // slot 1 to 10; null outside
    eng::Sprite* backButton() const { return back_.get(); }
    eng::Sprite* cloud(int index) const { return clouds_[static_cast<std::size_t>(index)].get(); }   // 0 or 1
    kit::CloudDrifts cloudDrifts() const { return drifts_; }
    skel::SkeletonNode* turtle() const { return turtle_.get(); }
    skel::SkeletonNode* snail() const { return snail_.get(); }
    skel::SkeletonNode* sun() const { return sun_.get(); }
    int selectedSlot() const { return selectedSlot_; }

private:
    void startMusic();
    void addScenery();
    void addCategories();
    void addTurtle();
    void addSnail();
    void addSun();
    void addMoreAppButton();

    bool onTouchBegan(const eng::Touch& touch);
    void pickCategory(int slot);
    void leaveOnBackKey();

    skel::SkeletonNodePtr addSkeleton(const char* name, eng::Vec2 designPos, int z);

    std::array<eng::SpritePtr, 4> backgrounds_;
    std::array<eng::SpritePtr, 2> clouds_;
    kit::CloudDrifts drifts_;
    std::array<eng::SpritePtr, kSlotCount> categories_;
    eng::SpritePtr back_;
    skel::SkeletonNodePtr turtle_, snail_, sun_;
    std::shared_ptr<MoreAppBTNCommon> moreApps_;
    std::shared_ptr<eng::TouchListener> touchListener_;
    std::shared_ptr<eng::KeyListener> keyListener_;
    int selectedSlot_ = 0;
    eng::Vec2 lastTouch_;
};
