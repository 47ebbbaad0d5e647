// view2_LetsPlay: the Play scene. Each turn asks aloud for one Item of the Category, shows it in
// the think cloud (its picture with hints on, its written name with hints off), and sends up to
// six bubbles along their paths; some carry the Item, the others other Items of the Category. A
// tap on a carrier pops it; a tap on another bubble wobbles it and repeats the request. Nine
// levels of three turns, shown as a row of flowers; completed turns are praised and score with a
// growing streak, the sun waves at each point and celebrates each level, and after level 9 the
// score enters the Category's high-score table and the score screen opens.
//
// The scene is its own content on the kit's mode backdrop (landscape, clouds, music, top strip,
// setting panel, character layer, back button, back key, think cloud). Its story is told in four
// files: play_scene.cpp (build, turns, request, name, idle prompt), play_touch.cpp (taps),
// play_choreography.cpp (the bubbles' flights and the turn's time-out) and play_scoring.cpp
// (award, praise, levels, the end of the game).
//
// Locks are running actions: the think cloud's delay after a cloud tap, front layer 1's 1.2 s
// delay after a wrong tap (the cooldown), front layer 2's endless delay after the back key.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "content/catalogue.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "kit/mode_backdrop.h"
#include "play/award.h"
#include "play/level_table.h"
#include "shell/navigation.h"

class Animation_Common_Class;

class view2_LetsPlay : public eng::Layer {
public:
    static constexpr int kFlowerCount = play::kLastLevel;   // flower k stands for level k
    static constexpr double kFirstTurnDelay = 0.5;
    static constexpr double kIdlePromptDelay = 15.0;
    static constexpr double kWrongTapCooldown = 1.2;
    static constexpr float kBubbleScaleX = 1.2f, kBubbleScaleY = 0.9f;   // × the design scale
    static constexpr int kCelebrationZ = 200000;   // the character layer's depth while the sun celebrates a level
    // Timer keys of a turn and of the award after it (all one-shot), and the list that cancels them.
    static constexpr const char* kTurnTimer = "genRandmObj";          // starts the next turn
    static constexpr const char* kRequestTimer = "playTapObjSnd";     // the spoken request
    static constexpr const char* kTapAllTimer = "TapAllSnd";          // the request's second half
    static constexpr const char* kPromptTimer = "AnimalSnd";          // the Character's prompt, while a turn waits
    static constexpr const char* kStreakTimer = "resetScore";         // ends the quick-answer streak
    static constexpr const char* kPraiseTimer = "AppreciationSnd";    // the praise after a right tap
    static constexpr const char* kScoreTimer = "displayScore";        // the score's count-up
    static constexpr const char* kNextObjectTimer = "nextObj";        // after the award: the next turn or the panel
    static constexpr const char* kNextLevelTimer = "NextDiffLevel";   // the next-level panel
    static constexpr const char* kScoreScreenTimer = "DisplayScoreScreen";   // the leave for the score screen
    static constexpr std::array<const char*, 10> kTurnTimers = {
        kTurnTimer,   kRequestTimer, kTapAllTimer,     kPromptTimer,    kStreakTimer,
        kPraiseTimer, kScoreTimer,   kNextObjectTimer, kNextLevelTimer, kScoreScreenTimer};

    static eng::ScenePtr scene();
    bool init() override;
    std::string_view className() const override { return shell::screenName(shell::Screen::Play); }

    // --- turns (play_scene.cpp) --------------------------------------------------------------------
    void genRandmObj();      // starts a turn; past the last level it ends the game instead
    void playTapObjSnd();    // the request
    void TapAllSnd();        // the second half of a "tap all the …" request
    void generateLabel2();   // the written name, hints off
    void convertCase();      // the written name in the chosen letter case
    void AnimalSnd();        // the Character's prompt, 15 s into a turn
    void Bubble_Particle_Play();
    // --- choreography (play_choreography.cpp) -----------------------------------------------------
    void comeOutBubble();
    void showObjInsideBubble();
    // --- scoring (play_scoring.cpp) ----------------------------------------------------------------
    void AppreciationSnd();
    void displayScore();
    void incremntScore();
    void nextObj();
    void NextDiffLevel();
    void DisplayScoreScreen();
    void resetScore();

    // --- for tests ---------------------------------------------------------------------------------
    int playLevel() const { return playLevel_; }
    int targetItem() const { return targetItem_; }
    int levelGoal() const { return levelGoal_; }
    int score() const { return score_; }
    const kit::ModeBackdrop& backdrop() const { return backdrop_; }
    eng::Sprite* bubble(int number) const { return bubbles_[slot(number)].get(); }
    eng::Sprite* bubblePicture(int number) const { return pictures_[slot(number)].get(); }
    eng::Sprite* cloudPicture() const { return cloudPicture_.get(); }
    eng::Label* nameLabel() const { return nameLabel_.get(); }
    eng::Label* scoreValue() const { return scoreValue_.get(); }
    eng::Label* awardLabel() const { return awardLabel_.get(); }
    eng::Label* panelLabel() const { return panelLabel_.get(); }
    eng::Sprite* panelBoard() const { return panelBoard_.get(); }
    eng::Sprite* flower(int level) const { return flowers_[static_cast<std::size_t>(level - 1)].get(); }

private:
    static std::size_t slot(int number) { return static_cast<std::size_t>(number - 1); }

    // Build steps (play_scene.cpp).
    void addOwnContent();
    void addCloudPictureAndName();
    void addCaptions();
    void addFlowers();
    void addBubbles();
    void addNextLevelPanel();
    eng::LabelPtr addLabel(const std::string& text, const char* font, float size, eng::Color3B color,
                           eng::Vec2 designPos, int z);
    eng::SpritePtr addSprite(const std::string& file, eng::Vec2 designPos, int z);

    // Turn helpers.
    void showCharacters(bool shown);
    void parkNextLevelPanel();
    void chooseOtherItems();
    void showRequestInCloud();
    void cancelTurnTimers();
    void finishAfterTimeOut();
    void enterScore();   // once per game
    void hideBubbles();
    Animation_Common_Class* characters() const;

    // Touches (play_touch.cpp).
    bool onTouchBegan(eng::Vec2 p);
    bool tapThinkCloud(eng::Vec2 p);
    enum class BubbleTap { Continue, StopClaimed, StopUnclaimed };
    BubbleTap tapBubble(int number, eng::Vec2 p);
    void popCarrier(eng::Sprite& bubble);
    void completeTurn();
    void leaveByBackButton();

    // Choreography helpers (play_choreography.cpp).
    void sendBubble(int number, const play::LevelPlan& plan);
    void showPictureAfter(int number, double seconds);

    kit::ModeBackdrop backdrop_;
    content::RandomDraw draw_;
    play::AwardStreak streak_;

    int playLevel_ = 0;
    int targetItem_ = 0;
    int itemCount_ = 0;
    int levelGoal_ = 0;
    int objectHits_ = 0;
    int levelHits_ = 0;
    int score_ = 0;
    bool levelUpPending_ = false;
    bool gameEntered_ = false;
    unsigned narrationId_ = 0;
    unsigned cloudTapId_ = 0;
    unsigned praiseId_ = 0;
    int praiseNumber_ = 0;

    eng::SpritePtr cloudPicture_;
    eng::LabelPtr nameLabel_, levelCaption_, scoreCaption_, scoreValue_, awardLabel_;
    std::array<eng::SpritePtr, play::kLastLevel> flowers_;
    std::array<eng::SpritePtr, play::kBubbleCount> bubbles_, pictures_;
    eng::SpritePtr panelBackdrop_, panelBoard_;
    eng::LabelPtr panelLabel_;
};
