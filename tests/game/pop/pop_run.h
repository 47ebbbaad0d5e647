// Shared steps of the Pop scene's tests: the whole game launched, the scene built directly for a
// Category, and the ways to reach its bubbles.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <functional>

#include "engine/engine.h"
#include "pop/bubble_pop.h"
#include "pop/launchers.h"
#include "shell/globals.h"
#include "tests/support/game_run.h"

namespace poptest {

inline int framesFor(double seconds) { return static_cast<int>(std::lround(seconds * 60)); }

// A game run showing the Pop scene of `category`. `beforeTheScene` runs just before the build,
// to set a switch it reads. Returns with the scene running, before any of its timers has counted.
struct PopRun {
    explicit PopRun(int category = 1, const std::function<void()>& beforeTheScene = nullptr,
                    eng::headless::HarnessOptions options = {})
        : run(std::move(options)) {
        which_Level = category;
        if (beforeTheScene) beforeTheScene();
        eng::director().replaceScene(Bubble_Pop::scene());
        run.harness.frames(1);
        screen = run.screen<Bubble_Pop>();
        builtAt = run.harness.now();
    }

    // Advances until `seconds` after the build.
    void advanceTo(double seconds) {
        const int frames = framesFor(builtAt + seconds - run.harness.now());
        if (frames > 0) run.harness.frames(frames);
    }
    // A tap at a point of the layer (the window): served at the start of the next frame, whose
    // picture already shows the popped bubble shrunk to nothing.
    void tap(eng::Vec2 p) {
        run.harness.tap(p);
        run.harness.frames(1);
    }
    eng::Sprite& picture(int launcher) const { return *screen->sentPicture(launcher); }

    gametest::GameRun run;
    Bubble_Pop* screen = nullptr;
    double builtAt = 0;
};

inline int launcherOf(pop::TrackId track, int wave) { return pop::launcherIndex(track, wave); }

// The centre of the picture's box in the layer, where a tap pops it.
inline eng::Vec2 centreOf(const eng::Node& node) {
    const eng::Rect box = node.getBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

// The sound effects the scene itself started: every `effect play` line but those of the character
// layer, whose animal and sun play sounds of their own on their own timers.
inline std::size_t sceneSounds(const eng::headless::Harness& harness) {
    std::size_t count = 0;
    for (const std::string& line : harness.lines()) {
        if (line.find(" effect play ") == std::string::npos) continue;
        if (line.find("\"animal_") != std::string::npos || line.find("\"Sun ") != std::string::npos) continue;
        ++count;
    }
    return count;
}

// Stops every flight but those of the given launchers, so a tap can only reach their bubbles.
inline void flyAlone(const Bubble_Pop& screen, std::initializer_list<int> kept) {
    for (int i = 0; i < pop::kLauncherCount; ++i) {
        eng::Sprite* picture = screen.sentPicture(i);
        if (picture != nullptr && std::find(kept.begin(), kept.end(), i) == kept.end()) picture->stopAllActions();
    }
}

// Whether the picture has been popped (it shrinks to nothing at once).
inline bool popped(const eng::Node& picture) { return picture.getScaleX() == 0 && picture.getScaleY() == 0; }

}   // namespace poptest
