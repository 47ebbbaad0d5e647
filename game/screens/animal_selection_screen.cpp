// The character selection's story: build, drifts, touches, leaving.
#include "screens/animal_selection_screen.h"

#include <string>

#include "content/catalogue.h"
#include "engine/actions.h"
#include "engine/engine.h"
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

namespace {

constexpr const char* kPrompt = "SELECT YOUR CHARACTER.mp3";
constexpr const char* kTapSound = "tap button.mp3";
constexpr double kAdLeaveDelay = 0.1;

// Three columns, three rows; the middle column sits 50 units higher. Design units, seconds.
struct AnimalHome {
    // Both values go through shell::designPoint() before use; Ideal_Effect() adds its offsets
    // first, so the drift distances are mapped together with the homes.
    float x, y;
    // Duration of one leg, not of the whole drift. A cycle has six legs, so slot 1 needs 6 × 2.0 =
    // 12 s and slot 2 only 6 × 1.0 = 6 s, which keeps neighbours out of step.
    double legSeconds;
};
// Indexed by slot - 1, row by row from the top, and the slot also picks the picture file. Slot 5,
// for example, reads entry 4, (380, 475), the middle of the grid.
constexpr AnimalHome kHomes[Animal_Selection_Screen::kAnimalCount] = {
    {157, 647, 2.0}, {380, 697, 1.0}, {605, 647, 1.5}, {157, 425, 1.3}, {380, 475, 1.1},
    {605, 425, 1.6}, {157, 208, 1.8}, {380, 258, 1.7}, {605, 208, 1.9},
};

// One drift cycle, relative to the home: the second leg passes through the home itself.
constexpr eng::Vec2 kDriftLegs[] = {{10, 10}, {0, 0}, {-10, -10}, {10, -20}, {15, 25}, {-15, 25}};

// The scale the animals have once init() is done and the one the tap bounce in pickAnimal()
// returns to, so both places must use this function.
eng::Vec2 animalRestScale() { return {designScaleX() * 1.1f, designScaleY() * 0.8f}; }

}   // namespace

eng::ScenePtr Animal_Selection_Screen::scene() { return shell::sceneWith<Animal_Selection_Screen>(); }

eng::Sprite* Animal_Selection_Screen::animal(int slot) const {
    // Slots count from 1 while the array counts from 0; callers that dereference the result must
    // stay within 1 to kAnimalCount.
    if (slot < 1 || slot > kAnimalCount) return nullptr;
    return animals_[static_cast<std::size_t>(slot - 1)].get();
}

// --- build ---------------------------------------------------------------------------------------

bool Animal_Selection_Screen::init() {
    if (!Layer::init()) return false;
    demoClass::VexPromotion_HideMoreButton();
    demoClass::VexPromotion_ShowHomeScreenPopup(false);
    addChild(BlackStrip::create(), kBlackStripZOrder);
    eng::audio().stopAllEffects();

    // The order matters from here on: Ideal_Effect() dereferences the animals that addAnimals()
    // creates, and the drift starts from the positions set there.
    addBackdrop();
    screens::addSparkle(*this, 10);
    addAnimals();
    Ideal_Effect();
    addTitle();
    const eng::Vec2 rest = animalRestScale();
    // Replaces the uniform scale given in addAnimals(). The bubbles are children, so they are
    // stretched along with their animals.
    for (const eng::SpritePtr& animal : animals_) animal->setScale(rest.x, rest.y);
    // Has to come after stopAllEffects() above, which would otherwise cut the prompt off.
    eng::audio().playEffect(kPrompt, false, 1.0f, 0.0f, 1.0f);

    kit::scheduleBackKey(*this, 3.0f, [this] { EnabledKeyBack(); });
    touchListener_ = kit::listenForTouches(
        *this, [this](const eng::Touch& t) { return onTouchBegan(t); }, lastTouch_);
    return true;
}

void Animal_Selection_Screen::addBackdrop() {
    backgrounds_ = screens::addForestBackdrop(*this, true);
    back_ = screens::addBackButton(*this, 965, 0);
}

void Animal_Selection_Screen::addAnimals() {
    for (int slot = 1; slot <= kAnimalCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot - 1);
        auto animal = eng::Sprite::create("animal_selection_ite_" + std::to_string(slot) + ".png");
        animal->setScale(designScaleMean());
        animal->setPosition(shell::designPoint(kHomes[i].x, kHomes[i].y));
        addChild(animal, 10);

        auto bubble = eng::Sprite::create("animal_sele_babble.png");
        const eng::Size size = animal->getContentSize();
        // A child's position is in its parent's own units, so half the content size centres the
        // bubble on the animal whatever the animal's scale is.
        bubble->setPosition(size.width / 2, size.height / 2);
        bubble->setScale(designScaleMean() * 0.84f);
        // The negative z-order puts the bubble behind its own animal.
        animal->addChild(bubble, -1);
        // The moves come last because both pointers are still used above; after them the locals
        // are empty.
        bubbles_[i] = std::move(bubble);
        animals_[i] = std::move(animal);
    }
}

void Animal_Selection_Screen::addTitle() {
    eng::TextStyle style;
    style.font = "Marker Felt";
    style.size = 55;
    style.color = {117, 100, 255};
    title_ = eng::create<eng::Label>(content::VexMultiLanguageString("SELECT YOUR CHARACTER!"), style);
    // Without a label the screen still runs, only untitled; title() then returns null.
    if (!title_) return;
    title_->setPosition(shell::designPoint(384, 900));
    title_->setScale(designScaleMean());
    addChild(title_, 0);
}

void Animal_Selection_Screen::Ideal_Effect() {
    for (std::size_t i = 0; i < animals_.size(); ++i) {
        std::vector<eng::ActionPtr> legs;
        // Targets are absolute, so no rounding error builds up over the repeats. Slot 1 goes from
        // (157, 647) to (167, 657), back through (157, 647), and ends the cycle at (142, 672),
        // from where the next cycle glides to (167, 657) without a jump.
        for (const eng::Vec2 leg : kDriftLegs)
            legs.push_back(
                act::moveTo(kHomes[i].legSeconds, shell::designPoint(kHomes[i].x + leg.x, kHomes[i].y + leg.y)));
        animals_[i]->runAction(act::repeatForever(act::sequence(std::move(legs))));
    }
}

// --- timers --------------------------------------------------------------------------------------

void Animal_Selection_Screen::EnabledKeyBack() {
    // Keeps a second call from installing a second listener, which would run the leaving code
    // twice for one key.
    if (keyListener_) return;
    keyListener_ = kit::addBackKey(*this, [this] {
        eng::audio().stopAllEffects();
        leaveForCategories();
    });
}

// --- touches -------------------------------------------------------------------------------------

bool Animal_Selection_Screen::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 p = convertToNodeSpace(touch.getLocation());
    lastTouch_ = p;
    for (int slot = 1; slot <= kAnimalCount; ++slot) {
        // The box is read at the moment of the touch, so the hit area follows the drift. The first
        // slot that contains the point wins and the back button is then not tested.
        if (animal(slot)->getBoundingBox().contains(p)) {
            pickAnimal(slot);
            return true;
        }
    }
    if (back_->getBoundingBox().contains(p)) kit::pressBackButton(*this, *back_, [this] { redirectScene(); });
    return true;
}

void Animal_Selection_Screen::pickAnimal(int slot) {
    // Switched off before anything else so that no second tap can pick another animal during the
    // 0.5 s before the screen changes.
    eng::director().setDispatchEnabled(false);
    // Level_Screen stores its tapped slot in the same global; from here on it holds the animal, 1
    // to 9.
    Which_Animation_Selected = slot;
    eng::audio().playEffect(kTapSound, false, 1.0f, 0.0f, 1.0f);
    eng::Sprite& picked = *animal(slot);
    kit::addTapBurst(*this, picked.getPosition());
    const eng::Vec2 rest = animalRestScale();
    // The bounce takes 0.2 + 0.2 = 0.4 s and so ends before the change of screen at 0.5 s. It
    // changes only the scale, so the drift can go on beside it.
    picked.runAction(act::easeBackOut(act::sequence(
        {act::scaleTo(0.2, designScaleX() * 1.2f, designScaleY() * 0.9f), act::scaleTo(0.2, rest.x, rest.y)})));
    scheduleOnce([this](float) { redirectTosubLevl(); }, "redirectTosubLevl", 0.5f);
}

// --- leaving -------------------------------------------------------------------------------------

void Animal_Selection_Screen::redirectTosubLevl() { kit::leaveTo(shell::Screen::ModeSelection); }

void Animal_Selection_Screen::redirectScene() { leaveForCategories(); }

// A second back key inside the 0.1 s would ask for a second ad: the first one is the only one.
void Animal_Selection_Screen::leaveForCategories() {
    if (leaving_) return;
    leaving_ = true;
    demoClass::ShowFullScreenAd();
    // The delay is an action of this layer, and the callback captures nothing, so it does not
    // depend on the layer's members.
    runAction(act::sequence(
        {act::delay(kAdLeaveDelay), act::call([] { kit::leaveTo(shell::Screen::Level, eng::Transition::none()); })}));
}
