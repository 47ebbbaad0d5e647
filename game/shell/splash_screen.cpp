/*
 * Builds the splash layer in init and leaves it through a one-shot timer, so the main screen's
 * scene is made when RunMyScene fires, not while the splash is being set up.
 */
#include "shell/splash_screen.h"

#include "engine/engine.h"
#include "engine/sprite.h"
#include "shell/demo_class.h"
#include "shell/metrics.h"
#include "shell/navigation.h"
#include "shell/screen_scene.h"

eng::ScenePtr SplashScreen::scene() { return shell::sceneWith<SplashScreen>(); }

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    demoClass::VexPromotion_HideMoreButton();

    const eng::Size win = eng::director().getWinSize();
    auto splash = eng::Sprite::create("Splash.png");
    splash->setPosition(win.width / 2, win.height / 2);
    shell::setDesignScale(*splash);
    addChild(splash);

    scheduleOnce([this](float) { RunMyScene(); }, "RunMyScene", 1.0f);
    return true;
}

// With no factory for Main, openScreen still returns an empty scene, so there is one to switch to.
void SplashScreen::RunMyScene() { eng::director().replaceScene(shell::openScreen(shell::Screen::Main)); }
