// One frame of the Play scene at level 9, the busiest level: six bubbles on their paths with
// their pictures, the character layer's four skeletons, the drifting clouds and every bubble
// stream emitter the turns have left, stepped and drawn into the headless draw list (which only
// counts). The game is played up to level 9 first by tapping the carriers; then turns come and
// time out while the frames are measured. Reported as time per frame, draw commands per frame and the nodes in the scene at the end.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "game/game_screens.h"
#include "play/play_scene.h"
#include "shell/globals.h"
#include "shell/metrics.h"

namespace {

class PlayApp : public eng::Application {
public:
    bool launchFinished() override {
        game::registerScreens();
        which_Level = 8;
        Which_Animation_Selected = 9;
        eng::director().runWithScene(view2_LetsPlay::scene());
        return true;
    }
    void enteredBackground() override {}
    void willEnterForeground() override {}
};

view2_LetsPlay* playScene() {
    eng::Scene* scene = eng::director().getRunningScene();
    if (scene == nullptr) return nullptr;
    for (const eng::NodePtr& child : scene->getChildren())
        if (auto* layer = dynamic_cast<view2_LetsPlay*>(child.get())) return layer;
    return nullptr;
}

// Taps the carriers in sight until level 9's first turn has its bubbles out.
bool playToLevelNine(eng::headless::Harness& harness) {
    for (int frame = 0; frame < 60 * 600; ++frame) {
        view2_LetsPlay* scene = playScene();
        if (scene == nullptr) return false;
        if (scene->playLevel() == play::kLastLevel && scene->bubble(6)->isVisible()) return true;
        for (int n = 1; n <= play::kBubbleCount; ++n) {
            const eng::Sprite& bubble = *scene->bubble(n);
            if (bubble.getTag() == scene->targetItem() && bubble.isVisible() && bubble.getScaleX() > 0 &&
                scene->bubblePicture(n)->isVisible()) {
                harness.tap(bubble.getPosition());
                break;
            }
        }
        harness.frames(1);
    }
    return false;
}

int countNodes(const eng::Node& node) {
    int count = 1;
    for (const eng::NodePtr& child : node.getChildren()) count += countNodes(*child);
    return count;
}

void BM_PlayFrameAtLevelNine(benchmark::State& state) {
    eng::headless::HarnessOptions options;
    options.designSize = {shell::kDesignWidth, shell::kDesignHeight};
    eng::headless::Harness harness(options, [] { return std::make_unique<PlayApp>(); });
    harness.frames(2);
    if (!playToLevelNine(harness)) {
        state.SkipWithError("the game did not reach level 9 (are the assets built?)");
        return;
    }
    double commands = 0;
    for (auto _ : state) {
        harness.frames(1);
        commands += static_cast<double>(harness.render().lastFrameCommands());
    }
    state.counters["draw_commands"] = commands / static_cast<double>(state.iterations());
    state.counters["nodes"] = countNodes(*eng::director().getRunningScene());
}
BENCHMARK(BM_PlayFrameAtLevelNine)->Unit(benchmark::kMillisecond);

}   // namespace
