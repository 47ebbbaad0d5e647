// Setting_Screen: the settings scene, opened from the title screen. Three toggles (Sound: Items
// named aloud; Music; Hints), the Object Order choice and, for the default language only, the
// Letter Case choice. Each tap changes its shared setting at once; all but the music switch are
// also written to the settings store (shell/stored_settings.h), and the four stored ones are
// written once more whenever the screen opens. The back button and the back key return to the
// title screen.
//
// The screen has no modes and locks nothing: the back button leaves 0.7 s after its tap, and the
// other controls still answer meanwhile.
#pragma once

#include <array>
#include <memory>

#include "engine/events.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/navigation.h"

class Setting_Screen : public eng::Layer {
public:
    // The three toggles, in the order they are built.
    enum class ToggleId { Hints, Music, Sound };

    static eng::ScenePtr scene();
    bool init() override;
    std::string_view className() const override { return shell::screenName(shell::Screen::Settings); }

    void OpenMainScreen();   // round fade of 1.0 s to the title screen
    void EnabledKeyBack();   // 3.0 s after the build: any key release leaves for the title screen

    // --- for tests -------------------------------------------------------------------------------
    eng::Sprite* toggle(ToggleId id) const { return toggles_[static_cast<std::size_t>(id)].get(); }
    eng::Sprite* backButton() const { return back_.get(); }
    eng::Label* objectOrderValue() const { return orderValue_.get(); }
    eng::Label* letterCaseValue() const { return caseValue_.get(); }   // null unless the language is the default one
    eng::Vec2 lastTouch() const { return lastTouch_; }

private:
    // Build steps.
    void addBackground();
    void writeStoredSettings();
    void addToggles();
    void addTitle();
    eng::LabelPtr addChoicePanel(float panelY, const char* caption, float captionY, const char* value, float valueY);
    void addBackButton();

    // Taps.
    bool onTouchBegan(const eng::Touch& touch);
    void flipToggle(ToggleId id);
    void flipObjectOrder();
    void stepLetterCase();
    void pressBack();
    void leaveByBackKey();

    std::array<eng::SpritePtr, 3> toggles_;
    eng::SpritePtr back_;
    eng::LabelPtr orderValue_, caseValue_;
    std::shared_ptr<eng::TouchListener> touchListener_;
    std::shared_ptr<eng::KeyListener> keyListener_;
    eng::Vec2 lastTouch_;
};
