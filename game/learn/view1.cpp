// The Learn scene's story: build, the Item's entry and wobble, touches, pops.
#include "learn/view1.h"

#include "characters/animation_common_class.h"
#include "characters/character_views.h"
#include "content/catalogue.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "kit/busy_mark.h"
#include "kit/name_label.h"
#include "learn/bubbles.h"
#include "settings/setting_panel.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "shell/screen_scene.h"

namespace {

constexpr eng::Vec2 kItemBubblePlace{358, 657};
constexpr eng::Vec2 kItemCopyPlace{359, 669};
// The word bubble waits here at scale 0; for letters the entry moves it to kWordBubblePlace before
// it grows.
constexpr eng::Vec2 kWordBubbleBuild{450, 398};
constexpr eng::Vec2 kWordBubblePlace{494, 398};
constexpr eng::Vec2 kWordCopyPlace{494, 402};
constexpr eng::Vec2 kWanderTarget{662, 152};

// Outlasts the chain a step starts: 0.2 s to displayNextObj, 0.1 s to the entry, 1.1 s to the
// wobble and 0.1 s to the name, 1.5 s together.
constexpr float kStepInputWindow = 3.0f;
// The bubble is back at full size only after 0.45 + 0.9 = 1.35 s. For the last 0.15 s the tap
// functions refuse it by its action count, since wobble and grow make two.
constexpr float kPopInputWindow = 1.2f;
constexpr double kThinkCloudMark = 2.0;
constexpr int kPopsBeforeWander = 3;
// One past the last count, so tapCount_ can neither rise further nor equal kPopsBeforeWander again
// until tapStepButton sets it to 0.
constexpr int kWanderStarted = kPopsBeforeWander + 1;

// A design point with the layout offset added to y, as the build places its sprites.
eng::Vec2 builtAt(eng::Vec2 p) { return shell::designPoint(p.x, p.y + static_cast<float>(I5_Height)); }
// The same conversion without the offset, used from the entry on. Where I5_Height is not 0, the
// entry therefore shifts the sprites from where the build put them.
eng::Vec2 placedAt(eng::Vec2 p) { return shell::designPoint(p.x, p.y); }

}   // namespace

eng::ScenePtr view1::scene() { return shell::sceneWith<view1>(); }

// --- build ---------------------------------------------------------------------------------------

bool view1::init() {
    if (!Layer::init()) return false;
    // Set before the backdrop is built, because addContent reads the sequence to choose pictures,
    // labels and order.
    sequence_ = learn::ItemSequence(which_Level, objectOrder);
    tapCount_ = 0;
    backdrop_.build(*this, {.row = kit::kLearnBackdrop,
                            .layers = kit::layersInto(stng_view1, animView1),
                            .content = [this] { addContent(); },
                            .touchBegan = [this](eng::Vec2 p) { return onTouchBegan(p); },
                            .touchEnded = [this](eng::Vec2) { onTouchEnded(); }});
    return true;
}

void view1::addContent() {
    addBubbles();
    if (eng::Sprite* cloud = backdrop_.thinkCloud()) labels_.addTo(*cloud, sequence_.isLetters());
    buttons_.addTo(*this);
    if (!sequence_.isLetters()) {
        // The named Categories have no word: its bubble stays away for good.
        for (eng::Sprite* word : {wordBubble_.get(), wordPicture_.get(), wordCopy_.get()}) word->setScale(0);
    }
    showFirstItem();
    // In random order showFirstItem schedules no entry, so this call is what starts the first
    // Item's bubbles moving.
    scheduleOnce([this](float) { bubbleEntryEffect(); }, learn::kEntryTimer, 0.1f);
    // The first Item's bubble is full-sized from the first frame; only later Items grow in.
    const eng::Vec2 full = learn::itemBubbleScale();
    itemBubble_->setScale(full.x, full.y);
}

// The pictures of Item 1 are only starting textures; showItemPictures replaces them with those of
// the shown Item.
void view1::addBubbles() {
    const int category = sequence_.category();
    itemBubble_ = learn::addBubble(*this, builtAt(kItemBubblePlace));
    itemPicture_ = learn::addPictureInside(*itemBubble_, content::itemPicture(category, 1));
    wordBubble_ = learn::addBubble(*this, builtAt(kWordBubbleBuild));
    wordPicture_ = learn::addPictureInside(*wordBubble_, content::wordPicture(1));
    itemCopy_ = learn::addSpinningCopy(*this, content::itemPicture(category, 1), builtAt(kItemCopyPlace));
    wordCopy_ = learn::addSpinningCopy(*this, content::wordPicture(1), builtAt(kWordCopyPlace));
}

void view1::showFirstItem() {
    if (!sequence_.isRandomOrder()) {
        displayNextObj();
        return;
    }
    // In random order the first Item comes without the cloud's pop-up sound.
    genRndmObj();
    if (eng::Sprite* cloud = backdrop_.thinkCloud()) learn::popUpThinkCloud(*cloud);
    showItemPictures();
}

// --- the Item's story ----------------------------------------------------------------------------

void view1::displayNextObj() {
    // Starts an Item, whose story then runs on timers: bubbleEntryEffect places and grows the
    // bubbles, bubbleMoveEffect writes the label and starts the wobble, and sndName speaks. For
    // letters the entry calls popUpThinkCloud once more.
    if (eng::Sprite* cloud = backdrop_.thinkCloud()) learn::popUpThinkCloud(*cloud);
    learn::playThinkPopUpSound(*this);
    // The draw must come before showItemPictures, which reads shownItem(); otherwise the pictures
    // would be those of the Item just left.
    if (sequence_.isRandomOrder()) genRndmObj();
    showItemPictures();
    scheduleOnce([this](float) { bubbleEntryEffect(); }, learn::kEntryTimer, 0.1f);
}

void view1::genRndmObj() { sequence_.drawRandomItem(); }

void view1::showItemPictures() {
    const int item = sequence_.shownItem();
    const std::string itemFile = content::itemPicture(sequence_.category(), item);
    const std::string wordFile = content::wordPicture(item);
    // A bubble's picture and its copy get the same file, because the copy stands in for the
    // picture during a pop.
    itemPicture_->setTexture(itemFile);
    wordPicture_->setTexture(wordFile);
    itemCopy_->setTexture(itemFile);
    wordCopy_->setTexture(wordFile);
    itemCopy_->setVisible(false);
    wordCopy_->setVisible(false);
}

void view1::bubbleEntryEffect() {
    // Motions are stopped before the sprites are placed, as a shuttle still running would carry
    // them off again. The wobble later takes the position set here as its starting point.
    itemBubble_->stopAllActions();
    itemBubble_->setPosition(placedAt(kItemBubblePlace));
    itemCopy_->stopAllActions();
    itemCopy_->setPosition(placedAt(kItemCopyPlace));
    const eng::Vec2 full = learn::itemBubbleScale();
    learn::grow(*itemBubble_, 0.9, full);
    if (sequence_.isLetters()) {
        if (eng::Sprite* cloud = backdrop_.thinkCloud()) learn::popUpThinkCloud(*cloud);
        wordBubble_->stopAllActions();
        wordCopy_->stopAllActions();
        wordBubble_->setPosition(placedAt(kWordBubblePlace));
        wordCopy_->setPosition(placedAt(kWordCopyPlace));
        learn::grow(*wordBubble_, 1.0, {designScaleMean(), designScaleMean()});
    }
    // 1.1 s lets the 0.9 s and 1.0 s grows finish; bubbleMoveEffect stops all actions on the
    // bubbles and would freeze one still growing at a partial size.
    scheduleOnce([this](float) { bubbleMoveEffect(); }, learn::kMoveTimer, 1.1f);
}

void view1::bubbleMoveEffect() {
    generateLabel();
    convertCase();
    // Clearing the bubbles first leaves the wobble as their one running action, which is the count
    // of 1 that the tap functions ask for.
    itemBubble_->stopAllActions();
    wordBubble_->stopAllActions();
    moveDirection_ = learn::drawMoveDirection();
    const eng::Vec2 offset = learn::wobbleOffset(moveDirection_);
    learn::wobble(*itemBubble_, offset);
    // The hidden copy moves by the same offset at the same pace, so a pop shows it where the
    // bubble was. The entry has already stopped its earlier motion.
    learn::wobble(*itemCopy_, offset);
    if (sequence_.isLetters()) {
        learn::wobble(*wordBubble_, offset);
        learn::wobble(*wordCopy_, offset);
    }
}

void view1::generateLabel() {
    labels_.write(sequence_);
    scheduleOnce([this](float) { sndName(); }, learn::kNameTimer, 0.1f);
}

void view1::convertCase() {
    if (eng::Label* name = labels_.name()) kit::convertCase(*name);
}

void view1::sndName() {
    // Also cuts a tap sound still playing, so the name is heard on its own.
    eng::audio().stopAllEffects();
    // With is_sndON false the effects have still been stopped; only the name is left out.
    if (!is_sndON) return;
    eng::audio().playEffect(content::narrationSound(sequence_.category(), sequence_.shownItem()), false, 1.0f, 0.0f,
                            1.0f);
}

void view1::changeBubbleEff() {
    // Each sprite sets out from wherever the wobble had brought it: 0.1 s pause, 8 s out and 8 s
    // back make a round of 16.1 s. The old motion is stopped first, so the action count stays at 1
    // and the wandering bubble can still be popped.
    const eng::Vec2 target = placedAt(kWanderTarget);
    for (eng::Sprite* sprite : {itemBubble_.get(), itemCopy_.get()}) {
        sprite->stopAllActions();
        learn::shuttle(*sprite, target, 8.0);
    }
}

// Grows the item bubble back and is scheduled under kWordTapTimer, while bubbleObjTap serves the
// word bubble under kItemTapTimer. A step cancels both keys.
void view1::bubbleAlphaTap() { learn::growBack(*itemBubble_, learn::itemBubbleScale(), *itemCopy_); }

void view1::bubbleObjTap() {
    const float mean = designScaleMean();
    learn::growBack(*wordBubble_, {mean, mean}, *wordCopy_);
}

// --- touches -------------------------------------------------------------------------------------

bool view1::onTouchBegan(eng::Vec2 p) {
    // Only the first thing under the finger is served; the touch is claimed in any case.
    if (backdrop_.tapBackButton(p)) return true;
    // The order settles overlaps: a point inside both bubbles pops the word bubble, and the item
    // bubble is tried only if the word bubble declines.
    if (tapStepButton(p)) return true;
    if (tapWordBubble(p)) return true;
    if (tapItemBubble(p)) return true;
    tapThinkCloud(p);
    return true;
}

bool view1::tapStepButton(eng::Vec2 p) {
    const int direction = buttons_.directionAt(p);
    if (direction == 0 || itemBubble_->getNumberOfRunningActions() != 1) return false;
    tapCount_ = 0;
    // A dimmed button at the end of the walk is served, and does nothing else.
    if (!sequence_.step(direction)) return true;
    backdrop_.blockInputFor(kStepInputWindow);
    // Asked after the step, so the ends are judged by the new position: with 10 Items, going
    // forward from 9 makes atLast() true and dims the next button.
    buttons_.showStep(direction, direction > 0 ? sequence_.atLast() : sequence_.atFirst());
    labels_.clear();
    if (eng::Sprite* cloud = backdrop_.thinkCloud()) learn::putAwayThinkCloud(*cloud);
    learn::cancelUnderWay(*this,
                          {learn::kEntryTimer, learn::kMoveTimer, learn::kNameTimer, learn::kWordTapTimer,
                           learn::kItemTapTimer, learn::kSwapTimer},
                          {itemBubble_.get(), wordBubble_.get(), itemCopy_.get(), wordCopy_.get()});
    // Set once the grows are stopped, so none of them can write a size over the 0. The bubbles
    // stay unseen while displayNextObj changes their pictures.
    itemBubble_->setScale(0);
    wordBubble_->setScale(0);
    scheduleOnce([this](float) { displayNextObj(); }, learn::kNextItemTimer, 0.2f);
    return true;
}

bool view1::tapWordBubble(eng::Vec2 p) {
    // In the named Categories the word bubble runs no action, so the count of 1 also keeps it from
    // being served there.
    if (!wordBubble_->getBoundingBox().contains(p) || wordBubble_->getNumberOfRunningActions() != 1) return false;
    backdrop_.blockInputFor(kPopInputWindow);
    eng::audio().playEffect(learn::kPopSound, false, 1.0f, 0.0f, 1.0f);
    playTapSound(content::letterWordSound(sequence_.itemPosition()));
    backdrop_.tapBurst(wordBubble_->getPosition());
    // The pop leaves the wobble running, so the bubble grows back already in motion and still in
    // step with its copy.
    learn::pop(*wordBubble_);
    learn::spinCopy(*wordCopy_);
    scheduleOnce([this](float) { bubbleObjTap(); }, learn::kItemTapTimer, static_cast<float>(learn::kGrowBackDelay));
    return true;
}

bool view1::tapItemBubble(eng::Vec2 p) {
    if (!itemBubble_->getBoundingBox().contains(p) || itemBubble_->getNumberOfRunningActions() != 1) return false;
    backdrop_.blockInputFor(kPopInputWindow);
    backdrop_.tapBurst(itemBubble_->getPosition());
    // Stops at 3: a further pop before the wander is started leaves the count there, and once it
    // is 4 the test keeps it unchanged.
    if (!sequence_.isLetters() && tapCount_ < kPopsBeforeWander) ++tapCount_;
    playTapSound(content::learnBubbleSound(sequence_.category(), sequence_.shownItem()));
    eng::audio().playEffect(learn::kPopSound, false, 1.0f, 0.0f, 1.0f);
    learn::pop(*itemBubble_);
    learn::spinCopy(*itemCopy_);
    scheduleOnce([this](float) { bubbleAlphaTap(); }, learn::kWordTapTimer, static_cast<float>(learn::kGrowBackDelay));
    return true;
}

bool view1::tapThinkCloud(eng::Vec2 p) {
    eng::Sprite* cloud = backdrop_.thinkCloud();
    if (cloud == nullptr || !cloud->getBoundingBox().contains(p) || kit::isBusy(*cloud)) return false;
    // The cloud's own mark: taps within the next 2 s are not served again.
    kit::markBusy(*cloud, kThinkCloudMark);
    // Shares its key with the name spoken at the entry, so a step that cancels kNameTimer also
    // drops a name asked for by a tap.
    scheduleOnce([this](float) { sndName(); }, learn::kNameTimer, 0.1f);
    return true;
}

void view1::playTapSound(const std::string& file) const {
    // An empty file name plays nothing, so callers pass on the content lookup's result without
    // testing it.
    if (is_sndON && !file.empty()) eng::audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void view1::onTouchEnded() {
    // The third pop's own touch end falls in its input window and is never seen; the wander
    // starts with the first touch end after it, and only once per Item.
    if (sequence_.isLetters() || tapCount_ != kPopsBeforeWander) return;
    scheduleOnce([this](float) { changeBubbleEff(); }, learn::kSwapTimer, 0.1f);
    // Marked when the wander is scheduled, not when it starts, so another touch end within the 0.1
    // s does not schedule it again.
    tapCount_ = kWanderStarted;
}
