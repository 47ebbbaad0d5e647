// The Play scene's story: build, then each turn's set-up, request, written name and idle prompt.
// Taps are in play_touch.cpp, the bubbles' flights in play_choreography.cpp, the award and the
// levels in play_scoring.cpp.
#include "play/play_scene.h"

#include <string>

#include "characters/animation_common_class.h"
#include "characters/character_views.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "kit/name_label.h"
#include "kit/sound_action.h"
#include "play/design_nodes.h"
#include "settings/setting_panel.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "shell/screen_scene.h"

namespace act = eng::act;

namespace {

constexpr eng::Vec2 kParked{100000, 100000};
constexpr eng::Color3B kAwardRed{220, 20, 60};
constexpr const char* kCaptionFont = "Distro Heavy";
constexpr const char* kLitFlower = "flower2.png";
constexpr const char* kDarkFlower = "flower1.png";
constexpr const char* kPlaceholderPicture = "view1_alpha1_1.png";
constexpr eng::Vec2 kPictureInBubble{117, 115};   // in the bubble's own space

// The Categories whose "tap all" request is spoken in two parts: "tap all the …", then the name.
bool asksInTwoParts(int category) {
    return category == content::kUppercaseLetters || category == content::kLowercaseLetters ||
           category == content::kNumbers || category == content::kShapes;
}

// One bubble carries the Item at this level, so the request names it once; otherwise (also past
// the last level, while level 9's carriers are still up) it asks to tap all of them.
bool asksForOne(int level) { return play::isPlayLevel(level) && play::carriersPerTurn(level) == 1; }

eng::Vec2 at(eng::Vec2 designPos) { return shell::designPoint(designPos.x, designPos.y); }

}   // namespace

eng::ScenePtr view2_LetsPlay::scene() { return shell::sceneWith<view2_LetsPlay>(); }

// --- build ---------------------------------------------------------------------------------------

bool view2_LetsPlay::init() {
    if (!Layer::init()) return false;
    if (!content::isCategory(which_Level)) {
        // Only a broken run gets here; the letters give it a game that works.
        eng::logLine("main",
                     "view2_LetsPlay: Category " + std::to_string(which_Level) + " unknown, playing Category 1");
        which_Level = content::kUppercaseLetters;
    }
    levelUpPending_ = false;
    playLevel_ = play::kFirstLevel;
    streak_ = {};
    kit::BackdropDef def;
    def.row = kit::kPlayBackdrop;
    def.layers = kit::layersInto(stng_view2, animView2);
    def.content = [this] { addOwnContent(); };
    def.touchBegan = [this](eng::Vec2 p) { return onTouchBegan(p); };
    backdrop_.build(*this, std::move(def));
    return true;
}

void view2_LetsPlay::addOwnContent() {
    addCloudPictureAndName();
    addCaptions();
    addFlowers();
    addBubbles();

    itemCount_ = content::itemCount(which_Level);
    draw_.reset(itemCount_);
    if (!is_Hint_On && content::isLetterCategory(which_Level) && backdrop_.thinkCloud() != nullptr) {
        // Letters are only spoken when hints are off: no picture, and no cloud to write in.
        backdrop_.thinkCloud()->setVisible(false);
        backdrop_.thinkCloud()->setOpacity(0);
    }
    addNextLevelPanel();
    scheduleOnce([this](float) { genRandmObj(); }, kTurnTimer, static_cast<float>(kFirstTurnDelay));
}

eng::LabelPtr view2_LetsPlay::addLabel(const std::string& text, const char* font, float size, eng::Color3B color,
                                       eng::Vec2 designPos, int z) {
    auto label = play::designLabel(text, font, size, color, designPos);
    addChild(label, z);
    return label;
}

eng::SpritePtr view2_LetsPlay::addSprite(const std::string& file, eng::Vec2 designPos, int z) {
    auto sprite = play::designSprite(file, designPos);
    addChild(sprite, z);
    return sprite;
}

void view2_LetsPlay::addCloudPictureAndName() {
    const int z = kit::kPlayBackdrop.ownZ;
    cloudPicture_ = addSprite(kPlaceholderPicture, {539, 880}, z);
    cloudPicture_->setScale(0);
    cloudPicture_->setVisible(false);

    nameLabel_ = addLabel("", "Aharoni", 40, eng::kBlack, {0, 0}, z);
    nameLabel_->setPosition(kParked);
    shell::setDesignScale(*nameLabel_, 0.65f);
    nameLabel_->setVisible(false);
}

void view2_LetsPlay::addCaptions() {
    const int z = kit::kPlayBackdrop.ownZ;
    levelCaption_ = addLabel(content::VexMultiLanguageString("LEVEL:-"), kCaptionFont, 30, eng::kBlack, {75, 995}, z);
    scoreCaption_ = addLabel(content::VexMultiLanguageString("SCORE:-"), kCaptionFont, 30, eng::kBlack, {83, 943}, z);
    score_ = 0;
    scoreValue_ = addLabel(std::to_string(score_), kCaptionFont, 30, eng::kBlack, {170, 942}, z);
    // Rests just above the top edge until a turn's award flies in.
    awardLabel_ = addLabel("0", kCaptionFont, 80, kAwardRed, {380, 1100}, z);
}

void view2_LetsPlay::addFlowers() {
    for (int k = 1; k <= kFlowerCount; ++k) {
        flowers_[slot(k)] = addSprite(k == 1 ? kLitFlower : kDarkFlower,
                                      {190.0f + 62.0f * static_cast<float>(k - 1), 994}, kit::kPlayBackdrop.ownZ);
    }
}

void view2_LetsPlay::addBubbles() {
    for (int n = 1; n <= play::kBubbleCount; ++n) {
        auto bubble = eng::Sprite::create("Bubbles.png");
        bubble->setScale(designScaleX() * kBubbleScaleX, designScaleY() * kBubbleScaleY);
        bubble->setPosition(kParked);
        bubble->setVisible(false);
        addChild(bubble, kit::kPlayBackdrop.ownZ);
        auto picture = eng::Sprite::create(kPlaceholderPicture);
        picture->setPosition(kPictureInBubble);
        picture->setVisible(false);
        bubble->addChild(picture, kit::kPlayBackdrop.ownZ);
        bubbles_[slot(n)] = std::move(bubble);
        pictures_[slot(n)] = std::move(picture);
    }
    bubbles_[0]->setPosition(at(play::bubblePath(1).start));
    bubbles_[1]->setPosition(at(play::bubblePath(2).start));
}

void view2_LetsPlay::addNextLevelPanel() {
    constexpr int kPanelZ = 100000;
    panelBackdrop_ = addSprite("Setting_screen_ipadbg.png", {0, 0}, kPanelZ);
    panelBoard_ = addSprite("Setting_screen_Settting_Back.png", {0, 0}, kPanelZ);
    // The words stand over the sun that celebrates in front of the board, so it never hides them.
    panelLabel_ = addLabel(content::VexMultiLanguageString("NEXT LEVEL"), "BubbleGum", 75, eng::kBlack, {0, 0},
                           kCelebrationZ + 1);
    parkNextLevelPanel();
}

// --- a turn --------------------------------------------------------------------------------------

void view2_LetsPlay::genRandmObj() {
    if (!play::isPlayLevel(playLevel_)) {
        finishAfterTimeOut();
        return;
    }
    showCharacters(true);
    parkNextLevelPanel();

    if (eng::Sprite* cloud = backdrop_.thinkCloud()) {
        cloud->setVisible(true);
        cloud->runAction(act::sequence({act::delay(1.0), act::scaleTo(0.001, designScaleX(), designScaleY())}));
    }
    runAction(act::sequence({act::delay(1.0), SoundAction::create("think pop up.mp3", 0.5, 0)}));
    nameLabel_->runAction(act::sequence({act::delay(1.4), act::moveTo(0.0001, at({293, 876}))}));

    if (play::carriersPerTurn(playLevel_) > 1) objectHits_ = 0;
    targetItem_ = draw_.draw();
    flowers_[slot(playLevel_)]->setTexture(kLitFlower);
    chooseOtherItems();
    showRequestInCloud();

    scheduleOnce([this](float) { playTapObjSnd(); }, kRequestTimer, 0.2f);
    comeOutBubble();
    Bubble_Particle_Play();
    scheduleOnce([this](float) { AnimalSnd(); }, kPromptTimer, static_cast<float>(kIdlePromptDelay));
}

// Every bubble first gets another Item of the Category; comeOutBubble then gives the carriers the
// asked-for one.
void view2_LetsPlay::chooseOtherItems() {
    for (int n = 1; n <= play::kBubbleCount; ++n) {
        eng::Sprite& bubble = *bubbles_[slot(n)];
        bubble.setVisible(false);
        bubble.setTag(0);
        int item = itemCount_ > 0 ? static_cast<int>(eng::random32() % static_cast<unsigned>(itemCount_)) + 1 : 0;
        if (item == targetItem_) item = item == itemCount_ ? 1 : item + 1;
        pictures_[slot(n)]->setTexture(content::itemPicture(which_Level, item));
    }
}

void view2_LetsPlay::showRequestInCloud() {
    if (is_Hint_On) {
        const float factor = which_Level == content::kNumbers ? 0.4f : 0.6f;
        cloudPicture_->runAction(
            act::sequence({act::delay(1.4), act::scaleTo(0.001, designScaleX() * factor, designScaleY() * factor)}));
        cloudPicture_->setVisible(true);
        cloudPicture_->setTexture(content::itemPicture(which_Level, targetItem_));
    } else {
        generateLabel2();
        if (LanguageID == kit::kLetterCaseLanguage) convertCase();
    }
}

void view2_LetsPlay::playTapObjSnd() {
    if (!is_sndON) return;
    eng::AudioEngine& audio = eng::audio();
    if (asksForOne(playLevel_)) {
        audio.stopEffect(narrationId_);
        narrationId_ = audio.playEffect(content::playRequestSound(which_Level, targetItem_));
    } else if (asksInTwoParts(which_Level)) {
        audio.playEffect("tap all the.mp3");
        scheduleOnce([this](float) { TapAllSnd(); }, kTapAllTimer, 0.8f);
    } else {
        TapAllSnd();
    }
}

void view2_LetsPlay::TapAllSnd() {
    eng::audio().stopEffect(narrationId_);
    narrationId_ = eng::audio().playEffect(content::tapAllRequestSound(which_Level, targetItem_));
}

void view2_LetsPlay::generateLabel2() {
    nameLabel_->setVisible(true);
    // The letters have no written name here: they are asked for aloud only.
    nameLabel_->setString(
        content::VexMultiLanguageString(content::itemName(which_Level, targetItem_, content::NameList::Play)));
}

void view2_LetsPlay::convertCase() { kit::convertCase(*nameLabel_); }

void view2_LetsPlay::AnimalSnd() {
    eng::audio().playEffect("animal_" + std::to_string(Which_Animation_Selected) + "_animation_sound.mp3");
}

void view2_LetsPlay::Bubble_Particle_Play() { backdrop_.Bubble_Particle_Play(); }

// --- helpers -------------------------------------------------------------------------------------

Animation_Common_Class* view2_LetsPlay::characters() const { return animView2.lock().get(); }

void view2_LetsPlay::showCharacters(bool shown) {
    Animation_Common_Class* layer = characters();
    if (layer == nullptr) return;
    if (layer->animal() != nullptr) layer->animal()->setVisible(shown);
    if (layer->shadow() != nullptr) layer->shadow()->setVisible(shown);
    if (shown) layer->setLocalZOrder(1);
}

void view2_LetsPlay::parkNextLevelPanel() {
    panelBackdrop_->setPosition(kParked);
    panelBoard_->setPosition(kParked);
    panelLabel_->setPosition(kParked);
}

// The turn's own one-shot timers and the steps of the award that follows it. The backdrop's
// timers (the back key) are not the turn's and stay.
void view2_LetsPlay::cancelTurnTimers() {
    for (const char* key : kTurnTimers) unschedule(key);
}

// Stops and hides all six bubbles. The pictures' own pending shows go too, so that none reappears
// in a bubble of the next turn before that bubble is out.
void view2_LetsPlay::hideBubbles() {
    for (int n = 1; n <= play::kBubbleCount; ++n) {
        bubbles_[slot(n)]->stopAllActions();
        bubbles_[slot(n)]->setVisible(false);
        pictures_[slot(n)]->stopAllActions();
        pictures_[slot(n)]->setVisible(false);
    }
}
