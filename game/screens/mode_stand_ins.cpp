/*
 * Builds a scene around one placeholder layer that remembers its mode, turns event dispatch on,
 * and after 3.0 s lets the back key lead to the mode selection.
 */
#include "screens/mode_stand_ins.h"

#include "engine/engine.h"
#include "kit/back_key.h"
#include "kit/leave.h"
#include "shell/black_strip.h"

eng::ScenePtr ModeStandIn::sceneFor(shell::Screen mode) {
    auto scene = eng::create<eng::Scene>();
    // If the layer cannot be created, the caller still gets a scene, only empty.
    if (auto layer = eng::create<ModeStandIn>(mode)) scene->addChild(layer);
    return scene;
}

bool ModeStandIn::init(shell::Screen mode) {
    if (!Layer::init()) return false;
    mode_ = mode;
    addChild(BlackStrip::create(), kBlackStripZOrder);
    eng::director().setDispatchEnabled(true);
    kit::scheduleBackKey(*this, 3.0f, [this] { EnabledKeyBack(); });
    return true;
}

void ModeStandIn::EnabledKeyBack() {
    if (!keyListener_) keyListener_ = kit::addBackKey(*this, [] { kit::leaveTo(shell::Screen::ModeSelection); });
}
