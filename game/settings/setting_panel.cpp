#include "settings/setting_panel.h"

#include "engine/actions.h"
#include "engine/engine.h"
#include "kit/buttons.h"
#include "kit/leave.h"
#include "shell/demo_class.h"
#include "shell/metrics.h"
#include "shell/navigation.h"

namespace act = eng::act;

// Being weak, these do not keep a panel alive: lock one and test the result before each use.
std::weak_ptr<SettingPanel> stng_view1;
std::weak_ptr<SettingPanel> stng_viewcount1;
std::weak_ptr<SettingPanel> stng_view2;
std::weak_ptr<SettingPanel> stng_view3;

namespace {

constexpr const char* kMenuPicture = "Setting_menu.png";
constexpr const char* kClickSound = "Other button.mp3";
constexpr float kButtonDrop = 10;   // window units the button sits below its design point

}   // namespace

std::shared_ptr<SettingPanel> SettingPanel::create() { return eng::create<SettingPanel>(); }

// --- build ---------------------------------------------------------------------------------------

bool SettingPanel::init() {
    if (!Layer::init()) return false;

    menuButton_ =
        eng::MenuItem::create(kMenuPicture, kMenuPicture, [this](eng::MenuItem* item) { ActionOnSettingPanel(item); });
    menuButton_->setTag(kMenuButtonTag);
    menuButton_->setPosition(shell::designPoint(199, 711));
    menu_ = eng::Menu::create({menuButton_});
    menu_->setPosition(0, 0);
    addChild(menu_);

    menuButton_->setPositionY(menuButton_->getPosition().y - kButtonDrop);
    const eng::Vec2 rest = kit::wideButtonScale();
    menuButton_->setScale(rest.x, rest.y);

    // Each mode scene brings its own pictures; what the scene before it left behind and nothing
    // shows any more is dropped here. Textures that sprites still show stay alive with them.
    eng::Engine::get().textures().removeUnused();

    touchListener_ = std::make_shared<eng::TouchListener>();
    touchListener_->swallow = false;
    touchListener_->onBegan = [this](const eng::Touch& t) {
        rememberTouch(t);
        return true;
    };
    touchListener_->onMoved = [this](const eng::Touch& t) { rememberTouch(t); };
    touchListener_->onEnded = [this](const eng::Touch& t) { rememberTouch(t); };
    addTouchListener(touchListener_);

    // A disabled button no longer takes touches; while the panel leaves, a tap on it is taken
    // here, so that it reaches nothing beneath (the think cloud would speak and cut the click).
    guardListener_ = std::make_shared<eng::TouchListener>();
    guardListener_->swallow = true;
    guardListener_->onBegan = [this](const eng::Touch& t) {
        return !menuButton_->isEnabled() &&
               menuButton_->getBoundingBox().contains(menu_->convertToNodeSpace(t.getLocation()));
    };
    addTouchListener(guardListener_);
    eng::director().setDispatchEnabled(true);
    return true;
}

void SettingPanel::rememberTouch(const eng::Touch& touch) { lastTouch_ = convertToNodeSpace(touch.getLocation()); }

// --- the tap -------------------------------------------------------------------------------------

void SettingPanel::ActionOnSettingPanel(eng::MenuItem* item) {
    if (item == nullptr || item->getTag() != kMenuButtonTag) return;
    if (!kit::takeExit(*this)) return;   // the back button or the back key was first
    Jelly_Effect(item);
    DisabledPanel();
    // Whatever speaks now (an Item's name, a character's sound) is cut for the click.
    eng::AudioEngine& audio = eng::audio();
    audio.stopAllEffects();
    audio.playEffect(kClickSound, false, 1.0f, 0.0f, 1.0f);
    scheduleOnce([this](float) { Navigation(); }, "Navigation", 0.5f);
}

void SettingPanel::Jelly_Effect(eng::MenuItem* item) {
    if (item == nullptr) return;
    const float sx = designScaleX();
    const float sy = designScaleY();
    const eng::Vec2 rest = kit::wideButtonScale();
    // The targets are absolute scales, so the item ends exactly at rest whatever scale it started
    // from. Three steps of 0.1 s take 0.3 s, which is over before Navigation runs at 0.5 s.
    item->runAction(act::sequence({act::scaleTo(0.1, 1.1f * sx, 0.9f * sy), act::scaleTo(0.1, 0.9f * sx, 1.1f * sy),
                                   act::scaleTo(0.1, rest.x, rest.y)}));
}

void SettingPanel::DisabledPanel() {
    // Children that are not menu items fail the cast and are skipped.
    for (const eng::NodePtr& child : menu_->getChildren())
        if (auto* item = dynamic_cast<eng::MenuItem*>(child.get())) item->setEnabled(false);
}

// --- leaving -------------------------------------------------------------------------------------

void SettingPanel::Navigation() {
    unscheduleAllCallbacks();
    // Cuts the click too, if it is still sounding after half a second.
    eng::audio().stopAllEffects();
    demoClass::ShowFullScreenAd();
    // Captures nothing, so the delayed call does not depend on the panel's members.
    auto toCategories = [] { kit::leaveTo(shell::Screen::Level, eng::Transition::none()); };
    runAction(act::sequence({act::delay(0.1), act::call(toCategories)}));
}
