// Main_Screen: the title screen and main menu. It speaks the title, asks the host for its
// home-screen promotion, and leads to the category screen (play), the score screen and the
// settings screen; it toggles music and sound effects, links the privacy policy, and is kept alive
// by a herd of animated animals, two butterflies and fourteen drifting bubbles that pop when
// tapped (main_screen_animals.cpp).
//
// Input is rationed by busy marks rather than by the dispatch switch: the background runs a delay
// for the first 2.5 s (and for good after a play tap), and a toggle answers only while its idle
// rotation is the one action it runs.
#pragma once

#include <array>
#include <memory>

#include "engine/audio.h"
#include "engine/events.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/navigation.h"
#include "skeleton/skeleton_node.h"

class BlackStrip;
class MoreAppBTNCommon;
class ParticleSetup;

class Main_Screen : public eng::Layer {
public:
    static constexpr int kBubbleCount = 14;
    static constexpr float kBubbleSpeed = 950;
    // Timer keys, for the steps (and tests) that check or cancel one of the screen's timers.
    static constexpr const char* kJsonTimer = "Json_Created";
    static constexpr const char* kRandomAnimationTimer = "Animation_Random_Play";
    static constexpr const char* kTitleEffectTimer = "Title_Effect";
    static constexpr const char* kViewScaleTimer = "ViewScaleFirstTime";

    static eng::ScenePtr scene();
    bool init() override;
    std::string_view className() const override { return shell::screenName(shell::Screen::Main); }

    // --- timers ----------------------------------------------------------------------------------
    void ManageTitle();          // 7.0 s: the title answers taps from now on
    void ShowPopUP();            // 1.0 s: the host's "more" button and home-screen promotion
    void EnabledKeyBack();       // 2.0 s: installs the back-key listener
    void Title_Effect();         // every 2.0 s (4.26 s / 4.0 s after a title tap): the title hops
    void resetTitleSnd();        // 4.26 s after a title tap: the title answers again
    void ViewScaleFirstTime();   // every frame until the first main screen is squeezed to 0.91
    void LevelScreen();          // leaves for the category screen
    void openSettingScreen();
    void openScoreScreen();
    // main_screen_animals.cpp
    void Json_Created();            // 1.0 s: the animals, butterflies and shadows
    void Animation_Random_Play();   // every 5.0 s: some animals change their animation
    // One hop of bubble *static_cast<int*>(data); re-arms itself when the hop ends.
    void MoveToRandomPos(eng::Node* node, void* data);

    // --- for tests -------------------------------------------------------------------------------
    eng::Sprite* playButton() const { return play_.get(); }
    eng::Sprite* musicToggle() const { return musicToggle_.get(); }
    eng::Sprite* effectsToggle() const { return effectsToggle_.get(); }
    eng::Sprite* scoreButton() const { return score_.get(); }
    eng::Sprite* settingsButton() const { return settings_.get(); }
    eng::Sprite* title() const { return title_.get(); }
    eng::Sprite* background() const { return background_.get(); }
    eng::Sprite* bubble(int index) const { return bubbles_[static_cast<std::size_t>(index)].get(); }
    eng::Label* privacyLabel() const { return privacy_.get(); }
    skel::SkeletonNode* turtle() const { return turtle_.get(); }
    skel::SkeletonNode* monkey() const { return monkey_.get(); }

private:
    // Build steps.
    void addBackdrop();
    void addButtons();
    void addTitle();
    void addBubbles();
    void addPrivacyLink();
    void addMoreAppButton();

    // Touch handling.
    bool onTouchBegan(const eng::Touch& touch);
    void popBubble(eng::Sprite& bubble);
    bool pressPlay();
    void tapMenuButton(eng::Vec2 p);
    void flipToggle(eng::Sprite& toggle, bool& isOn, float pressFactor, const char* onPicture, const char* offPicture,
                    void (eng::AudioEngine::*setVolume)(float));
    void pressLeavingButton(eng::Sprite& button, void (Main_Screen::*leave)(), const char* key);
    void tapTitle();

    // The animals' helpers.
    skel::SkeletonNodePtr addSkeleton(const char* name, float k, eng::Vec2 designPos, int z);
    static void idleEbThenIdle(skel::SkeletonNode* animal);
    void playTurtleSounds();

    std::shared_ptr<BlackStrip> strip_;
    std::shared_ptr<ParticleSetup> particles_;
    std::shared_ptr<MoreAppBTNCommon> moreApps_;
    eng::SpritePtr background_, grass_;
    eng::SpritePtr effectsToggle_, play_, score_, settings_, musicToggle_;
    eng::SpritePtr title_;
    std::array<eng::SpritePtr, kBubbleCount> bubbles_;
    std::array<int, kBubbleCount> bubbleIndex_{};   // the data MoveToRandomPos receives
    eng::LabelPtr privacy_;
    std::shared_ptr<eng::TouchListener> touchListener_;
    std::shared_ptr<eng::KeyListener> keyListener_;
    eng::Vec2 lastTouch_;

    skel::SkeletonNodePtr lion_, monkey_, squirrel_, giraffe_, elephant_, zebra_, turtle_;
    skel::SkeletonNodePtr butterfly1_, butterfly2_;
    std::array<eng::SpritePtr, 3> shadows_;
    float bubbleSpeed_ = 0;
};
