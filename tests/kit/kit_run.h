// A bare engine run for the kit's tests: an application that shows one empty scene with a layer,
// on the headless harness, with the kit's fixture folder as the resource folder.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "engine/scene.h"

namespace kittest {

class EmptyApp : public eng::Application {
public:
    bool launchFinished() override {
        auto scene = eng::create<eng::Scene>();
        layer = eng::create<eng::Layer>();
        scene->addChild(layer);
        eng::director().runWithScene(scene);
        return true;
    }
    void enteredBackground() override {}
    void willEnterForeground() override {}
    static inline eng::LayerPtr layer;
};

inline eng::headless::HarnessOptions fixtureOptions() {
    eng::headless::HarnessOptions options;
    options.resourceDir = TEST_FIXTURES;
    return options;
}

struct KitRun {
    KitRun() : harness(fixtureOptions(), [] { return std::make_unique<EmptyApp>(); }) {}
    ~KitRun() { EmptyApp::layer.reset(); }
    eng::headless::Harness harness;
    eng::Layer& layer() const { return *EmptyApp::layer; }
};

}  // namespace kittest
