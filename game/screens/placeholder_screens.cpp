/*
 * Builds a bare scene layer from the top strip and a one-shot timer, which later attaches a key
 * listener. The listener ignores the key code, so releasing any key starts the round fade to the
 * main screen.
 */
#include "screens/placeholder_screens.h"

#include "engine/engine.h"
#include "engine/events.h"
#include "shell/black_strip.h"
#include "shell/globals.h"
#include "shell/navigation.h"
#include "shell/screen_scene.h"

bool PlaceholderScreen::init() {
    if (!Layer::init()) return false;
    addChild(BlackStrip::create(), kBlackStripZOrder);
    scheduleOnce([this](float) { EnabledKeyBack(); }, "EnabledKeyBack", 2.0f);
    return true;
}

void PlaceholderScreen::EnabledKeyBack() {
    auto listener = std::make_shared<eng::KeyListener>();
    listener->onReleased = [this](eng::KeyCode) {
        unscheduleAllCallbacks();
        eng::director().replaceScene(shell::openScreen(shell::Screen::Main), eng::Transition::roundFade(1.0f));
    };
    addKeyListener(listener);
}

bool Level_Screen::init() {
    // The base builds first, so when it fails isMainScreen keeps its old value.
    if (!PlaceholderScreen::init()) return false;
    isMainScreen = false;
    return true;
}

eng::ScenePtr Level_Screen::scene() { return shell::sceneWith<Level_Screen>(); }
