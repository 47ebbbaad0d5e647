/*
 * Turns the game's requests into static calls on the host's activities through shell::callHost and
 * discards the result, so a missing host or method changes nothing in the game. The one operation
 * that works on the game itself scales the running scene from ScalePixels, which must be set
 * before the call.
 */
#include "shell/demo_class.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/globals.h"
#include "shell/host_interface.h"

namespace {
constexpr float kSqueezedScale = 0.91f;

void callMainActivity(const char* method) {
    shell::callHost(shell::HostClass::MainActivity, method, shell::kVoidSignature);
}
}   // namespace

void demoClass::VexPromotion_HideMoreButton() { callMainActivity("hideMore"); }
void demoClass::VexPromotion_ShowMoreButton() { callMainActivity("showMore"); }

void demoClass::VexPromotion_ShowHomeScreenPopup(bool show) {
    callMainActivity(show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() {
    shell::callHost(shell::HostClass::AdActivity, "showInterstitialAd", shell::kVoidSignature);
}

void demoClass::MoreAppBTNOnClickListener(bool /*unused*/) { callMainActivity("MoreAppBTNOnClickListenerF"); }
void demoClass::getInstance() { callMainActivity("getInstance"); }

void demoClass::My_LanguageCodeIs(int /*languageId*/) {}
void demoClass::Initialize_AdmobBanner() {}
void demoClass::LoadVexPromotion() {}

void demoClass::ScaleMyView_Global() {
    eng::Scene* scene = eng::director().getRunningScene();
    if (scene == nullptr) return;
    const bool keepTopEdge = eng::store().getBool("Ad_Gravity_Bottom");
    // With the key true the squeeze frees its 9 percent of the height at the bottom, otherwise at
    // the top.
    scene->setAnchorPoint(keepTopEdge ? eng::Vec2{0.5f, 1.0f} : eng::Vec2{0.5f, 0.0f});

    // ScalePixels is a percentage: its load-time 100 gives 1.0, which leaves a scene at vertical
    // scale 1 alone, while 95 gives 0.95 and triggers the squeeze.
    const float s = ScalePixels / 100;
    char line[64];
    std::snprintf(line, sizeof line, "Scale : %f", static_cast<double>(s));
    eng::logLine("main", line);

    // The host's figure only decides whether to squeeze; the squeeze itself is always 0.91.
    if (s != scene->getScaleY()) {
        scene->setScaleY(kSqueezedScale);
        eng::store().setFloat("Scale_Ratio", kSqueezedScale);
        eng::store().flush();
    }
}
