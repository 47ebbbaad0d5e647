// Stand-ins for the four mode scenes (Learn, Count, Play, Pop) until the real scenes arrive: a
// scene whose main layer carries the mode scene's class name (`view1`, `view1_count`,
// `view2_LetsPlay`, `Bubble_Pop`), with the top strip and a back key that returns to the mode
// selection with the usual round fade. They keep the mode selection's exits working end to end.
#pragma once

#include "engine/events.h"
#include "engine/scene.h"
#include "shell/navigation.h"

class ModeStandIn : public eng::Layer {
public:
    // A scene for the mode scene `mode` (Screen::Learn, Count, Play or Pop).
    template <shell::Screen mode>
    static eng::ScenePtr scene() {
        return sceneFor(mode);
    }
    static eng::ScenePtr sceneFor(shell::Screen mode);

    using eng::Layer::init;
    bool init(shell::Screen mode);
    std::string_view className() const override { return shell::screenName(mode_); }

    // Timer callback: from 3.0 s after the build, the back key returns to the mode selection.
    void EnabledKeyBack();

private:
    shell::Screen mode_ = shell::Screen::Learn;
    std::shared_ptr<eng::KeyListener> keyListener_;
};
