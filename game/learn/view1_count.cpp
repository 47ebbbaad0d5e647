// The Count scene's story: build, a number's entry, layout and wobble, touches, the count.
#include "learn/view1_count.h"

#include <cstddef>

#include "characters/animation_common_class.h"
#include "characters/character_views.h"
#include "content/catalogue.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "kit/busy_mark.h"
#include "learn/bubbles.h"
#include "learn/learn_labels.h"
#include "settings/setting_panel.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "shell/screen_scene.h"

namespace {

constexpr eng::Vec2 kBubbleBuild{358, 580};
constexpr eng::Vec2 kBubblePlace{358, 657};
constexpr eng::Vec2 kCopyPlace{359, 669};
// Far outside the design area, so an object that has not been laid out yet can be neither seen nor
// hit.
constexpr eng::Vec2 kParked{100000, 100000};

constexpr float kInputWindow = 2.5f;
constexpr double kBubbleMark = 2.0;
constexpr double kObjectMark = 1.2;
constexpr double kThinkCloudMark = 1.0;

eng::Vec2 placedAt(eng::Vec2 p) { return shell::designPoint(p.x, p.y); }

// Plays without looping and hands back the sound's id. tapThinkCloud keeps that id so it can stop
// the voice; the other callers drop it.
unsigned playOnce(const std::string& file) { return eng::audio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

}   // namespace

eng::ScenePtr view1_count::scene() { return shell::sceneWith<view1_count>(); }

// The index is the counting number, so object 1 sits in slot 0. Callers that dereference the
// result must stay within 1 to kMaxCountObjects, as outside it they get null.
eng::Sprite* view1_count::object(int index) const {
    if (index < 1 || index > learn::kMaxCountObjects) return nullptr;
    return objects_[static_cast<std::size_t>(index - 1)].get();
}

// --- build ---------------------------------------------------------------------------------------

bool view1_count::init() {
    if (!Layer::init()) return false;
    which_Level = content::kNumbers;
    // The sequence runs in catalogue order, which is what lets shownNumber() use the position as
    // the number itself.
    sequence_ = learn::ItemSequence(content::kNumbers, true);
    countedTaps_ = 0;
    // The handlers capture this scene, and the backdrop is a member of it, so they share its
    // lifetime. Sequence and count are set first because the handlers work on them.
    backdrop_.build(*this, {.row = kit::kCountBackdrop,
                            .layers = kit::layersInto(stng_viewcount1, animView1_count),
                            .content = [this] { addContent(); },
                            .touchBegan = [this](eng::Vec2 p) { return onTouchBegan(p); },
                            .touchEnded = [this](eng::Vec2) { onTouchEnded(); }});
    return true;
}

// The first number does not pass through displayNextObj: addBubble has already loaded numeral 1,
// so the story starts directly with the entry. Without a think cloud there is no number label
// either, which is why later code tests numberLabel_ before writing to it.
void view1_count::addContent() {
    if (eng::Sprite* cloud = backdrop_.thinkCloud())
        numberLabel_ = learn::addCloudLabel(*cloud, 40, learn::kLabelRed, 2, 2);
    addBubble();
    buttons_.addTo(*this);
    addObjects();
    const eng::Vec2 full = learn::itemBubbleScale();
    bubble_->setScale(full.x, full.y);
    scheduleOnce([this](float) { bubbleEntryEffect(); }, learn::kEntryTimer, 0.1f);
}

void view1_count::addBubble() {
    const std::string numeral = content::itemPicture(content::kNumbers, 1);
    bubble_ =
        learn::addBubble(*this, shell::designPoint(kBubbleBuild.x, kBubbleBuild.y + static_cast<float>(I5_Height)));
    numeral_ = learn::addPictureInside(*bubble_, numeral);
    // The numeral goes inside the bubble, but its copy is added to the scene itself. It therefore
    // has to be placed and wobbled separately to stay with the bubble.
    numeralCopy_ = learn::addSpinningCopy(*this, numeral, placedAt(kCopyPlace));
}

// Creates the sprites for the largest number once; each number then reuses the first few. The
// picture given here is a placeholder until setBubblePos sets the drawn one.
void view1_count::addObjects() {
    for (eng::SpritePtr& object : objects_) {
        object = eng::Sprite::create(content::countObjectPicture(content::kCountObjectPictures));
        object->setScale(0);
        object->setPosition(kParked);
        addChild(object);
    }
}

// --- the number's story --------------------------------------------------------------------------

void view1_count::displayNextObj() {
    // tapStepButton has already moved the sequence, so this is the new number. Numeral and copy
    // must change together, or a pop would spin the previous numeral.
    const std::string file = content::itemPicture(content::kNumbers, shownNumber());
    numeral_->setTexture(file);
    numeralCopy_->setTexture(file);
    numeralCopy_->setVisible(false);
    scheduleOnce([this](float) { bubbleEntryEffect(); }, learn::kEntryTimer, 0.1f);
}

void view1_count::bubbleEntryEffect() {
    if (eng::Sprite* cloud = backdrop_.thinkCloud()) learn::popUpThinkCloud(*cloud);
    learn::playThinkPopUpSound(*this);
    // Old actions are stopped before anything is placed, since a wobble still running would go on
    // moving the nodes. This also has to come before setBubblePos, which starts the objects'
    // growth.
    bubble_->stopAllActions();
    for (const eng::SpritePtr& object : objects_) object->stopAllActions();
    bubble_->setPosition(placedAt(kBubblePlace));
    numeralCopy_->stopAllActions();
    numeralCopy_->setPosition(placedAt(kCopyPlace));
    const eng::Vec2 full = learn::itemBubbleScale();
    learn::grow(*bubble_, 1.0, full);
    setBubblePos();
    // The growth above takes 1.0 s and bubbleMoveEffect stops all actions on the bubble and
    // objects, so a delay below 1.0 s would freeze them short of full size.
    scheduleOnce([this](float) { bubbleMoveEffect(); }, learn::kMoveTimer, 1.1f);
}

void view1_count::setBubblePos() {
    // The remainder plus one gives a picture number from 1 to kCountObjectPictures. It is drawn
    // once per layout, so the objects of one number all look alike.
    objectPicture_ = static_cast<int>(eng::random32() % content::kCountObjectPictures) + 1;
    objectsShown_ = shownNumber();
    // Needs objectsShown_ from the line above, as it decides how many objects grow and to what
    // size. For number 3 only objects 1 to 3 grow; the rest stay at scale 0.
    objScaleOuEffect();
    const std::string file = content::countObjectPicture(objectPicture_);
    const auto positions = learn::countObjectPositions(objectsShown_);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        objects_[i]->setPosition(placedAt(positions[i]));
        objects_[i]->setTexture(file);
    }
}

// Serves both the first layout of a number and the regrowth after a full count, so positions and
// picture are left alone here.
void view1_count::objScaleOuEffect() {
    countedTaps_ = 0;
    // Before the first entry nothing is laid out: a touch ending then has nothing to grow back.
    if (objectsShown_ == 0) return;
    const float size = learn::countObjectGrowth(objectsShown_) * designScaleMean();
    for (int i = 1; i <= objectsShown_; ++i) learn::grow(*object(i), 1.0, {size, size});
}

void view1_count::bubbleMoveEffect() {
    generateLabel();
    // Whatever is left of the growth must go before the wobble starts: touches are answered only
    // while a node runs exactly one action, and growth plus wobble would make two.
    bubble_->stopAllActions();
    for (const eng::SpritePtr& object : objects_) object->stopAllActions();
    moveDirection_ = learn::drawMoveDirection();
    // One offset is shared by the bubble, the copy and the objects, so the whole group drifts the
    // same way and keeps its pattern.
    const eng::Vec2 offset = learn::wobbleOffset(moveDirection_);
    learn::wobble(*bubble_, offset);
    learn::wobble(*numeralCopy_, offset);
    for (int i = 1; i <= objectsShown_; ++i) learn::wobble(*object(i), offset);
}

void view1_count::generateLabel() {
    if (numberLabel_) {
        numberLabel_->setString(content::VexMultiLanguageString(content::itemName(content::kNumbers, shownNumber())));
    }
    if (is_sndON) playOnce(content::narrationSound(content::kNumbers, shownNumber()));
}

void view1_count::bubbleAlphaTap() { learn::growBack(*bubble_, learn::itemBubbleScale(), *numeralCopy_); }

// --- touches -------------------------------------------------------------------------------------

bool view1_count::isBusy() const {
    // The bubble and the objects share this one mark, so popping either holds off the other.
    // Without front layer 1 nothing counts as busy.
    const eng::Sprite* mark = backdrop_.frontLayer1();
    return mark != nullptr && kit::isBusy(*mark);
}

bool view1_count::onTouchBegan(eng::Vec2 p) {
    if (backdrop_.tapBackButton(p)) return true;
    // The tests below all look at the same point, one after the other.
    tapStepButton(p);
    // Read only when a helper returns false. Both helpers clear it in that case, so a touch that
    // runs into the busy mark goes unclaimed.
    bool claimed = true;
    if (!tapNumberBubble(p, claimed)) return claimed;
    if (!tapObjects(p, claimed)) return claimed;
    tapThinkCloud(p);
    return true;
}

void view1_count::tapStepButton(eng::Vec2 p) {
    const int direction = buttons_.directionAt(p);
    // Direction 0 means that no button was hit.
    if (direction == 0 || bubble_->getNumberOfRunningActions() != 1) return;
    // A dimmed button at the end changes nothing at all: a count begun can still be finished.
    if (!sequence_.step(direction)) return;
    // objectsShown_ keeps the old number until setBubblePos runs. A count of 0 cannot equal it, so
    // lifting the finger does not grow the old objects back.
    countedTaps_ = 0;
    backdrop_.blockInputFor(kInputWindow);
    // Asked after the step: going from 9 to 10 makes atLast() true.
    buttons_.showStep(direction, direction > 0 ? sequence_.atLast() : sequence_.atFirst());
    if (numberLabel_) numberLabel_->setString({});
    if (eng::Sprite* cloud = backdrop_.thinkCloud()) learn::putAwayThinkCloud(*cloud);
    // Drops the timers of the number being left, so that its entry, label or grow-back cannot run
    // into the new one.
    learn::cancelUnderWay(*this, {learn::kEntryTimer, learn::kMoveTimer, learn::kWordTapTimer},
                          {bubble_.get(), numeralCopy_.get()});
    bubble_->setScale(0);
    for (const eng::SpritePtr& object : objects_) {
        object->stopAllActions();
        object->setScale(0);
    }
    // The new label follows about 0.5 + 0.1 + 1.1 = 1.7 s after the step, still within the 2.5 s
    // input window.
    scheduleOnce([this](float) { displayNextObj(); }, learn::kNextItemTimer, 0.5f);
}

// Each returns false when the touch handling stops there, with `claimed` saying whether the touch
// is claimed.
bool view1_count::tapNumberBubble(eng::Vec2 p, bool& claimed) {
    if (!bubble_->getBoundingBox().contains(p) || bubble_->getNumberOfRunningActions() != 1) return true;
    backdrop_.blockInputFor(kInputWindow);
    if (isBusy()) {
        claimed = false;
        return false;
    }
    // tapObjects reads this mark later in the same touch, so a point covering both the bubble and
    // an object pops the bubble and counts nothing.
    if (eng::Sprite* mark = backdrop_.frontLayer1()) kit::markBusy(*mark, kBubbleMark);
    if (is_sndON) playOnce(content::narrationSound(content::kNumbers, shownNumber()));
    backdrop_.tapBurst(bubble_->getPosition());
    playOnce(learn::kPopSound);
    learn::pop(*bubble_);
    learn::spinCopy(*numeralCopy_);
    scheduleOnce([this](float) { bubbleAlphaTap(); }, learn::kWordTapTimer, static_cast<float>(learn::kGrowBackDelay));
    return true;
}

bool view1_count::tapObjects(eng::Vec2 p, bool& claimed) {
    for (int i = 1; i <= objectsShown_; ++i) {
        eng::Sprite& target = *object(i);
        // A miss or an object not running exactly one action is skipped, and the search goes on to
        // the next one.
        if (!target.getBoundingBox().contains(p) || target.getNumberOfRunningActions() != 1) continue;
        if (isBusy()) {
            claimed = false;
            return false;
        }
        // The loop does not end after a hit. If objects 2 and 3 overlap under the finger, 2 is
        // counted and marks the layer, then 3 finds it busy and stops the search.
        if (eng::Sprite* mark = backdrop_.frontLayer1()) kit::markBusy(*mark, kObjectMark);
        playOnce(learn::kPopSound);
        // Counts taps, not object numbers: if object 7 is tapped first, the voice says one. The
        // count moves on with the sound off too.
        ++countedTaps_;
        if (is_sndON) playOnce(content::countSound(countedTaps_));
        backdrop_.tapBurst(target.getPosition());
        learn::pop(target);
    }
    return true;
}

void view1_count::tapThinkCloud(eng::Vec2 p) {
    eng::Sprite* cloud = backdrop_.thinkCloud();
    if (cloud == nullptr || !cloud->getBoundingBox().contains(p) || kit::isBusy(*cloud)) return;
    // This mark sits on the cloud itself, so a busy bubble or object does not silence the cloud.
    kit::markBusy(*cloud, kThinkCloudMark);
    if (!is_sndON) return;
    // A second cloud tap cuts the name it started before; other sounds play on.
    if (cloudNarrationId_ != 0) eng::audio().stopEffect(cloudNarrationId_);
    cloudNarrationId_ = playOnce(content::narrationSound(content::kNumbers, shownNumber()));
}

// With number 3, the third pop makes the counts equal and the lift starts the regrowth. That sets
// the count back to 0, so later lifts do nothing until three more pops.
void view1_count::onTouchEnded() {
    // All counted and the finger lifted: the objects grow back and the count starts over.
    if (countedTaps_ == objectsShown_) objScaleOuEffect();
}
