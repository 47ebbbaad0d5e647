// A stand-in for the screen the main screen leads to (the category screen):
// a scene whose main layer carries the real screen's class name, with the top strip and a back
// key that returns to the main screen. It keeps the title screen's exit working end to end
// until the real screen replaces it.
#pragma once

#include "engine/scene.h"
#include "shell/navigation.h"

class PlaceholderScreen : public eng::Layer {
public:
    bool init() override;
    // Timer callback: from 2.0 s after the build, the back key returns to the main screen.
    void EnabledKeyBack();
};

class Level_Screen : public PlaceholderScreen {
public:
    static eng::ScenePtr scene();
    bool init() override;
    std::string_view className() const override { return shell::screenName(shell::Screen::Level); }
};

