// The shape every screen of the game shares: a scene holding one new layer of the screen's own
// class, built (and so laid out) when the scene is made.
//
//   eng::ScenePtr Main_Screen::scene() { return shell::sceneWith<Main_Screen>(); }
#pragma once

#include "engine/scene.h"

namespace shell {

template <class ScreenLayer>
eng::ScenePtr sceneWith() {
    auto scene = eng::create<eng::Scene>();
    // A layer whose build failed leaves the scene empty rather than adding nothing as a child.
    if (auto layer = eng::create<ScreenLayer>()) scene->addChild(layer);
    return scene;
}

}   // namespace shell
