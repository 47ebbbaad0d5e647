#include "shell/game_app.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/demo_class.h"
#include "shell/globals.h"
#include "shell/google_analytics.h"
#include "shell/metrics.h"
#include "shell/splash_screen.h"
#include "shell/stored_settings.h"

namespace {

constexpr int kDefaultLanguage = 13;
constexpr int kFirstSpineKey = 1000;
// The game itself only ever stores 1000 here; a damaged store could hold a huge number, and
// a flush per key would then stall the launch for hours. Past this many keys the rest is skipped.
constexpr int kMaxSpineKeys = 256;

void setAndFlush(const std::string& key, int v) {
    eng::store().setInt(key, v);
    eng::store().flush();
}
void setAndFlush(const std::string& key, bool v) {
    eng::store().setBool(key, v);
    eng::store().flush();
}
void setAndFlush(const std::string& key, float v) {
    eng::store().setFloat(key, v);
    eng::store().flush();
}

}   // namespace

eng::ContextAttributes GameApp::contextAttributes() const {
    eng::ContextAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.multisamples = 0;
    return attributes;
}

bool GameApp::launchFinished() {
    eng::Director& director = eng::director();
    if (!director.hasView()) director.createView("AndroidSampleProject");

    eng::audio().setSpeechSounds(speechSounds_);
    chooseLanguage();
    resetSpineFlags();
    writeAdKeys();
    shell::readStoredSettings();
    GoogleAnalytics::setTrackerWithTrackingId(TUMBLEROOT_TRACKING_ID);
    isIphone5 = true;

    director.setStatsShown(false);
    director.setFrameInterval(1.0 / 60);
    director.setDesignSize({shell::kDesignWidth, shell::kDesignHeight});
    director.runWithScene(SplashScreen::scene());

    demoClass::Initialize_AdmobBanner();
    demoClass::LoadVexPromotion();
    return true;
}

void GameApp::chooseLanguage() {
    eng::SettingsStore& store = eng::store();
    LanguageID = store.getBool("IsLocalAppLanguage") ? store.getInt("MyMultiLanguageID") : kDefaultLanguage;
    demoClass::My_LanguageCodeIs(LanguageID);
}

// Clears the flag of every key recorded from 1000 up to "SpineResetData", then starts the record
// afresh. On a fresh install the loop does not run; afterwards it runs once, for "1000".
void GameApp::resetSpineFlags() {
    eng::SettingsStore& store = eng::store();
    const int last = store.getInt("SpineResetData");
    int cleared = 0;
    for (long long i = kFirstSpineKey; i <= last; ++i) {
        if (cleared == kMaxSpineKeys) {
            eng::logLine("main",
                         "SpineResetData " + std::to_string(last) + " is out of range; the remaining flags are left");
            break;
        }
        const std::string text = store.getText(std::to_string(i));
        setAndFlush("SpineDataFlag_" + text, false);
        ++cleared;
    }
    setAndFlush("SpineIndex", 1);
    setAndFlush("IsAppOpenFirsTime_Spine", false);
    setAndFlush("SpineResetData", kFirstSpineKey);
}

void GameApp::writeAdKeys() {
    setAndFlush("AdScaleRatio", 1.0f);
    setAndFlush("Scale_Ratio", 1.0f);
    setAndFlush("Ad_Gravity_Bottom", false);
}

void GameApp::enteredBackground() {
    setAndFlush("isResumeOnLangChange", false);
    eng::director().pause();
    eng::AudioEngine& audio = eng::audio();
    audio.pauseAllEffects();
    if (!inBackground_) {
        musicVolumeBefore_ = audio.getBackgroundMusicVolume();
        effectsVolumeBefore_ = audio.getEffectsVolume();
        inBackground_ = true;
    }
    // Muted, not paused: the music goes on silently and comes back where it is.
    audio.setEffectsVolume(0);
    audio.setBackgroundMusicVolume(0);
}

void GameApp::willEnterForeground() {
    setAndFlush("isResumeOnLangChange", !eng::store().getBool("isResumeOnLangChange"));
    eng::director().resume();
    eng::AudioEngine& audio = eng::audio();
    audio.resumeAllEffects();
    // Each screen sets its own music volume (0.5): coming back must not make it louder. Without a
    // background first nothing was muted, and the volumes stay as they are.
    if (!inBackground_) return;
    inBackground_ = false;
    if (isBackground_SoundOn) audio.setBackgroundMusicVolume(musicVolumeBefore_);
    if (isEffect_SoundOn) audio.setEffectsVolume(effectsVolumeBefore_);
}
