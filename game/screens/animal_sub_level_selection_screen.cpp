// The mode selection's story: build, drift, timers, touches, leaving.
#include "screens/animal_sub_level_selection_screen.h"

#include <vector>

#include "characters/animation_common_class.h"
#include "characters/character_views.h"
#include "characters/track_sequence.h"
#include "content/catalogue.h"
#include "engine/actions.h"
#include "engine/engine.h"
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
#include "shell/screen_scene.h"

namespace act = eng::act;
using Screen = Animal_Sub_Level_Selection_Screen;

namespace {

constexpr int kTrack = characters::kTrack;
// The category number Level_Screen writes to which_Level for its "NUMBERS.mp3" picture; the two
// must stay equal or LearnScene() opens the wrong scene.
constexpr int kNumbersCategory = 3;
constexpr const char* kTapSound = "tap button.mp3";

// One mode's bubble: where it rests and between which two points it drifts (design units), its
// title and animal (in the bubble's own units), its voice and how long the tap waits to leave.
struct ModeBubble {
    eng::Vec2 home;
    // The drift swings between these two points. The home is only the starting place and is
    // visited again only where it equals one of them, as for Pop.
    eng::Vec2 driftA, driftB;
    // Time for one leg, so a full swing takes twice as long: 8 s for Learn, 10 s for Play, 6 s for
    // Pop.
    double driftSeconds;
    const char* title;
    eng::Vec2 titleAt;
    const char* skeleton;
    eng::Vec2 animalAt;
    // Multiplied by the scale of the bubble that holds the animal. The horse's 0.3 × 0.25 under a
    // bubble at 1.2 × 0.9 shows at 0.36 × 0.225 of the design scale.
    float animalScaleX, animalScaleY;
    const char* voice;
    // Longer for Pop, 2.0 s against 1.0 s; the voice starts with the tap and this is the time it
    // has before the scene changes.
    float leaveDelay;
};

// Indexed by Mode, so the rows must keep the order Learn, Play, Pop of the enum.
constexpr ModeBubble kBubbles[Screen::kModeCount] = {
    {{220, 730},
     {203, 728},
     {147, 668},
     4.0,
     "LET'S LEARN!",
     {136, 272},
     "owl",
     {120, 40},
     0.4f,
     0.4f,
     "LEARNING TIME .mp3",
     1.0f},
    {{580, 730},
     {541, 718},
     {485, 658},
     5.0,
     "LET'S PLAY!",
     {137, 271},
     "horse",
     {130, 40},
     0.3f,
     0.25f,
     "PLAYING TIME.mp3",
     1.0f},
    {{580, 355},
     {636, 415},
     {580, 355},
     3.0,
     "BUBBLE POP!",
     {136, 270},
     "Bee",
     {130, 50},
     0.45f,
     0.45f,
     "BUBBLE POPING TIME .mp3",
     2.0f},
};

// The animals' turn every 10 s, by r = random mod 3: each run replaces what plays.
using Run = std::vector<characters::TrackStep>;
// The first index is the random draw, the second the Mode. In every run only the last step carries
// the true flag. The inner vectors allocate memory, so the table is const and not constexpr like
// the others.
const Run kTurns[3][Screen::kModeCount] = {
    {{{"Idle_EB"}, {"Tap1"}, {"Idle", true}}, {{"Idle_EB"}, {"LookAround", true}}, {{"Idle_EB"}, {"Tap", true}}},
    {{{"Idle_EB"}, {"Idle", true}}, {{"Idle_EB"}, {"Idle", true}}, {{"Idle_EB"}, {"Tap"}, {"Idle", true}}},
    {{{"Idle_EB"}, {"Tap2"}, {"Idle", true}}, {{"Idle_EB"}, {"Neigh"}, {"Idle", true}}, {{"Idle_EB"}, {"Idle", true}}},
};

eng::Vec2 bubbleRestScale() { return {designScaleX() * 1.2f, designScaleY() * 0.9f}; }

}   // namespace

eng::ScenePtr Animal_Sub_Level_Selection_Screen::scene() {
    return shell::sceneWith<Animal_Sub_Level_Selection_Screen>();
}

// --- build ---------------------------------------------------------------------------------------

bool Animal_Sub_Level_Selection_Screen::init() {
    if (!Layer::init()) return false;
    VIEW_NO = 0;
    demoClass::VexPromotion_HideMoreButton();
    demoClass::VexPromotion_ShowHomeScreenPopup(false);
    eng::audio().stopAllEffects();
    addChild(BlackStrip::create(), kBlackStripZOrder);

    addBackdrop();
    addCharacters();
    back_ = screens::addBackButton(*this, 965, 0);
    // The bubbles must exist before bubble_moves() and addBubbleContents(), which dereference them
    // without a check.
    addBubbles();
    bubble_moves();
    screens::addSparkle(*this, 2);
    addBubbleContents();

    kit::scheduleBackKey(*this, 3.0f, [this] { EnabledKeyBack(); });
    // The animals loop "Idle" from the build until this timer first fires, 10 s later.
    schedule([this](float) { Random_Animation_Play(); }, "Random_Animation_Play", 10.0f);
    touchListener_ = kit::listenForTouches(
        *this, [this](const eng::Touch& t) { return onTouchBegan(t); }, lastTouch_);
    return true;
}

void Animal_Sub_Level_Selection_Screen::addBackdrop() { backgrounds_ = screens::addForestBackdrop(*this, false); }

// The chosen Character stands in the scene; its suns belong to the mode scenes and stay hidden.
void Animal_Sub_Level_Selection_Screen::addCharacters() {
    characters_ = Animation_Common_Class::create();
    // Assigned before the null check, so a failed create also clears whatever the outside pointer
    // held from an earlier visit.
    anim_subLevel = characters_;
    if (!characters_) return;
    addChild(characters_);
    // Either sun may be null, hence the check inside the loop.
    for (skel::SkeletonNode* sun : {characters_->sun(), characters_->secondSun()})
        if (sun != nullptr) sun->setVisible(false);
    characters_->cancelSunGestures();
}

void Animal_Sub_Level_Selection_Screen::addBubbles() {
    const eng::Vec2 rest = bubbleRestScale();
    for (int mode = 0; mode < kModeCount; ++mode) {
        auto bubble = eng::Sprite::create("animal_sele_babble.png");
        bubble->setScale(designScaleMean());
        addChild(bubble, 0);
        // This is the scale that counts: it replaces the uniform one set before the bubble was
        // added.
        bubble->setScale(rest.x, rest.y);
        bubble->setPosition(shell::designPoint(kBubbles[mode].home.x, kBubbles[mode].home.y));
        bubbles_[static_cast<std::size_t>(mode)] = std::move(bubble);
    }
}

void Animal_Sub_Level_Selection_Screen::bubble_moves() {
    for (int mode = 0; mode < kModeCount; ++mode) {
        const ModeBubble& data = kBubbles[mode];
        // The first leg starts at the home, so it differs from the later ones. Learn goes (220,
        // 730) to (203, 728) in 4 s, then on to (147, 668), and from then on swings between the
        // last two points.
        bubbles_[static_cast<std::size_t>(mode)]->runAction(act::repeatForever(
            act::sequence({act::moveTo(data.driftSeconds, shell::designPoint(data.driftA.x, data.driftA.y)),
                           act::moveTo(data.driftSeconds, shell::designPoint(data.driftB.x, data.driftB.y))})));
    }
}

// Inside a bubble, positions are the bubble's own units: neither scaled nor design-mapped.
void Animal_Sub_Level_Selection_Screen::addBubbleContents() {
    eng::TextStyle style;
    style.font = "Marker Felt";
    style.size = 35;
    for (int mode = 0; mode < kModeCount; ++mode) {
        const ModeBubble& data = kBubbles[mode];
        const auto i = static_cast<std::size_t>(mode);
        // A skeleton that cannot be created leaves its entry in animals_ null; the bubble stays
        // usable and Random_Animation_Play() skips it.
        if (auto animal = screens::createSkeleton(data.skeleton)) {
            animal->setSkin("Idle");
            animal->setAnimation(kTrack, "Idle", true);
            animal->setPosition(data.animalAt);
            animal->setScale(data.animalScaleX, data.animalScaleY);
            // As a child of the bubble the animal takes part in its drift and in the tap bounce
            // without actions of its own.
            bubbles_[i]->addChild(animal, 10);
            animals_[i] = std::move(animal);
        }
    }
    for (int mode = 0; mode < kModeCount; ++mode) {
        const ModeBubble& data = kBubbles[mode];
        const auto i = static_cast<std::size_t>(mode);
        titles_[i] = eng::create<eng::Label>(content::VexMultiLanguageString(data.title), style);
        // Goes on to the next mode, so one title that could not be made does not cost the others
        // theirs.
        if (!titles_[i]) continue;
        titles_[i]->setPosition(data.titleAt);
        bubbles_[i]->addChild(titles_[i]);
    }
}

// --- timers --------------------------------------------------------------------------------------

void Animal_Sub_Level_Selection_Screen::Random_Animation_Play() {
    // Drawn once for the three animals, so they change together along one row of kTurns. The
    // remainder is 0, 1 or 2, which is exactly the range of the first index.
    const std::uint32_t r = eng::random32() % 3;
    for (int mode = 0; mode < kModeCount; ++mode) {
        skel::SkeletonNode* animal = animals_[static_cast<std::size_t>(mode)].get();
        if (animal == nullptr) continue;
        // Empties the tracks before the new run, so nothing left from the previous turn, including
        // its looping last step, is mixed into it.
        animal->clearTracks();
        characters::playRun(animal, kTurns[r][mode]);
    }
}

void Animal_Sub_Level_Selection_Screen::EnabledKeyBack() {
    // The listener is kept once installed, so calling this again adds nothing.
    if (keyListener_) return;
    keyListener_ = kit::addBackKey(*this, [this] {
        // Only the key cuts running voices here; redirectScene(), the button's way out, goes
        // straight to leaveForCharacters().
        eng::audio().stopAllEffects();
        leaveForCharacters();
    });
}

// --- touches -------------------------------------------------------------------------------------

bool Animal_Sub_Level_Selection_Screen::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 p = convertToNodeSpace(touch.getLocation());
    lastTouch_ = p;
    if (back_->getBoundingBox().contains(p)) kit::pressBackButton(*this, *back_, [this] { redirectScene(); });
    for (int mode = 0; mode < kModeCount; ++mode) {
        // Tested against the box where the bubble has drifted to. Modes are tried in enum order
        // and the break keeps the first hit, so a point shared by two bubbles starts one mode
        // only.
        if (bubbles_[static_cast<std::size_t>(mode)]->getBoundingBox().contains(p)) {
            pickMode(static_cast<Mode>(mode));
            break;
        }
    }
    return true;
}

void Animal_Sub_Level_Selection_Screen::pickMode(Mode mode) {
    const ModeBubble& data = kBubbles[mode];
    eng::Sprite& picked = *bubbles_[mode];
    // Keeps further taps from picking a second mode during the leave delay, which runs on a timer
    // and not on touches.
    eng::director().setDispatchEnabled(false);
    eng::audio().playEffect(kTapSound, false, 1.0f, 0.0f, 1.0f);
    eng::audio().playEffect(data.voice, false, 1.0f, 0.0f, 1.0f);
    kit::addTapBurst(*this, picked.getPosition());
    const float mean = designScaleMean();
    // Swells to 1.15 of the mean scale and settles again within 0.4 s, well inside even the
    // shortest delay of 1.0 s.
    picked.runAction(act::easeBackOut(act::sequence({act::scaleTo(0.2, mean * 1.15f), act::scaleTo(0.2, mean)})));
    // Each timer is keyed by the name of the method it calls. Pop falls under default, so a new
    // Mode needs its own case or it would open the Pop scene.
    switch (mode) {
        case Learn: scheduleOnce([this](float) { LearnScene(); }, "LearnScene", data.leaveDelay); break;
        case Play: scheduleOnce([this](float) { PlayScene(); }, "PlayScene", data.leaveDelay); break;
        default: scheduleOnce([this](float) { PopScene(); }, "PopScene", data.leaveDelay); break;
    }
}

// --- leaving -------------------------------------------------------------------------------------

void Animal_Sub_Level_Selection_Screen::LearnScene() {
    // which_Level was set by Level_Screen when its picture was tapped: 3 leads to the Count scene,
    // any other category, such as 4 for the colours, to Learn.
    kit::leaveTo(which_Level == kNumbersCategory ? shell::Screen::Count : shell::Screen::Learn);
}

void Animal_Sub_Level_Selection_Screen::PlayScene() { kit::leaveTo(shell::Screen::Play); }

void Animal_Sub_Level_Selection_Screen::PopScene() { kit::leaveTo(shell::Screen::Pop); }

void Animal_Sub_Level_Selection_Screen::redirectScene() { leaveForCharacters(); }

// Shared end of the back button's and the back key's way out. No ad is asked for here, so there is
// no delay before the change of screen.
void Animal_Sub_Level_Selection_Screen::leaveForCharacters() { kit::leaveTo(shell::Screen::AnimalSelection); }
