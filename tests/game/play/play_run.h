// Shared steps of the Play and score-screen tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "tests/support/log_lines.h"

namespace playtest {

// The running scene's main layer as T (null when it is another class).
template <class T>
T* runningScreen() {
    eng::Scene* scene = eng::director().getRunningScene();
    if (scene == nullptr) return nullptr;
    for (const eng::NodePtr& child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    return nullptr;
}

// The log lines containing `needle`, in log order.
inline std::vector<std::string> linesWith(const eng::headless::Harness& harness, std::string_view needle) {
    return test_support::linesWith(harness.lines(), needle);
}

}   // namespace playtest

// --- the Play scene --------------------------------------------------------------------------------

#include <functional>

#include "engine/sprite.h"
#include "game/game_screens.h"
#include "play/play_scene.h"
#include "shell/globals.h"
#include "tests/support/game_run.h"

namespace playtest {

// A Play scene built on its own on the real assets, for the Category and Character given, every
// screen registered so that its exits lead somewhere. `setup` runs before the build, to set the
// switches the build reads.
struct PlayRun {
    explicit PlayRun(int category = 4, int character = 2, const std::function<void()>& setup = nullptr)
        : run(eng::headless::defaultResourceDir()) {
        game::registerScreens();
        which_Level = category;
        Which_Animation_Selected = character;
        if (setup) setup();
        eng::director().replaceScene(view2_LetsPlay::scene());
        run.harness.frames(1);
        scene = runningScreen<view2_LetsPlay>();
        builtAt = run.harness.now();
    }
    // Runs until `seconds` after the build.
    void advanceTo(double seconds) {
        const double left = builtAt + seconds - run.harness.now();
        if (left > 0) run.harness.advance(left);
    }
    void tapAt(eng::Vec2 p) {
        run.harness.tap(p);
        run.harness.frames(1);
    }
    void tap(const eng::Node& node) { tapAt(gametest::windowPointOf(node)); }

    gametest::BareRun run;
    view2_LetsPlay* scene = nullptr;
    double builtAt = 0;
};

// Runs until a turn has just started (its idle prompt is pending and no award is under way), at
// most 30 s; whether one did.
inline bool waitForTurn(PlayRun& play, double atMost = 30) {
    auto turnRunning = [&] { return play.scene->isScheduled(view2_LetsPlay::kPromptTimer); };
    for (int frame = 0; frame < static_cast<int>(atMost * 60) && turnRunning(); ++frame) play.run.harness.frames(1);
    for (int frame = 0; frame < static_cast<int>(atMost * 60) && !turnRunning(); ++frame) play.run.harness.frames(1);
    return turnRunning();
}

// The time of the last log line containing `needle`; -1 when none.
inline double lastTimeOf(const eng::headless::Harness& harness, std::string_view needle) {
    const std::vector<std::string> lines = linesWith(harness, needle);
    return lines.empty() ? -1 : gametest::timeOf(lines.back());
}

// --- a player that reads only the node tree --------------------------------------------------------

// The Play layer of the running scene, found by its class name.
inline eng::Node* playLayer() {
    eng::Scene* scene = eng::director().getRunningScene();
    if (scene == nullptr) return nullptr;
    for (const eng::NodePtr& child : scene->getChildren())
        if (child->className() == "view2_LetsPlay") return child.get();
    return nullptr;
}

inline const eng::Sprite* asSprite(const eng::Node* node) { return dynamic_cast<const eng::Sprite*>(node); }

// The picture shown in the think cloud: the layer's one own sprite showing an Item picture.
inline std::string cloudPictureFile(const eng::Node& layer) {
    for (const eng::NodePtr& child : layer.getChildren()) {
        const eng::Sprite* sprite = asSprite(child.get());
        if (sprite != nullptr && sprite->file().rfind("view1_alpha", 0) == 0) return sprite->file();
    }
    return {};
}

// Where to tap the bubbles that are out and show the asked-for Item (window units).
inline std::vector<eng::Vec2> carriersInSight() {
    std::vector<eng::Vec2> out;
    const eng::Node* layer = playLayer();
    if (layer == nullptr) return out;
    const std::string wanted = cloudPictureFile(*layer);
    for (const eng::NodePtr& child : layer->getChildren()) {
        const eng::Sprite* bubble = asSprite(child.get());
        if (bubble == nullptr || bubble->file() != "Bubbles.png" || !bubble->isVisible() || bubble->getScaleX() == 0)
            continue;
        for (const eng::NodePtr& inner : bubble->getChildren()) {
            const eng::Sprite* picture = asSprite(inner.get());
            if (picture != nullptr && picture->isVisible() && picture->file() == wanted)
                out.push_back(gametest::windowPointOf(*bubble));
        }
    }
    return out;
}

// Taps one carrier in sight, unless the asked-for picture is `skipPicture`; whether it tapped.
// The tap is served at the start of the next frame, where the bubble still is.
inline bool tapACarrier(eng::headless::Harness& harness, const std::string& skipPicture = {}) {
    const eng::Node* layer = playLayer();
    if (layer == nullptr || (!skipPicture.empty() && cloudPictureFile(*layer) == skipPicture)) return false;
    const std::vector<eng::Vec2> carriers = carriersInSight();
    if (carriers.empty()) return false;
    harness.tap(carriers.front());
    return true;
}

// Taps every carrier in sight, a frame apart, until the scene has gone or `seconds` have passed.
inline void playFor(eng::headless::Harness& harness, double seconds) {
    const double until = harness.now() + seconds;
    while (harness.now() < until && playLayer() != nullptr) {
        tapACarrier(harness);
        harness.frames(1);
    }
}

// Plays (never completing a turn that asks for `skipPicture`) until the tap that reaches `level`.
inline bool reachLevel(PlayRun& play, int level, const std::string& skipPicture = {}) {
    for (int frame = 0; frame < 60 * 900 && play.scene->playLevel() < level; ++frame) {
        tapACarrier(play.run.harness, skipPicture);
        play.run.harness.frames(1);
    }
    return play.scene->playLevel() == level;
}

// Runs until the next-level panel is up (at most 10 s); whether it is.
inline bool waitForPanel(PlayRun& play) {
    auto up = [&] { return play.scene->panelBoard()->getPosition().x < 10000; };
    for (int frame = 0; frame < 600 && !up(); ++frame) play.run.harness.frames(1);
    return up();
}

// Taps carriers until `count` more have popped (at most `atMost` seconds); whether they did.
inline bool popCarriers(PlayRun& play, int count, double atMost = 20) {
    const std::size_t target = play.run.harness.countLines("bubble pop.mp3") + static_cast<std::size_t>(count);
    for (int frame = 0; frame < static_cast<int>(atMost * 60) && play.run.harness.countLines("bubble pop.mp3") < target;
         ++frame) {
        tapACarrier(play.run.harness);
        play.run.harness.frames(1);
    }
    return play.run.harness.countLines("bubble pop.mp3") == target;
}

// Plays until `level` is reached and its first turn has started.
inline bool playUntilLevel(PlayRun& play, int level, const std::string& skipPicture = {}) {
    return reachLevel(play, level, skipPicture) && waitForTurn(play);
}

}   // namespace playtest
