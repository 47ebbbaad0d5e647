// SplashScreen: the first scene. Shows "Splash.png" for 1.0 s, then replaces itself with the main
// screen, without a transition. It has no touch or key handling.
#pragma once

#include "engine/scene.h"
#include "shell/navigation.h"

class SplashScreen : public eng::Layer {
public:
    static eng::ScenePtr scene();
    bool init() override;
    std::string_view className() const override { return shell::screenName(shell::Screen::Splash); }

    // Timer callback: switches to the main screen.
    void RunMyScene();
};
