// The bubbles of a turn: which come out and which carry the Item (from the level table), their
// flights along the three paths, and the turn's time-out, armed when they ask for their pictures.
#include <vector>

#include "engine/actions.h"
#include "engine/random.h"
#include "play/play_scene.h"
#include "shell/globals.h"
#include "shell/metrics.h"

namespace act = eng::act;

namespace {

eng::Vec2 at(eng::Vec2 designPos) { return shell::designPoint(designPos.x, designPos.y); }

}   // namespace

void view2_LetsPlay::comeOutBubble() {
    // Past the last level no turn is played: there is no bubble set to send.
    if (!play::isPlayLevel(playLevel_)) return;
    const play::LevelPlan& plan = play::levelPlan(playLevel_);
    levelGoal_ = plan.goal;
    const std::size_t sets = plan.carrierSets.size();
    const std::vector<int>& carriers = sets == 1 ? plan.carrierSets.front() : plan.carrierSets[eng::random32() % sets];
    for (int number : carriers) {
        pictures_[slot(number)]->setTexture(content::itemPicture(which_Level, targetItem_));
        bubbles_[slot(number)]->setTag(targetItem_);
    }
    for (int n = 1; n <= plan.bubblesUsed(); ++n) sendBubble(n, plan);
}

void view2_LetsPlay::sendBubble(int number, const play::LevelPlan& plan) {
    const play::BubbleRun& run = plan.bubbles[slot(number)];
    const play::BubblePath& path = play::bubblePath(number);
    eng::Sprite& bubble = *bubbles_[slot(number)];
    eng::Sprite& picture = *pictures_[slot(number)];

    bubble.setScale(designScaleX() * kBubbleScaleX, designScaleY() * kBubbleScaleY);
    picture.setVisible(false);
    picture.stopAllActions();
    bubble.stopAllActions();
    bubble.setPosition(at(path.start));

    std::vector<eng::ActionPtr> flight;
    if (run.isLate()) flight.push_back(act::delay(play::kLateStart));
    flight.push_back(act::show());
    flight.push_back(act::delay(play::kShowDelay));
    for (int w = 0; w < play::kWaypointCount; ++w) {
        const auto move = static_cast<std::size_t>(w);
        flight.push_back(act::moveTo((*run.moves)[move], at(path.waypoints[move])));
        if (w + 1 == play::kPictureWaypoint && (!run.isLate() || plan.lateBubblesAskForPictures))
            flight.push_back(act::call([this] { showObjInsideBubble(); }));
    }
    bubble.runAction(act::sequence(std::move(flight)));
    if (run.isLate()) showPictureAfter(number, run.latePictureAfter);
}

void view2_LetsPlay::showPictureAfter(int number, double seconds) {
    pictures_[slot(number)]->runAction(act::sequence({act::delay(seconds), act::show()}));
}

// Called by every bubble that reaches its picture waypoint; each call restarts the time-out, so
// the late bubbles of levels 8 and 9 give the child their full ten seconds too.
void view2_LetsPlay::showObjInsideBubble() {
    if (play::isPlayLevel(playLevel_)) {
        const std::vector<double>& delays = play::levelPlan(playLevel_).pictureDelays;
        for (std::size_t i = 0; i < delays.size(); ++i) showPictureAfter(static_cast<int>(i) + 1, delays[i]);
    }
    scheduleOnce([this](float) { resetScore(); }, kStreakTimer, static_cast<float>(play::kStreakLimit));
    scheduleOnce([this](float) { genRandmObj(); }, kTurnTimer, static_cast<float>(play::kTurnLimit));
}
