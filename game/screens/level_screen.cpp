// The category screen's story: build, timers, touches, leaving.
#include "screens/level_screen.h"

#include <cstdio>
#include <string>
#include <vector>

#include "characters/track_sequence.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "kit/back_key.h"
#include "kit/screen_touches.h"
#include "kit/buttons.h"
#include "kit/leave.h"
#include "kit/tap_burst.h"
#include "screens/selection_pieces.h"
#include "shell/black_strip.h"
#include "shell/demo_class.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "shell/more_app_button.h"
#include "shell/screen_scene.h"

namespace act = eng::act;

namespace {

constexpr int kTrack = characters::kTrack;
constexpr const char* kMusic = "LEVEL SCREEN.mp3";
constexpr const char* kPrompt = "PICK THE CHATAGORY YOU WANT TO PLAY.mp3";
constexpr const char* kTapSound = "tap button.mp3";

// One category picture: where it sits and bounces (design units, seconds), the Category it
// stands for and the voice that names it.
struct CategorySlot {
    float x, y;
    // Length of one hop. The values differ between neighbours so that the pictures do not bounce
    // in step.
    double jumpSeconds;
    float jumpHeight;
    // What which_Level receives, and not the same as the slot: the slot only says where the
    // picture sits and which file it shows.
    int category;
    const char* nameVoice;
};

// Indexed by slot - 1. The categories are the numbers 1 to 10, each used once but in another
// order: slot 1 stands for category 3, slot 4 for 4 and slot 5 for 8. Moving a row therefore also
// changes the picture file that goes with it.
constexpr CategorySlot kSlots[Level_Screen::kSlotCount] = {
    {200, 780, 3, 30, 3, "NUMBERS.mp3"},
    {365, 880, 5, 40, 1, "UPPER CASE ALPHABETS .mp3"},
    {560, 875, 6, 30, 2, "LOWER CASE ALPHABETS.mp3"},
    {140, 600, 4, 20, 4, "COLORS .mp3"},
    {365, 680, 6, 35, 8, "ANIMALS.mp3"},
    {610, 670, 5, 40, 7, "FARM ANIMALS.mp3"},
    {320, 300, 5, 35, 9, "FRUITS.mp3"},
    {650, 508, 4, 37, 5, "SHAPES.mp3"},
    {130, 400, 3, 40, 10, "VEGETABLES.mp3"},
    {510, 370, 7, 40, 6, "TOYS.mp3"},
};

// Does no range check; a slot outside 1 to kSlotCount reads beyond the table, so callers loop over
// valid slots or test first.
const CategorySlot& slotData(int slot) { return kSlots[static_cast<std::size_t>(slot - 1)]; }

// The landscape, back to front: picture and z-order, each at the window centre at design scale.
struct Backdrop {
    const char* picture;
    // The last layer shares z-order 10 with the category pictures, while the clouds at 0 stay
    // behind the whole landscape.
    int z;
};
constexpr Backdrop kBackdrops[] = {
    {"backgroundImg_back_1_1.png", 1},
    {"backgroundImg_back_1_v2.png", 2},
    {"backgroundImg_front_1_1.png", 3},
    {"backgroundImg_front_1_2.png", 10},
};

constexpr eng::Vec2 kCloudReturn[2] = {{1200, 963}, {1000, 662}};

using characters::RunStart;
using characters::TrackStep;

// The animals' random turn every 11 s, by r = random mod 6, the same for the turtle and the snail.
struct AnimalTurn {
    // Whether the steps wait behind the animation now playing or take its place at once.
    RunStart start;
    std::vector<TrackStep> steps;
};
// Draws 3 and 5 hold the same run, so "Tap1" comes up in two of six turns. Draw 0 is the only one
// that queues; it adds a single "Idle_EB" and does not interrupt what plays.
const AnimalTurn kAnimalTurns[6] = {
    {RunStart::Queue, {{"Idle_EB"}}},
    {RunStart::Replace, {{"Idle_EB"}, {"Idle", true}}},
    {RunStart::Replace, {{"Idle"}, {"Idle_EB", true}}},
    {RunStart::Replace, {{"Tap1"}, {"Idle", true}}},
    {RunStart::Replace, {{"Tap2"}, {"Idle", true}}},
    {RunStart::Replace, {{"Tap1"}, {"Idle", true}}},
};
constexpr TrackStep kSunEntrance[] = {{"start_game_character"}, {"idle_EB"}, {"idle", true}};
constexpr TrackStep kSunTurn[] = {{"idle_EB"}, {"idle_EB"}, {"idle_EB"}, {"idle", true}};

eng::Vec2 scaled(float kx, float ky) { return {designScaleX() * kx, designScaleY() * ky}; }

// The category pictures rest wider than tall: 1.2 × 0.9 of the design scale.
eng::Vec2 categoryRestScale() { return scaled(1.2f, 0.9f); }

}   // namespace

eng::ScenePtr Level_Screen::scene() { return shell::sceneWith<Level_Screen>(); }

eng::Sprite* Level_Screen::categorySprite(int slot) const {
    if (slot < 1 || slot > kSlotCount) return nullptr;
    return categories_[static_cast<std::size_t>(slot - 1)].get();
}

// --- build ---------------------------------------------------------------------------------------

bool Level_Screen::init() {
    if (!Layer::init()) return false;
    // The host's button is only asked for after a second; the in-scene button from
    // addMoreAppButton() is a separate node and is there from the build.
    scheduleOnce([this](float) { MoreApp_Button_Show(); }, "MoreApp_Button_Show", 1.0f);
    demoClass::VexPromotion_ShowHomeScreenPopup(false);
    isMainScreen = false;

    // Must precede both the music and the prompt below, so that only sounds of the previous screen
    // are stopped.
    eng::audio().stopAllEffects();
    addChild(BlackStrip::create(), kBlackStripZOrder);
    startMusic();

    addScenery();
    screens::addSparkle(*this, 10);
    addCategories();

    eng::audio().playEffect(kPrompt, false, 1.0f, 0.0f, 1.0f);
    addTurtle();
    addSnail();
    addSun();
    const eng::Vec2 rest = categoryRestScale();
    // Final scale of the pictures, replacing the uniform one from addCategories(); pickCategory()
    // bounces back to the same value.
    for (const eng::SpritePtr& category : categories_) category->setScale(rest.x, rest.y);

    schedule([this](float) { Turtal_Animaton_Play(); }, "Turtal_Animaton_Play", 11.0f);
    kit::scheduleBackKey(*this, 3.0f, [this] { EnabledKeyBack(); });
    touchListener_ = kit::listenForTouches(
        *this, [this](const eng::Touch& t) { return onTouchBegan(t); }, lastTouch_);
    // The listener must already exist here, and again where it is disabled below. The end of a
    // touch does nothing but record and log its position; choices are made in onTouchBegan().
    touchListener_->onEnded = [this](const eng::Touch& t) {
        lastTouch_ = convertToNodeSpace(t.getLocation());
        char line[96];
        // snprintf never writes more than the 96 bytes, so an extremely large coordinate would
        // shorten the line and not overrun it.
        std::snprintf(line, sizeof line, "Vec2(POSX*%f,POSY*%f)", static_cast<double>(lastTouch_.x),
                      static_cast<double>(lastTouch_.y));
        eng::logLine("main", line);
    };
    // Needs the pictures from addCategories(), since it dereferences each of them.
    Ideal_Level();

    addMoreAppButton();
    // Taps are ignored until EnableTouch() runs 2.0 s later. The back key has its own listener,
    // installed at 3.0 s.
    touchListener_->enabled = false;
    scheduleOnce([this](float) { EnableTouch(); }, "EnableTouch", 2.0f);
    return true;
}

// Music off leaves whatever plays (or is silent) exactly as it is, its volume included.
void Level_Screen::startMusic() {
    // Returns before the stop call, so a track started elsewhere plays on untouched when the
    // setting is off.
    if (!isBackground_SoundOn) return;
    eng::AudioEngine& audio = eng::audio();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic(kMusic, true);
    audio.setBackgroundMusicVolume(0.5f);
}

void Level_Screen::addScenery() {
    const eng::Size win = eng::director().getWinSize();
    auto centred = [&](const char* picture, int z) {
        auto sprite = eng::Sprite::create(picture);
        sprite->setPosition(win.width / 2, win.height / 2);
        shell::setDesignScale(*sprite);
        addChild(sprite, z);
        return sprite;
    };
    // The size of backgrounds_ drives the index, so kBackdrops needs at least as many rows, kept
    // in drawing order.
    for (std::size_t i = 0; i < backgrounds_.size(); ++i)
        backgrounds_[i] = centred(kBackdrops[i].picture, kBackdrops[i].z);
    drifts_ = kit::drawCloudDrifts();
    // Copied into an array so that each cloud finds its drift and its entry in kCloudReturn under
    // the same index.
    const kit::CloudDrift drifts[2] = {drifts_.first, drifts_.second};
    for (std::size_t i = 0; i < clouds_.size(); ++i) {
        // Every cloud starts at the window centre, where centred() puts it; its action moves it
        // from there.
        clouds_[i] = centred("Background_Cloud.png", 0);
        clouds_[i]->runAction(kit::cloudDrift(drifts[i], kCloudReturn[i]));
    }
}

void Level_Screen::addCategories() {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const CategorySlot& data = slotData(slot);
        auto sprite = eng::Sprite::create("level_selection_item_" + std::to_string(slot) + ".png");
        // Provisional: init() sets the resting scale after the characters have been added.
        sprite->setScale(designScaleMean());
        sprite->setPosition(shell::designPoint(data.x, data.y));
        addChild(sprite, 10);
        categories_[static_cast<std::size_t>(slot - 1)] = std::move(sprite);
    }
    back_ = screens::addBackButton(*this, 900, 11);
}

skel::SkeletonNodePtr Level_Screen::addSkeleton(const char* name, eng::Vec2 designPos, int z) {
    auto node = screens::createSkeleton(name);
    // The caller's member stays null in this case, and addTurtle(), addSnail() and addSun() then
    // return without starting actions.
    if (!node) return nullptr;
    node->setPosition(shell::designPoint(designPos.x, designPos.y));
    // Invisible at first. Every caller has to run a scale action afterwards, or its figure never
    // appears.
    node->setScale(0);
    addChild(node, z);
    return node;
}

// The turtle walks in while it grows, turns round at 6 s and sets off on a minute's slow walk at 18 s.
void Level_Screen::addTurtle() {
    turtle_ = addSkeleton("Turtle_400", {180, 160}, 5);
    if (!turtle_) return;
    turtle_->setSkin("Walk");
    turtle_->setAnimation(kTrack, "Tap2", true);
    const eng::Vec2 grown = scaled(0.5f, 0.5f);
    // Walks 450 design units to the right in 3.5 s while growing from nothing to half the design
    // scale.
    turtle_->runAction(
        act::spawn({act::moveTo(3.5, shell::designPoint(630, 100)), act::scaleTo(3.5, grown.x, grown.y)}));
    // The three actions start together and each waits by its own delay. From 6 s to 10 s the
    // horizontal scale runs from +0.5 through 0 to -0.5, which mirrors the figure; the growth has
    // ended at 3.5 s, so the two do not compete for the scale.
    turtle_->runAction(act::sequence({act::delay(6.0), act::scaleTo(4.0, -grown.x, grown.y)}));
    // Covers only 50 design units, from 630 to 680, between 18 s and 78 s, long after the walk in
    // has ended.
    turtle_->runAction(act::sequence({act::delay(18.0), act::moveTo(60.0, shell::designPoint(680, 100))}));
}

void Level_Screen::addSnail() {
    snail_ = addSkeleton("snail", {0, 160}, 5);
    if (!snail_) return;
    snail_->setSkin("Idle");
    snail_->setAnimation(kTrack, "Idle", true);
    // The negative horizontal factor mirrors the snail. It grows from 0 straight to -0.4, so it
    // faces the same way from the first moment and needs no turn.
    const eng::Vec2 grown = scaled(-0.4f, 0.4f);
    snail_->runAction(
        act::spawn({act::moveTo(3.5, shell::designPoint(200, 100)), act::scaleTo(3.5, grown.x, grown.y)}));
}

void Level_Screen::addSun() {
    sun_ = addSkeleton("sun", {204, 426}, 5);
    if (!sun_) return;
    // The entrance run starts together with the growth below, which is over after 1 s while the
    // run goes on through its steps.
    characters::playRun(sun_.get(), kSunEntrance);
    const eng::Vec2 grown = scaled(0.5f, 0.5f);
    sun_->runAction(act::scaleTo(1.0, grown.x, grown.y));
}

void Level_Screen::addMoreAppButton() {
    moreApps_ = MoreAppBTNCommon::create();
    addChild(moreApps_, kMoreAppLayerZOrder);
    moreApps_->button()->setPosition(1060, 565);
}

// --- timers --------------------------------------------------------------------------------------

void Level_Screen::MoreApp_Button_Show() { demoClass::VexPromotion_ShowMoreButton(); }

void Level_Screen::EnableTouch() { touchListener_->enabled = true; }

void Level_Screen::EnabledKeyBack() {
    // Creates the listener on the first call only. The key leads to leaveOnBackKey(), not to
    // redirectScene(), which belongs to the button.
    if (!keyListener_) keyListener_ = kit::addBackKey(*this, [this] { leaveOnBackKey(); });
}

void Level_Screen::Ideal_Level() {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const CategorySlot& data = slotData(slot);
        // A jump with zero displacement lands where it began, so repeating it never carries the
        // picture away from its place. Slot 1 rises by 30 and is back at its position every 3 s.
        categorySprite(slot)->runAction(act::repeatForever(act::jumpBy(data.jumpSeconds, {0, 0}, data.jumpHeight, 1)));
    }
}

void Level_Screen::Turtal_Animaton_Play() {
    // The sun gets the same run at every turn; the random draw concerns only the turtle and the
    // snail.
    characters::playRun(sun_.get(), kSunTurn);
    // One draw serves both animals, and the reference keeps the table's steps from being copied.
    // The remainder 0 to 5 matches the six rows.
    const AnimalTurn& turn = kAnimalTurns[eng::random32() % 6];
    for (skel::SkeletonNode* animal : {turtle_.get(), snail_.get()})
        characters::playRun(animal, turn.steps, turn.start);
}

void Level_Screen::sndOnTap() {
    // slotData() would read outside its table for a slot that was never picked, so the range is
    // tested here first.
    if (selectedSlot_ < 1 || selectedSlot_ > kSlotCount) return;
    eng::audio().playEffect(slotData(selectedSlot_).nameVoice, false, 1.0f, 0.0f, 1.0f);
}

// --- touches -------------------------------------------------------------------------------------

bool Level_Screen::onTouchBegan(const eng::Touch& touch) {
    // Brought into the layer's space, the space in which the positions and boxes of its direct
    // children are given.
    const eng::Vec2 p = convertToNodeSpace(touch.getLocation());
    lastTouch_ = p;
    if (back_->getBoundingBox().contains(p)) kit::pressBackButton(*this, *back_, [this] { redirectScene(); });
    // Every picture under the point answers; where two overlap the later slot is the one kept.
    for (int slot = 1; slot <= kSlotCount; ++slot)
        if (categorySprite(slot)->getBoundingBox().contains(p)) pickCategory(slot);
    return true;
}

void Level_Screen::pickCategory(int slot) {
    eng::Sprite& sprite = *categorySprite(slot);
    const float mean = designScaleMean();
    const eng::Vec2 rest = categoryRestScale();
    // Peaks after 0.2 s and is back at the resting scale after 0.4 s. Only the scale is touched,
    // so the endless hop from Ideal_Level() carries on.
    sprite.runAction(act::easeBackOut(
        act::sequence({act::scaleTo(0.2, mean * 1.5f, designScaleY() * 1.2f), act::scaleTo(0.2, rest.x, rest.y)})));
    eng::audio().playEffect(kTapSound, false, 1.0f, 0.0f, 1.0f);
    // Stops later touches only. The loop in onTouchBegan() that led here still finishes its
    // remaining slots.
    eng::director().setDispatchEnabled(false);
    Which_Animation_Selected = slot;
    // Must be set before sndOnTap() below, which takes the voice from it, and is read again by
    // Sub_Level_Redirect().
    selectedSlot_ = slot;
    kit::addTapBurst(*this, sprite.getPosition());
    sndOnTap();
    // The 2.0 s leave time for the voice that names the category before the screen changes.
    scheduleOnce([this](float) { Sub_Level_Redirect(); }, "Sub_Level_Redirect", 2.0f);
}

// --- leaving -------------------------------------------------------------------------------------

void Level_Screen::Sub_Level_Redirect() {
    // Translates the slot into its category only now, at the moment of leaving: a tap on slot 1
    // stores 3, on slot 10 stores 6. With no valid slot the earlier value is kept.
    if (selectedSlot_ >= 1 && selectedSlot_ <= kSlotCount) which_Level = slotData(selectedSlot_).category;
    kit::leaveTo(shell::Screen::AnimalSelection);
}

void Level_Screen::redirectScene() { kit::leaveTo(shell::Screen::Main); }

void Level_Screen::leaveOnBackKey() {
    // Ends the prompt or a category's name, which could otherwise still be sounding when the main
    // screen opens.
    eng::audio().stopAllEffects();
    kit::leaveTo(shell::Screen::Main);
}
