// Animal_Sub_Level_Selection_Screen: the mode selection. Three floating bubbles, each with its
// title and an animated animal inside (an owl for Learn, a horse for Play, a bee for Pop), and the
// chosen Character standing in the scene. A tapped bubble says the mode's name and opens its scene
// (Learn opens the Count scene for the numbers); the back button and the back key return to the
// character selection.
//
// Taps are served from the end of the build, the back key from 3.0 s. A bubble or back-button tap
// switches the engine's event dispatch off until the next screen's build. The scene kind VIEW_NO
// is 0 while the screen is shown, and the character layer's suns are hidden.
#pragma once

#include <array>
#include <memory>

#include "engine/events.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/navigation.h"
#include "skeleton/skeleton_node.h"

class Animation_Common_Class;

class Animal_Sub_Level_Selection_Screen : public eng::Layer {
public:
    enum Mode { Learn, Play, Pop, kModeCount };

    static eng::ScenePtr scene();
    bool init() override;
    std::string_view className() const override { return shell::screenName(shell::Screen::ModeSelection); }

    void bubble_moves();   // starts the three bubbles' drift
    // --- timers ----------------------------------------------------------------------------------
    void Random_Animation_Play();   // every 10 s: the owl, horse and bee change their animation
    void EnabledKeyBack();          // 3.0 s: installs the back-key listener
    void LearnScene();              // 1.0 s after a Learn tap: the Count scene for the numbers, else Learn
    void PlayScene();               // 1.0 s after a Play tap
    void PopScene();                // 2.0 s after a Pop tap
    void redirectScene();           // back to the character selection

    // --- for tests -------------------------------------------------------------------------------
    eng::Sprite* bubble(Mode mode) const { return bubbles_[mode].get(); }
    eng::Label* title(Mode mode) const { return titles_[mode].get(); }
    skel::SkeletonNode* animal(Mode mode) const { return animals_[mode].get(); }
    eng::Sprite* backButton() const { return back_.get(); }
    Animation_Common_Class* characters() const { return characters_.get(); }

private:
    void addBackdrop();
    void addCharacters();
    void addBubbles();
    void addBubbleContents();

    bool onTouchBegan(const eng::Touch& touch);
    void pickMode(Mode mode);
    void leaveForCharacters();

    std::array<eng::SpritePtr, 3> backgrounds_;
    std::shared_ptr<Animation_Common_Class> characters_;
    eng::SpritePtr back_;
    std::array<eng::SpritePtr, kModeCount> bubbles_;
    std::array<eng::LabelPtr, kModeCount> titles_;
    std::array<skel::SkeletonNodePtr, kModeCount> animals_;
    std::shared_ptr<eng::TouchListener> touchListener_;
    std::shared_ptr<eng::KeyListener> keyListener_;
    eng::Vec2 lastTouch_;
};
