// Score_Screen: the high-score table of one Category at a time. Nine cells show the best nine
// entries (the Character's picture and the score; rank 9 is kept but never shown), the next and
// previous buttons page through the ten Categories (wrapping both ways), the reset button opens a
// popup whose tick clears the shown Category's table, and the back button or key returns to the
// main screen. Opened from the main screen it starts at Category 1; at the end of a game, at the
// Category just played.
//
// The page buttons stay live while the popup is open, so a confirmation clears whichever Category
// is shown at that moment.
#pragma once

#include <array>
#include <memory>

#include "engine/events.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/navigation.h"

class Score_Screen : public eng::Layer {
public:
    static constexpr int kCellCount = 9;
    static constexpr int kConfirmTag = 10;   // the popup's tick
    static constexpr int kCancelTag = 20;    // the popup's cross

    static eng::ScenePtr scene();
    bool init() override;
    std::string_view className() const override { return shell::screenName(shell::Screen::Score); }

    // Shows the current Category's table in the nine cells.
    void changeLevelScore();
    // Handler of both popup buttons; the sender's tag tells which.
    void ResetScore(eng::Node* sender);
    void OpenLevelScreen();   // leaves for the main screen
    void EnabledKeyBack();    // 3.0 s after the build: installs the back key

    // --- for tests -------------------------------------------------------------------------------
    int currentCategory() const { return category_; }
    eng::Sprite* nextButton() const { return next_.get(); }
    eng::Sprite* previousButton() const { return previous_.get(); }
    eng::Sprite* resetButton() const { return reset_.get(); }
    eng::Sprite* backButton() const { return back_.get(); }
    eng::Sprite* categoryIcon() const { return icon_.get(); }
    eng::Layer* popup() const { return popup_.get(); }
    eng::Node* confirmButton() const { return confirm_.get(); }
    eng::Node* cancelButton() const { return cancel_.get(); }
    eng::Sprite* cellCharacter(int cell) const { return characters_[static_cast<std::size_t>(cell)].get(); }
    eng::Label* cellScore(int cell) const { return scores_[static_cast<std::size_t>(cell)].get(); }
    eng::Label* categoryName(int category) const { return names_[static_cast<std::size_t>(category - 1)].get(); }

private:
    void closePopup();
    // Build steps.
    void addPopup();
    void addTitle();
    void addCategoryNames();
    void addPageButtons();
    void addCells();
    void addCornerButtons();

    bool onTouchBegan(const eng::Touch& touch);
    void page(int step);
    void showCategory();
    void showEntry(int cell, int character, int score);

    std::shared_ptr<eng::TouchListener> touchListener_;
    std::shared_ptr<eng::KeyListener> keyListener_;
    eng::LayerPtr popup_;
    eng::NodePtr confirm_, cancel_;
    std::array<eng::LabelPtr, 10> names_;
    eng::SpritePtr icon_, next_, previous_, reset_, back_;
    std::array<eng::SpritePtr, kCellCount> characters_;
    std::array<eng::LabelPtr, kCellCount> scores_;
    eng::Vec2 touchPoint_;
    int category_ = 1;
};
