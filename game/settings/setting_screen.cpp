// The settings screen's story: build, taps, leaving.
#include "settings/setting_screen.h"

#include <cstddef>
#include <optional>
#include <string>

#include "content/catalogue.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "kit/back_key.h"
#include "kit/screen_touches.h"
#include "kit/buttons.h"
#include "kit/leave.h"
#include "shell/black_strip.h"
#include "shell/demo_class.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "shell/screen_scene.h"
#include "shell/stored_settings.h"

namespace act = eng::act;

namespace {

constexpr const char* kFont = "BubbleGum";
constexpr const char* kButtonSound = "Other button.mp3";
constexpr int kDefaultLanguage = 13;        // the only language with a Letter Case choice
constexpr float kCaptionRise = 100;         // design units from a toggle to its caption
constexpr float kBackPressFactor = 1.15f;   // the back button's press swells it this much

// One toggle: where it stands, its caption, its pictures, the switch it flips and what else the
// flip does (a stored switch is written to the store; the music switch sets the music volume).
struct ToggleRow {
    const char* caption;
    float x, y;
    const char* onPicture;
    const char* offPicture;
    bool* isOn;
    std::optional<shell::StoredSetting> stored;
    bool drivesMusicVolume;
};

// In Setting_Screen::ToggleId order.
const std::array<ToggleRow, 3>& toggleRows() {
    using shell::StoredSetting;
    static const std::array<ToggleRow, 3> rows = {{
        {"Hints", 380, 708, "Setting_screen_Hinton.png", "Setting_screen_hintoff.png", &is_Hint_On,
         StoredSetting::HintOn, false},
        {"Music", 620, 735, "Setting_screen_Musicon.png", "Setting_screen_Musicoff.png", &isBackground_SoundOn,
         std::nullopt, true},
        {"Sound", 145, 730, "Setting_screen_SoundOn.png", "Setting_screen_SOundofff.png", &is_sndON,
         StoredSetting::SoundOn, false},
    }};
    return rows;
}

const ToggleRow& rowOf(Setting_Screen::ToggleId id) { return toggleRows()[static_cast<std::size_t>(id)]; }

// A tap tests the toggles in this order.
constexpr std::array<Setting_Screen::ToggleId, 3> kTapOrder = {
    Setting_Screen::ToggleId::Sound, Setting_Screen::ToggleId::Music, Setting_Screen::ToggleId::Hints};

const char* orderName(bool alphabetical) { return alphabetical ? "Alphabetical" : "Random"; }

bool isLetterCase(int value) { return value >= content::kCapitalized && value <= content::kLowercase; }

// The name of a letter case; empty for a value that is none.
const char* caseName(int letterCase) {
    static constexpr std::array<const char*, 3> kNames = {"Capitalized", "Uppercase", "Lowercase"};
    return isLetterCase(letterCase) ? kNames[static_cast<std::size_t>(letterCase - content::kCapitalized)] : "";
}

enum class LabelScale { Mean, Design };

eng::LabelPtr makeLabel(const std::string& text, float size, eng::Vec2 at, LabelScale scale) {
    eng::TextStyle style;
    style.font = kFont;
    style.size = size;
    style.color = eng::kBlack;
    auto label = eng::create<eng::Label>(text, style);
    if (!label) return nullptr;
    label->setPosition(at);
    if (scale == LabelScale::Mean) {
        label->setScale(designScaleMean());
    } else {
        shell::setDesignScale(*label);
    }
    return label;
}

eng::SpritePtr makeDesignSprite(const char* file, eng::Vec2 at) {
    auto sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    shell::setDesignScale(*sprite);
    return sprite;
}

bool holds(const eng::NodePtr& node, eng::Vec2 p) { return node && node->getBoundingBox().contains(p); }

// The stored settings are written as flush, set, flush, so nothing written earlier waits behind.
void storeNow(shell::StoredSetting setting) {
    eng::store().flush();
    shell::writeStoredSetting(setting);
    eng::store().flush();
}

void playClick() { eng::audio().playEffect(kButtonSound, false, 1.0f, 0.0f, 1.0f); }

}   // namespace

eng::ScenePtr Setting_Screen::scene() { return shell::sceneWith<Setting_Screen>(); }

// --- build ---------------------------------------------------------------------------------------

bool Setting_Screen::init() {
    if (!Layer::init()) return false;
    demoClass::VexPromotion_ShowHomeScreenPopup(false);
    demoClass::VexPromotion_HideMoreButton();
    addChild(BlackStrip::create(), kBlackStripZOrder);

    addBackground();
    writeStoredSettings();
    addToggles();
    addTitle();
    orderValue_ = addChoicePanel(467, "Object Order", 530, orderName(objectOrder), 430);
    if (LanguageID == kDefaultLanguage)
        caseValue_ = addChoicePanel(188, "Letter Case", 250, caseName(letter_case), 170);
    addBackButton();

    touchListener_ = kit::listenForTouches(
        *this, [this](const eng::Touch& t) { return onTouchBegan(t); }, lastTouch_);
    kit::scheduleBackKey(*this, 3.0f, [this] { EnabledKeyBack(); });
    return true;
}

void Setting_Screen::addBackground() {
    const eng::Size win = eng::director().getWinSize();
    addChild(makeDesignSprite("Setting_screen_ipadbg.png", {win.width / 2, win.height / 2}));
}

// Even an unchanged screen writes all four, so the store always mirrors what the game uses.
void Setting_Screen::writeStoredSettings() {
    for (shell::StoredSetting setting : shell::kStoredSettings) {
        shell::writeStoredSetting(setting);
        eng::store().flush();
    }
}

void Setting_Screen::addToggles() {
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        const ToggleRow& row = toggleRows()[i];
        toggles_[i] = makeDesignSprite(*row.isOn ? row.onPicture : row.offPicture, shell::designPoint(row.x, row.y));
        addChild(toggles_[i]);
        if (auto caption =
                makeLabel(row.caption, 35, shell::designPoint(row.x, row.y + kCaptionRise), LabelScale::Mean))
            addChild(caption);
    }
    for (const eng::SpritePtr& toggle : toggles_) toggle->setScaleX(kit::wideButtonScale().x);
}

void Setting_Screen::addTitle() {
    auto bar = makeDesignSprite("Setting_screen_Settting_Back.png", shell::designPoint(385, 975));
    addChild(bar);
    const eng::Vec2 at = bar->getPosition() - eng::Vec2{0, 10 * designScaleY()};
    if (auto title = makeLabel("Setting", 60, at, LabelScale::Mean)) addChild(title);
    for (float x : {165.0f, 605.0f}) addChild(makeDesignSprite("Setting_screen_Geer.png", shell::designPoint(x, 973)));
}

// A panel with its caption and its value label, which is the choice's touch target.
eng::LabelPtr Setting_Screen::addChoicePanel(float panelY, const char* caption, float captionY, const char* value,
                                             float valueY) {
    addChild(makeDesignSprite("Setting_screen_Panel.png", shell::designPoint(385, panelY)));
    if (auto label = makeLabel(caption, 30, shell::designPoint(385, captionY), LabelScale::Design)) addChild(label);
    auto valueLabel = makeLabel(value, 30, shell::designPoint(385, valueY), LabelScale::Design);
    if (valueLabel) addChild(valueLabel);
    return valueLabel;
}

void Setting_Screen::addBackButton() {
    back_ = eng::Sprite::create("Setting_back.png");
    back_->setScale(designScaleMean());
    back_->setPosition(shell::designPoint(62, 968));
    addChild(back_);
}

void Setting_Screen::EnabledKeyBack() {
    if (!keyListener_) keyListener_ = kit::addBackKey(*this, [this] { leaveByBackKey(); });
}

// --- taps ----------------------------------------------------------------------------------------

bool Setting_Screen::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 p = convertToNodeSpace(touch.getLocation());
    lastTouch_ = p;

    bool served = false;
    for (ToggleId id : kTapOrder) {
        if (holds(toggles_[static_cast<std::size_t>(id)], p)) {
            flipToggle(id);
            served = true;
            break;
        }
    }
    if (!served) {
        if (holds(orderValue_, p)) {
            flipObjectOrder();
        } else if (holds(back_, p)) {
            pressBack();
        }
    }
    // Tested on its own, whatever the table above did.
    if (LanguageID == kDefaultLanguage && holds(caseValue_, p)) stepLetterCase();
    return true;
}

void Setting_Screen::flipToggle(ToggleId id) {
    const ToggleRow& row = rowOf(id);
    playClick();
    *row.isOn = !*row.isOn;
    if (row.stored) storeNow(*row.stored);
    toggle(id)->setTexture(*row.isOn ? row.onPicture : row.offPicture);
    // Also for music that already plays: muted by volume, never stopped.
    if (row.drivesMusicVolume) eng::audio().setBackgroundMusicVolume(*row.isOn ? 1.0f : 0.0f);
}

void Setting_Screen::flipObjectOrder() {
    playClick();
    objectOrder = !objectOrder;
    storeNow(shell::StoredSetting::ObjectOrder);
    orderValue_->setString(content::VexMultiLanguageString(orderName(objectOrder)));
}

// Capitalized → Uppercase → Lowercase → Capitalized. A value outside that cycle is never stepped
// or stored, only clicked.
void Setting_Screen::stepLetterCase() {
    playClick();
    if (!isLetterCase(letter_case)) return;
    letter_case = letter_case == content::kLowercase ? content::kCapitalized : letter_case + 1;
    storeNow(shell::StoredSetting::LetterCase);
    caseValue_->setString(content::VexMultiLanguageString(caseName(letter_case)));
}

void Setting_Screen::pressBack() {
    playClick();
    const float mean = designScaleMean();
    back_->runAction(act::sequence({act::scaleTo(0.3, kBackPressFactor * mean), act::scaleTo(0.3, mean)}));
    // The first press decides when the screen leaves: a child tapping again and again must not
    // keep it here by restarting the wait.
    if (!isScheduled("OpenMainScreen")) scheduleOnce([this](float) { OpenMainScreen(); }, "OpenMainScreen", 0.7f);
}

// --- leaving -------------------------------------------------------------------------------------

void Setting_Screen::leaveByBackKey() {
    eng::audio().stopAllEffects();
    OpenMainScreen();
}

void Setting_Screen::OpenMainScreen() {
    unscheduleAllCallbacks();
    kit::leaveTo(shell::Screen::Main);
}
