// After a completed turn: the praise, the award's flight to the score, the next turn or the
// next-level panel, and after level 9 the score entered and the score screen.
#include <string>

#include "characters/animation_common_class.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "kit/board_label.h"
#include "kit/leave.h"
#include "play/play_scene.h"
#include "play/score_store.h"
#include "shell/globals.h"
#include "shell/metrics.h"

namespace act = eng::act;

namespace {

eng::Vec2 at(float x, float y) { return shell::designPoint(x, y); }

}   // namespace

void view2_LetsPlay::AppreciationSnd() {
    eng::audio().stopEffect(praiseId_);
    const std::string praise = play::praiseSound(praiseNumber_);
    if (praise.empty()) return;
    praiseId_ = eng::audio().playEffect(praise);
    praiseNumber_ = 0;
}

void view2_LetsPlay::displayScore() {
    cancelTurnTimers();
    if (Animation_Common_Class* layer = characters()) layer->Sun_OnScoreAnim();
    const int award = streak_.take();
    awardLabel_->setString(play::awardText(award));
    awardLabel_->runAction(
        act::sequence({act::spawn({act::scaleTo(0.4, designScaleX(), designScaleY()), act::moveTo(0.6, at(389, 783))}),
                       act::delay(0.5), act::call([this] { incremntScore(); })}));
    score_ += award;
}

void view2_LetsPlay::incremntScore() {
    awardLabel_->stopAllActions();
    awardLabel_->runAction(act::sequence(
        {act::spawn({act::scaleTo(0.4, designScaleX() * 0.5f, designScaleY() * 0.5f), act::moveTo(0.6, at(104, 969))}),
         act::moveTo(0.00001, at(385, 1100))}));
    scheduleOnce([this](float) { nextObj(); }, kNextObjectTimer, 0.5f);
}

void view2_LetsPlay::nextObj() {
    scoreValue_->setString(std::to_string(score_));
    cancelTurnTimers();
    const bool finished = !play::isPlayLevel(playLevel_);
    if (finished) enterScore();
    if (levelUpPending_ || finished) {
        levelUpPending_ = false;
        scheduleOnce([this](float) { NextDiffLevel(); }, kNextLevelTimer, 0.5f);
    } else {
        scheduleOnce([this](float) { genRandmObj(); }, kTurnTimer, 0.5f);
    }
}

void view2_LetsPlay::NextDiffLevel() {
    if (Animation_Common_Class* layer = characters()) {
        layer->unscheduleAllCallbacks();
        layer->Sun_Animation_Congratulation();
        layer->setLocalZOrder(kCelebrationZ);
        showCharacters(false);
    }
    const eng::Size win = eng::director().getWinSize();
    panelBackdrop_->setPosition(win.width / 2, win.height / 2);
    panelBoard_->setPosition(win.width / 2, win.height / 2);
    panelLabel_->setPosition(at(395, 511));
    const auto fitLabel = [this] { kit::fitOnBoard(*panelLabel_, *panelBoard_, {designScaleX(), designScaleY()}); };

    if (play::isPlayLevel(playLevel_)) {
        fitLabel();
        // The panel goes again when this turn starts; it also lights the new level's flower.
        scheduleOnce([this](float) { genRandmObj(); }, kTurnTimer, 3.5f);
        return;
    }
    eng::audio().playEffect("YOU DID IT .mp3");
    panelLabel_->setString(content::VexMultiLanguageString("YOU DID IT!"));
    fitLabel();
    scheduleOnce([this](float) { DisplayScoreScreen(); }, kScoreScreenTimer, 4.5f);
}

void view2_LetsPlay::DisplayScoreScreen() { kit::leaveTo(shell::Screen::Score); }

void view2_LetsPlay::resetScore() { streak_.reset(); }

// The game is over once level 9's goal is reached. Normally a completed turn follows and ends it
// (nextObj); but when the goal was reached in the middle of a turn that then ran out of time, the
// time-out lands here instead of starting a turn at a level that does not exist, and the game
// ends the same way: the score is stored and the final panel leads to the score screen.
void view2_LetsPlay::finishAfterTimeOut() {
    cancelTurnTimers();
    hideBubbles();
    enterScore();
    levelUpPending_ = false;
    NextDiffLevel();
}

void view2_LetsPlay::enterScore() {
    if (gameEntered_) return;
    gameEntered_ = true;
    play::enterFinishedGame(score_, Which_Animation_Selected, which_Level);
}
