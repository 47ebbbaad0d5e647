// The title screen's story: build, timers, touches, leaving. Its animals and bubbles live in
// main_screen_animals.cpp.
#include "screens/main_screen.h"

#include "content/catalogue.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "kit/back_key.h"
#include "kit/screen_touches.h"
#include "kit/busy_mark.h"
#include "kit/buttons.h"
#include "kit/leave.h"
#include "kit/parent_gate.h"
#include "kit/particle_setup.h"
#include "kit/sound_action.h"
#include "kit/tap_burst.h"
#include "shell/black_strip.h"
#include "shell/demo_class.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "shell/more_app_button.h"
#include "shell/screen_scene.h"

namespace act = eng::act;

namespace {

constexpr float kButtonNudgeX = 30;   // window units added to the buttons' scaled x
constexpr float kSqueezedScale = 0.91f;
// The voice clip's running time in seconds. It serves both as the length of the voice action in
// init and as the lock time in tapTitle, so a new clip needs a new number here.
constexpr double kTitleVoiceSeconds = 4.26;
constexpr const char* kTitleVoice = "Pellorin.mp3";
constexpr const char* kMainMusic = "MAIN SCRREN.mp3";
constexpr const char* kButtonSound = "Other button.mp3";
constexpr const char* kPopSound = "bubble pop.mp3";

// The two sound toggles' pictures, by their switch.
struct TogglePictures {
    const char* on;
    const char* off;
    const char* of(bool isOn) const { return isOn ? on : off; }
};
// The "sound" pictures belong to the music switch and the "mic" pictures to the effects switch.
constexpr TogglePictures kMusicPictures{"mainscreen_soundon.png", "mainscreen_soundoff.png"};
constexpr TogglePictures kEffectsPictures{"mainscreen_micon.png", "mainscreen_mic_of.png"};

// An idle sway: rotate to a, b, c in turn (each `step` seconds), eased back-in, for ever.
eng::ActionPtr sway(double step, float a, float b, float c) {
    // The easing wraps the whole sequence, so it bends the pace of a full round, not of each step:
    // sway(2, -15, 0, 15) takes 6 seconds per round, then swings from 15 back to -15. The result
    // counts as one running action, which tapMenuButton relies on.
    return act::repeatForever(
        act::easeBackIn(act::sequence({act::rotateTo(step, a), act::rotateTo(step, b), act::rotateTo(step, c)})));
}

// The nudge is added after scaling, so it stays 30 window units whatever the design scale is.
eng::Vec2 buttonPoint(float x, float y) { return shell::designPoint(x, y) + eng::Vec2{kButtonNudgeX, 0}; }

}   // namespace

eng::ScenePtr Main_Screen::scene() { return shell::sceneWith<Main_Screen>(); }

// --- build ---------------------------------------------------------------------------------------

bool Main_Screen::init() {
    if (!Layer::init()) return false;
    strip_ = BlackStrip::create();
    addChild(strip_, kBlackStripZOrder);
    // Has to come before the schedule calls below; placed after them it would cancel the timers
    // they set.
    unscheduleAllCallbacks();

    isMainScreen = true;
    // Title taps stay locked until ManageTitle at 7.0 s. The opening voice starts at 2.0 s and
    // lasts 4.26 s, so it is over at 6.26 s and a tap cannot start a second copy over it.
    isTitleVocal = false;
    // MoveToRandomPos divides by this speed, so it must be set before the first hop; the member's
    // default is 0.
    bubbleSpeed_ = kBubbleSpeed;

    scheduleOnce([this](float) { ManageTitle(); }, "ManageTitle", 7.0f);
    scheduleOnce([this](float) { ShowPopUP(); }, "ShowPopUP", 1.0f);
    runAction(act::sequence({act::delay(2.0), SoundAction::create(kTitleVoice, kTitleVoiceSeconds, 0)}));

    eng::audio().stopAllEffects();
    particles_ = ParticleSetup::create();
    PtrclMainScreen = particles_;
    addChild(particles_, 10000);

    addBackdrop();
    addButtons();
    addTitle();
    addBubbles();
    addPrivacyLink();

    // The animal pointers stay null until this timer fires. The random animation timer first runs
    // at 5.0 s, when the animals have been loaded.
    scheduleOnce([this](float) { Json_Created(); }, kJsonTimer, 1.0f);
    schedule([this](float) { Animation_Random_Play(); }, kRandomAnimationTimer, 5.0f);
    kit::scheduleBackKey(*this, 2.0f, [this] { EnabledKeyBack(); });
    schedule([this](float) { Title_Effect(); }, kTitleEffectTimer, 2.0f);

    touchListener_ = kit::listenForTouches(
        *this, [this](const eng::Touch& t) { return onTouchBegan(t); }, lastTouch_);

    addMoreAppButton();
    schedule([this](float) { ViewScaleFirstTime(); }, kViewScaleTimer, 0.0f);
    return true;
}

void Main_Screen::addBackdrop() {
    const eng::Size win = eng::director().getWinSize();
    background_ = eng::Sprite::create("mainscreen_bgipad.png");
    background_->setPosition(win.width / 2, win.height / 2);
    shell::setDesignScale(*background_);
    addChild(background_, 0);
    // The play button's guard: it answers only while the background runs no action.
    kit::markBusy(*background_, 2.5);

    grass_ = eng::Sprite::create("mainscreen_grassipad.png");
    grass_->setPosition(shell::designPoint(384, 85));
    shell::setDesignScale(*grass_);
    addChild(grass_, 2);
}

void Main_Screen::addButtons() {
    const float mean = designScaleMean();
    eng::AudioEngine& audio = eng::audio();

    effectsToggle_ = eng::Sprite::create(kEffectsPictures.of(isEffect_SoundOn));
    effectsToggle_->setPosition(buttonPoint(50, 779 + static_cast<float>(I5_Height)));
    // The playEffect calls in this class do not test the switch; this volume is what mutes them.
    audio.setEffectsVolume(isEffect_SoundOn ? 1.0f : 0.0f);

    play_ = eng::Sprite::create("mainscreen_Play.png");
    play_->setPosition(buttonPoint(390, 390));
    score_ = eng::Sprite::create("Score.png");
    score_->setPosition(buttonPoint(450, 900));
    settings_ = eng::Sprite::create("Main_Setting.png");
    settings_->setPosition(buttonPoint(545, 900));

    musicToggle_ = eng::Sprite::create(kMusicPictures.of(isBackground_SoundOn));
    musicToggle_->setPosition(buttonPoint(48, 873));
    if (isBackground_SoundOn) {
        audio.playBackgroundMusic(kMainMusic, true);
        audio.setBackgroundMusicVolume(0.5f);
    } else {
        audio.setBackgroundMusicVolume(0.0f);
    }

    // The buttons get their resting scale before their idle actions start, so those actions set
    // out from the right size.
    const eng::Vec2 rest = kit::buttonRestScale();
    for (const eng::SpritePtr& button : {effectsToggle_, play_, score_, settings_, musicToggle_}) {
        button->setScale(rest.x, rest.y);
        addChild(button, 3);
    }

    // Each toggle must run exactly one idle action. tapMenuButton takes a count of 1 as "ready",
    // so a second idle action here would leave the toggle deaf to taps.
    effectsToggle_->runAction(sway(2, -15, 0, 15));
    play_->runAction(act::repeatForever(kit::pressBounce(1, 1.15f)));
    score_->runAction(sway(2, 15, 0, -15));
    // One round lasts 1.5 s and ends at 1.1 times the mean scale, so the following round grows
    // from 1.1 to 1.15, not from the resting size.
    settings_->runAction(act::repeatForever(act::easeBackInOut(
        act::sequence({act::scaleTo(0.5, mean * 1.15f), act::scaleTo(0.5, mean), act::scaleTo(0.5, mean * 1.1f)}))));
    musicToggle_->runAction(sway(3, -15, 0, 15));
}

void Main_Screen::addTitle() {
    title_ = eng::Sprite::create("Title.png");
    title_->setPosition(shell::designPoint(344, 1500));
    shell::setDesignScale(*title_, 0.8f);
    addChild(title_, 10);
    // The slide is over after 0.5 s, well before the first Title_Effect hop at 2.0 s; both change
    // the position, so they should not overlap.
    title_->runAction(act::easeBackInOut(act::moveTo(0.5, shell::designPoint(400, 735))));
}

void Main_Screen::addBubbles() {
    for (int i = 0; i < kBubbleCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // The action below keeps a pointer to this element and hands it on from hop to hop, so the
        // index lives in a member array. The address of the loop variable would dangle once the
        // loop ends.
        bubbleIndex_[slot] = i;
        // Slots count from 0 and pictures from 1: slot 0 shows picture 1, slot 13 shows picture
        // 14.
        auto bubble = eng::Sprite::create("mainscreen_Bubbles" + std::to_string(i + 1) + ".png");
        bubble->setPosition(shell::designPoint(500, 500));
        shell::setDesignScale(*bubble);
        addChild(bubble, 20);
        // MoveToRandomPos looks the bubble up in bubbles_, which is filled only at the end of this
        // pass. The first hop is therefore started through an action and not by a direct call
        // here.
        bubble->runAction(
            act::sequence({act::delay(0), act::callND([this](eng::Node* n, void* data) { MoveToRandomPos(n, data); },
                                                      &bubbleIndex_[slot])}));
        bubbles_[slot] = std::move(bubble);
    }
}

void Main_Screen::addPrivacyLink() {
    eng::TextStyle style;
    style.font = "Arial Rounded MT Bold";
    style.size = 40;
    style.bold = true;
    style.color = eng::kWhite;
    privacy_ = eng::create<eng::Label>(content::VexMultiLanguageString("Privacy Policy"), style);
    if (!privacy_) return;
    const eng::Size win = eng::director().getWinSize();
    // The anchor is the text's top right corner, so a longer translation grows to the left and
    // keeps its 10-unit gap from the window's right edge.
    privacy_->setAnchorPoint({1, 1});
    privacy_->setPosition(win.width - 10, 150);
    shell::setDesignScale(*privacy_);
    // In the grass's band and added after it, so the grass no longer cuts the letters' tails off.
    addChild(privacy_, 2);
}

void Main_Screen::addMoreAppButton() {
    moreApps_ = MoreAppBTNCommon::create();
    addChild(moreApps_, kMoreAppLayerZOrder);
    moreApps_->button()->setPosition(1060, 565);
}

// --- timers --------------------------------------------------------------------------------------

void Main_Screen::ManageTitle() { isTitleVocal = true; }

void Main_Screen::ShowPopUP() {
    demoClass::VexPromotion_ShowMoreButton();
    demoClass::VexPromotion_ShowHomeScreenPopup(true);
}

void Main_Screen::EnabledKeyBack() {
    // A repeated call keeps the first listener, so one key press is not served twice.
    if (keyListener_) return;
    // The host decides what the back key does here; the game stays.
    keyListener_ = kit::addBackKey(*this, [] { demoClass::getInstance(); });
}

// The offset is zero, so the title lands where it took off. A hop lasts 1 s, shorter than the
// timer's intervals, so hops do not pile up.
void Main_Screen::Title_Effect() { title_->runAction(act::jumpBy(1, {0, 0}, 10, 1)); }

void Main_Screen::resetTitleSnd() {
    // Uses the same key as tapTitle's timer: after a title tap the hops settle at every 4 s and do
    // not return to the 2 s set in init.
    schedule([this](float) { Title_Effect(); }, kTitleEffectTimer, 4.0f);
    isTitleVocal = true;
}

// Only the first main screen after launch is squeezed; later ones keep their normal height and
// stop asking at once instead of polling every frame for as long as they live.
void Main_Screen::ViewScaleFirstTime() {
    // True means the squeeze has already been done, here or on an earlier title screen.
    if (isFirstTimeScale) {
        unschedule(kViewScaleTimer);
        return;
    }
    eng::Scene* running = eng::director().getRunningScene();
    // No scene is running yet, so the timer is left in place and the next frame tries again.
    if (running == nullptr) return;
    isFirstTimeScale = true;
    unschedule(kViewScaleTimer);
    running->setScaleY(kSqueezedScale);
    eng::store().setFloat("Scale_Ratio", kSqueezedScale);
    eng::store().flush();
}

// --- touches -------------------------------------------------------------------------------------

bool Main_Screen::onTouchBegan(const eng::Touch& touch) {
    // The bounding boxes below are in this layer's coordinates. Once the scene is squeezed to 0.91
    // in height, the raw touch location no longer matches them.
    const eng::Vec2 p = convertToNodeSpace(touch.getLocation());
    lastTouch_ = p;

    // A link leaves the game: only a grown-up passes on to it.
    if (privacy_ && privacy_->getBoundingBox().contains(p)) {
        kit::openParentGate(*this, [] { eng::openUrl(TUMBLEROOT_PRIVACY_URL); });
    }

    // These checks are not exclusive: one tap can pop several overlapping bubbles and still press
    // the button beneath them.
    for (const eng::SpritePtr& bubble : bubbles_)
        if (bubble->getBoundingBox().contains(p)) popBubble(*bubble);

    if (play_->getBoundingBox().contains(p)) {
        // A guarded play tap ends here, so the title is not tested either.
        if (!pressPlay()) return false;
    } else {
        tapMenuButton(p);
    }

    if (isTitleVocal && title_->getBoundingBox().contains(p)) tapTitle();
    return true;
}

void Main_Screen::popBubble(eng::Sprite& bubble) {
    eng::audio().playEffect(kPopSound, false, 1.0f, 0.0f, 1.0f);
    kit::addTapBurst(*this, bubble.getPosition());
    // The bubble shrinks for 0.5 s, stays hidden for 2 s and returns at full size in no time. Its
    // hop actions are left running, so it reappears further along its path. Stopping all its
    // actions here would also kill the callback that starts the next hop, and the bubble would
    // stand still from then on.
    bubble.runAction(
        act::sequence({act::easeBackOut(act::scaleTo(0.5, 0)), act::delay(2.0), act::scaleTo(0, designScaleMean())}));
}

// False when the play button is still guarded (the first 2.5 s, or after an earlier play tap).
bool Main_Screen::pressPlay() {
    if (kit::isBusy(*background_)) return false;
    const float mean = designScaleMean();
    eng::audio().playEffect(kPopSound, false, 1.0f, 0.0f, 1.0f);
    kit::markLeaving(*background_);   // later play taps are ignored
    kit::addTapBurst(*this, play_->getPosition());
    demoClass::VexPromotion_ShowHomeScreenPopup(false);
    // Ends the endless idle bounce, which would otherwise fight the press animation over the
    // scale. The press takes 0.4 s and so finishes before LevelScreen runs at 0.5 s.
    play_->stopAllActions();
    play_->runAction(act::sequence({act::scaleTo(0.2, mean * 0.85f), act::scaleTo(0.2, mean)}));
    particles_->ResetParticle(false, play_->getPosition(), 0.1f);
    scheduleOnce([this](float) { LevelScreen(); }, "LevelScreen", 0.5f);
    return true;
}

// The first button under the point whose condition holds; a toggle still animating from an
// earlier tap runs two actions and lets the tap fall through.
void Main_Screen::tapMenuButton(eng::Vec2 p) {
    if (musicToggle_->getBoundingBox().contains(p) && musicToggle_->getNumberOfRunningActions() == 1) {
        flipToggle(*musicToggle_, isBackground_SoundOn, 1.15f, kMusicPictures.on, kMusicPictures.off,
                   &eng::AudioEngine::setBackgroundMusicVolume);
    } else if (effectsToggle_->getBoundingBox().contains(p) && effectsToggle_->getNumberOfRunningActions() == 1) {
        flipToggle(*effectsToggle_, isEffect_SoundOn, 1.2f, kEffectsPictures.on, kEffectsPictures.off,
                   &eng::AudioEngine::setEffectsVolume);
    } else if (settings_->getBoundingBox().contains(p)) {
        if (kit::settingsBehindGate()) {
            // While the gate is open the screen's timers keep running; they are stopped in
            // pressLeavingButton, which runs only from this callback.
            kit::openParentGate(*this, [this] {
                pressLeavingButton(*settings_, &Main_Screen::openSettingScreen, "openSettingScreen");
            });
        } else {
            pressLeavingButton(*settings_, &Main_Screen::openSettingScreen, "openSettingScreen");
        }
    } else if (score_->getBoundingBox().contains(p)) {
        pressLeavingButton(*score_, &Main_Screen::openScoreScreen, "openScoreScreen");
    }
}

// Only the volume changes: music that was never started stays silent when turned on, and music
// that plays comes back at full volume, not at the build's 0.5.
void Main_Screen::flipToggle(eng::Sprite& toggle, bool& isOn, float pressFactor, const char* onPicture,
                             const char* offPicture, void (eng::AudioEngine::*setVolume)(float)) {
    eng::AudioEngine& audio = eng::audio();
    audio.playEffect(kButtonSound, false, 1.0f, 0.0f, 1.0f);
    // The bounce runs beside the idle sway, raising the action count to 2. That blocks the toggle
    // for 0.3 s or so, until the bounce ends.
    toggle.runAction(kit::pressBounce(0.3, pressFactor));
    // The reference leads to the global switch, so the next build of this screen picks up the
    // choice in addButtons.
    isOn = !isOn;
    toggle.setTexture(isOn ? onPicture : offPicture);
    (audio.*setVolume)(isOn ? 1.0f : 0.0f);
}

// The score and settings buttons: press, stop every timer of the screen, leave after 0.2 s.
void Main_Screen::pressLeavingButton(eng::Sprite& button, void (Main_Screen::*leave)(), const char* key) {
    eng::audio().playEffect(kButtonSound, false, 1.0f, 0.0f, 1.0f);
    button.runAction(kit::pressBounce(0.1, 1.2f));
    // Must come before scheduleOnce, or it would cancel the departure as well. It also drops a
    // LevelScreen call still pending from a play tap, so the later button decides where the game
    // goes.
    unscheduleAllCallbacks();
    scheduleOnce([this, leave](float) { (this->*leave)(); }, key, 0.2f);
}

// Replays the title voice and wiggles the title; the title ignores taps until the voice is over.
void Main_Screen::tapTitle() {
    const float mean = designScaleMean();
    // Stops the regular hop so that it does not disturb the wiggle; the timer set below first
    // fires after 4.26 s, when the 2 s wiggle is long over.
    unschedule(kTitleEffectTimer);
    isTitleVocal = false;
    eng::audio().playEffect(kTitleVoice, false, 1.0f, 0.0f, 1.0f);
    const auto seconds = static_cast<float>(kTitleVoiceSeconds);
    scheduleOnce([this](float) { resetTitleSnd(); }, "resetTitleSnd", seconds);
    schedule([this](float) { Title_Effect(); }, kTitleEffectTimer, seconds);
    auto wiggle = [mean](float scale, float degrees) {
        return act::spawn({act::scaleTo(0.5, mean * scale), act::rotateBy(0.5, degrees)});
    };
    // The turns are relative and must add up to zero (-20 + 20 + 20 - 20), or the title would tilt
    // further with each tap. The last scale, 0.8, is the one addTitle gave it.
    title_->runAction(act::sequence({wiggle(1.1f, -20), wiggle(0.8f, 20), wiggle(1.1f, 20), wiggle(0.8f, -20)}));
}

// --- leaving -------------------------------------------------------------------------------------

void Main_Screen::LevelScreen() {
    // Stops the timers first, so that none of them starts new work while the screen is being
    // replaced.
    unscheduleAllCallbacks();
    if (isshowFullAdAtLevelScreenFromService) {
        demoClass::ShowFullScreenAd();
        kit::leaveTo(shell::Screen::Level, eng::Transition::fade(0.1f));
    } else {
        kit::leaveTo(shell::Screen::Level);
    }
}

void Main_Screen::openSettingScreen() { kit::leaveTo(shell::Screen::Settings); }

void Main_Screen::openScoreScreen() { kit::leaveTo(shell::Screen::Score); }
