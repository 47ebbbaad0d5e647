// Animal_Selection_Screen: the character selection. Nine animal pictures, each in a bubble and
// drifting around its place on a forest background, under the title "SELECT YOUR CHARACTER!".
// A tapped animal becomes the Character and the mode selection opens 0.5 s later; the back button
// and the back key ask the host for a full-screen ad and return to the category screen.
//
// Taps are served from the end of the build, the back key from 3.0 s. An animal or back-button
// tap switches the engine's event dispatch off until the next screen's build. The back key leaves
// the dispatch on, so a second key may come within the ad's 0.1 s: it asks for no second ad.
#pragma once

#include <array>
#include <memory>

#include "engine/events.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/navigation.h"

class Animal_Selection_Screen : public eng::Layer {
public:
    static constexpr int kAnimalCount = 9;

    static eng::ScenePtr scene();
    bool init() override;
    std::string_view className() const override { return shell::screenName(shell::Screen::AnimalSelection); }

    void Ideal_Effect();   // starts the nine drifts
    // --- timers ----------------------------------------------------------------------------------
    void EnabledKeyBack();      // 3.0 s: installs the back-key listener
    void redirectTosubLevl();   // 0.5 s after an animal tap: on to the mode selection
    void redirectScene();       // 0.5 s after a back-button tap: back to the categories

    // --- for tests -------------------------------------------------------------------------------
    eng::Sprite* animal(int slot) const;   // slot 1 to 9; null outside
    eng::Sprite* backButton() const { return back_.get(); }
    eng::Label* title() const { return title_.get(); }

private:
    void addBackdrop();
    void addAnimals();
    void addTitle();

    bool onTouchBegan(const eng::Touch& touch);
    void pickAnimal(int slot);
    // The full-screen ad, then the category screen without a transition 0.1 s later.
    void leaveForCategories();

    std::array<eng::SpritePtr, 3> backgrounds_;
    eng::SpritePtr back_;
    std::array<eng::SpritePtr, kAnimalCount> animals_;
    std::array<eng::SpritePtr, kAnimalCount> bubbles_;
    eng::LabelPtr title_;
    std::shared_ptr<eng::TouchListener> touchListener_;
    std::shared_ptr<eng::KeyListener> keyListener_;
    bool leaving_ = false;
    eng::Vec2 lastTouch_;
};
