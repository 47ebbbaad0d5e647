// The Play scene's taps: the think cloud replays the request, the bubbles are judged in order,
// then the back button.
#include <cstdint>

#include "characters/animation_common_class.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "kit/busy_mark.h"
#include "kit/tap_burst.h"
#include "play/play_scene.h"
#include "shell/globals.h"
#include "shell/metrics.h"

namespace act = eng::act;

bool view2_LetsPlay::onTouchBegan(eng::Vec2 p) {
    if (tapThinkCloud(p)) return true;
    for (int n = 1; n <= play::kBubbleCount; ++n) {
        const BubbleTap result = tapBubble(n, p);
        if (result == BubbleTap::StopUnclaimed) return false;
        if (result == BubbleTap::StopClaimed) break;
    }
    backdrop_.tapBackButton(p, [this] { leaveByBackButton(); });
    return true;
}

// A tap on the cloud says the Item's name again, and nothing else is looked at. The cloud's own
// running delay is the lock against a child hammering it.
bool view2_LetsPlay::tapThinkCloud(eng::Vec2 p) {
    eng::Sprite* cloud = backdrop_.thinkCloud();
    if (cloud == nullptr || !cloud->getBoundingBox().contains(p) || kit::isBusy(*cloud)) return false;
    if (is_sndON) {
        kit::markBusy(*cloud, content::isLetterCategory(which_Level) ? 2.0 : 1.0);
        eng::audio().stopEffect(cloudTapId_);
        cloudTapId_ = eng::audio().playEffect(content::playRequestSound(which_Level, targetItem_));
    }
    return true;
}

// A bubble takes part once it is out and its picture shows: what the child sees is what counts.
view2_LetsPlay::BubbleTap view2_LetsPlay::tapBubble(int number, eng::Vec2 p) {
    eng::Sprite& bubble = *bubbles_[slot(number)];
    if (!bubble.isVisible() || !pictures_[slot(number)]->isVisible() || !bubble.getBoundingBox().contains(p))
        return BubbleTap::Continue;

    if (bubble.getTag() == targetItem_) {
        if (objectHits_ >= levelGoal_) return BubbleTap::Continue;
        popCarrier(bubble);
        if (objectHits_ % play::carriersPerTurn(playLevel_) == 0) completeTurn();
        if (levelHits_ != levelGoal_) return BubbleTap::Continue;
        // The level's goal is reached, possibly in the middle of a turn whose other carriers are
        // still up; the next-level panel waits for the next completed turn.
        levelHits_ = 0;
        objectHits_ = 0;
        if (playLevel_ <= play::kLastLevel) {
            ++playLevel_;
            levelUpPending_ = true;
        }
        return BubbleTap::StopClaimed;
    }

    eng::Sprite* cooldown = backdrop_.frontLayer1();
    if (cooldown != nullptr && kit::isBusy(*cooldown)) return BubbleTap::StopUnclaimed;
    if (cooldown != nullptr) kit::markBusy(*cooldown, kWrongTapCooldown);
    bubble.runAction(act::easeBackOut(
        act::sequence({act::scaleTo(0.15, designScaleMean() * 1.2f),
                       act::scaleTo(0.15, designScaleX() * kBubbleScaleX, designScaleY() * kBubbleScaleY)})));
    scheduleOnce([this](float) { playTapObjSnd(); }, kRequestTimer, 0.0f);
    return BubbleTap::Continue;
}

void view2_LetsPlay::popCarrier(eng::Sprite& bubble) {
    eng::audio().playEffect("bubble pop.mp3");
    ++objectHits_;
    ++levelHits_;
    bubble.setScale(0);
    kit::addTapBurst(*this, bubble.getPosition());
}

void view2_LetsPlay::completeTurn() {
    cancelTurnTimers();
    praiseNumber_ = static_cast<int>(eng::random32() % play::kPraiseCount) + 1;
    scheduleOnce([this](float) { AppreciationSnd(); }, kPraiseTimer, 0.001f);
    scheduleOnce([this](float) { displayScore(); }, kScoreTimer, 0.2f);
    draw_.markUsed(targetItem_);
    hideBubbles();
    nameLabel_->stopAllActions();
    nameLabel_->setPosition(100000, 100000);
    if (eng::Sprite* cloud = backdrop_.thinkCloud()) cloud->setScale(0);
    cloudPicture_->stopAllActions();
    cloudPicture_->setScale(0);
}

// Runs after the backdrop has switched input off, before the button's press and the leaving.
void view2_LetsPlay::leaveByBackButton() {
    if (Animation_Common_Class* layer = characters()) layer->cancelSunGestures();
    unscheduleAllCallbacks();
    eng::audio().stopAllEffects();
}
