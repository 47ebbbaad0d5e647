// The backdrop's story: build (host, strip and panel, theme, landscape with the characters, clouds,
// music, back button, think cloud), the scene's content, finish (ambient bubbles, back key, touch);
// then the shared operations the scenes call.
#include "kit/mode_backdrop.h"

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/random.h"
#include "kit/back_key.h"
#include "kit/busy_mark.h"
#include "kit/buttons.h"
#include "kit/cloud_drift.h"
#include "kit/leave.h"
#include "kit/tap_burst.h"
#include "shell/black_strip.h"
#include "shell/demo_class.h"
#include "shell/globals.h"
#include "shell/metrics.h"

namespace kit {
namespace {

constexpr eng::Vec2 kPanelAt{514, 260};
constexpr eng::Vec2 kCloudShadowAt{620, 697};
constexpr eng::Vec2 kCloud1Start{1200, 963};
constexpr eng::Vec2 kCloud2Start{1200, 750};   // themes 2 to 6; theme 1 as the row says
constexpr eng::Vec2 kCloud2Return{580, 750};
constexpr eng::Vec2 kThinkCloudAt{580, 886};
constexpr eng::Vec2 kAmbientAt{400, 150};
constexpr float kMusicVolume = 0.5f;

// Adds `I5_Height` while y is still in design units, so the offset goes through the same
// conversion as the position. The back button at (60, 965) lands at design (60, 965 + I5_Height);
// the clouds and their shadow skip this step.
eng::Vec2 raised(eng::Vec2 designPos) {
    return shell::designPoint(designPos.x, designPos.y + static_cast<float>(I5_Height));
}

}   // namespace

// --- themes --------------------------------------------------------------------------------------

std::string themeFile(const char* pattern, int theme) {
    // The pattern is the format string itself: "MUSIC_0%d.mp3" with theme 3 gives "MUSIC_03.mp3",
    // and a pattern without %d comes out unchanged. The longest theme pattern fills to 27
    // characters; a name too long for the buffer would be cut short, not written past its end.
    char name[64];
    std::snprintf(name, sizeof name, pattern, theme);
    return name;
}

std::vector<std::string> themeFiles(int theme) {
    std::vector<std::string> files;
    for (const char* pattern : {kThemeBack1, kThemeBack2, kThemeFront1, kThemeFront2, kThemeMusic})
        files.push_back(themeFile(pattern, theme));
    return files;
}

// --- build ---------------------------------------------------------------------------------------

void ModeBackdrop::build(eng::Layer& layer, BackdropDef def) {
    layer_ = &layer;
    row_ = def.row;
    // The definition is kept because its touch callbacks run long after this call returns; the row
    // is copied out before the move.
    def_ = std::move(def);

    VIEW_NO = row_.viewNo;
    open(def_.layers);
    // randomBelow gives 0 to 5, so the theme is 1 to 6. It must be drawn before the landscape and
    // the music, which build their file names from it.
    theme_ = static_cast<int>(eng::randomBelow(kThemeCount)) + 1;
    addLandscape(def_.layers);
    startClouds();
    startMusic();
    addBackButtonAndThinkCloud();

    // The content runs once the backdrop's sprites exist but before the touch listener does, so it
    // can use the accessors, and at equal z its sprites are drawn over those already added.
    if (def_.content) def_.content();
    finish();
}

// Both orders stop the effects before the panel is made, so a sound started while the panel is
// built is not cut off. The strip and the panel have their own z-orders (1000 and 10000), so the
// order of adding them does not decide which is on top.
void ModeBackdrop::open(const BackdropLayers& layers) {
    askHost();
    if (row_.opening == Opening::StripFirst) {
        addStrip();
        eng::audio().stopAllEffects();
        addPanel(layers);
    } else {
        eng::audio().stopAllEffects();
        addPanel(layers);
        addStrip();
    }
}

// The more-apps button always goes; the home-screen pop-up is refused as the row says.
void ModeBackdrop::askHost() {
    auto refusePopup = [this] {
        if (row_.hidesHomeScreenPopup) demoClass::VexPromotion_ShowHomeScreenPopup(false);
    };
    if (row_.opening == Opening::PanelFirst) refusePopup();
    demoClass::VexPromotion_HideMoreButton();
    if (row_.opening == Opening::StripFirst) refusePopup();
}

void ModeBackdrop::addStrip() {
    strip_ = BlackStrip::create();
    if (strip_) layer_->addChild(strip_, kStripZ);
}

void ModeBackdrop::addPanel(const BackdropLayers& layers) {
    if (layers.makePanel) panel_ = layers.makePanel();
    if (panel_) {
        layer_->addChild(panel_, kPanelZ);
        panel_->setPosition(raised(kPanelAt));
    }
}

eng::SpritePtr ModeBackdrop::addThemeSprite(const char* pattern, int z) {
    const eng::Size win = eng::director().getWinSize();
    auto sprite = eng::Sprite::create(themeFile(pattern, theme_));
    sprite->setPosition(win.width / 2, win.height / 2);
    shell::setDesignScale(*sprite);
    layer_->addChild(sprite, z);
    return sprite;
}

// Building order is drawing order at equal z: the characters stand between the two front layers.
void ModeBackdrop::addLandscape(const BackdropLayers& layers) {
    backLayer1_ = addThemeSprite(kThemeBack1, 0);
    backLayer2_ = addThemeSprite(kThemeBack2, 0);
    // This pattern holds no %d, so all themes share the picture. The centre position given here is
    // replaced in startClouds().
    cloud1_ = addThemeSprite("Background_Cloud.png", 0);
    cloud2_ = addThemeSprite("Background_Cloud.png", 0);
    cloudShadow_ = eng::Sprite::create("Cloud_Shadow.png");
    cloudShadow_->setPosition(shell::designPoint(kCloudShadowAt.x, kCloudShadowAt.y));
    shell::setDesignScale(*cloudShadow_);
    layer_->addChild(cloudShadow_, 0);

    frontLayer1_ = addThemeSprite(kThemeFront1, 0);
    if (layers.makeCharacters) characters_ = layers.makeCharacters();
    if (characters_) layer_->addChild(characters_, 0);
    // At z 0 this layer covers the characters because it is added after them; the Play row's 100
    // also lifts it over the back button and think cloud at z 3.
    frontLayer2_ = addThemeSprite(kThemeFront2, row_.frontLayer2Z);
}

// The four drift values are drawn once; every pass of a cloud reuses them.
void ModeBackdrop::startClouds() {
    cloud1_->setPosition(shell::designPoint(kCloud1Start.x, kCloud1Start.y));
    // Theme 1 takes the row's start: (580, 627) for Pop, (1200, 627) for the other rows. The drift
    // below is given (580, 750) whatever the theme.
    const eng::Vec2 cloud2 = theme_ == 1 ? row_.cloud2Theme1 : kCloud2Start;
    cloud2_->setPosition(shell::designPoint(cloud2.x, cloud2.y));
    const CloudDrifts drifts = drawCloudDrifts();
    cloud1_->runAction(cloudDrift(drifts.first, kCloud1Start));
    cloud2_->runAction(cloudDrift(drifts.second, kCloud2Return));
}

// Music off still sets the volume (to 0) but starts nothing.
void ModeBackdrop::startMusic() {
    eng::AudioEngine& audio = eng::audio();
    if (isBackground_SoundOn) {
        audio.playBackgroundMusic(themeFile(kThemeMusic, theme_), true);
        audio.setBackgroundMusicVolume(kMusicVolume);
    } else {
        audio.setBackgroundMusicVolume(0.0f);
    }
}

void ModeBackdrop::addBackButtonAndThinkCloud() {
    backButton_ = eng::Sprite::create("level_back.png");
    backButton_->setPosition(raised(row_.backButton));
    const eng::Vec2 scale = backButtonScale();
    backButton_->setScale(scale.x, scale.y);
    layer_->addChild(backButton_, row_.ownZ);

    if (!row_.thinkCloud) return;
    thinkCloud_ = eng::Sprite::create("view1_think cloud.png");
    thinkCloud_->setPosition(raised(kThinkCloudAt));
    thinkCloud_->setScale(0);
    layer_->addChild(thinkCloud_, row_.ownZ);
}

void ModeBackdrop::finish() {
    if (row_.ambientOnTimer)
        layer_->schedule([this](float) { Bubble_Particle_Play(); }, kAmbientTimer, kAmbientInterval);
    scheduleBackKey(*layer_, kBackKeyDelay, [this] { EnabledKeyBack(); });

    touchListener_ = std::make_shared<eng::TouchListener>();
    touchListener_->onBegan = [this](const eng::Touch& t) {
        // The point is stored in layer space before the scene's callback runs, so touchPoint() and
        // the callback's argument agree.
        touchPoint_ = layer_->convertToNodeSpace(t.getLocation());
        return def_.touchBegan ? def_.touchBegan(touchPoint_) : true;
    };
    touchListener_->onMoved = [this](const eng::Touch& t) {
        touchPoint_ = layer_->convertToNodeSpace(t.getLocation());
        if (def_.touchMoved) def_.touchMoved(touchPoint_);
    };
    touchListener_->onEnded = [this](const eng::Touch& t) {
        touchPoint_ = layer_->convertToNodeSpace(t.getLocation());
        if (def_.touchEnded) def_.touchEnded(touchPoint_);
    };
    layer_->addTouchListener(touchListener_);
    // Dispatch is a director-wide switch that the scene before may have left off, as
    // tapBackButton() does on its way out; without this line the new scene could get no input.
    eng::director().setDispatchEnabled(true);
}

// --- the shared operations -----------------------------------------------------------------------

void ModeBackdrop::EnabledKeyBack() {
    if (keyListener_) return;
    keyListener_ = addBackKey(*layer_, [this] { backKey(); });
}

void ModeBackdrop::redirectScene() { leaveTo(shell::Screen::ModeSelection); }

void ModeBackdrop::TOUCHON() { eng::director().setDispatchEnabled(true); }

void ModeBackdrop::blockInputFor(float seconds) {
    eng::director().setDispatchEnabled(false);
    // The fixed key lets a new call restart a pending wait: two calls of 1 s made 0.5 s apart
    // switch dispatch on 1.5 s after the first.
    layer_->scheduleOnce([this](float) { TOUCHON(); }, "TOUCHON", seconds);
}

void ModeBackdrop::Bubble_Particle_Play() {
    auto emitter = eng::ParticleSystem::create("Bubble_Rotation_Particle.plist");
    if (!emitter) return;
    emitter->setScale(designScaleMean());
    emitter->setPosition(shell::designPoint(kAmbientAt.x, kAmbientAt.y));
    layer_->addChild(emitter, kAmbientZ);
    latestAmbient_ = emitter;
}

void ModeBackdrop::tapBurst(eng::Vec2 at) { addTapBurst(*layer_, at); }

bool ModeBackdrop::tapBackButton(eng::Vec2 p, const std::function<void()>& before) {
    if (!backButton_ || !backButton_->getBoundingBox().contains(p)) return false;
    // The answer is still true because the tap did hit the button, so the scene does not go on to
    // treat it as a tap on something else; `before` is not run again.
    if (!takeExit(*layer_)) return true;   // already leaving by the home button
    eng::director().setDispatchEnabled(false);
    if (before) before();
    pressBackButton(*layer_, *backButton_, [this] { redirectScene(); });
    return true;
}

// The busy check comes before the exit is taken, so a press refused as busy leaves the exit free
// for a later one. Once taken here, the exit also refuses the back button, and the mark on front
// layer 2 stops a repeated press at the busy check.
void ModeBackdrop::backKey() {
    if (row_.backKeyStopsFirst) eng::audio().stopAllEffects();
    if (!frontLayer2_ || isBusy(*frontLayer2_)) return;
    if (!takeExit(*layer_)) return;
    markLeaving(*frontLayer2_);
    eng::audio().stopAllEffects();
    leaveTo(shell::Screen::ModeSelection);
}

}   // namespace kit
