// A small application of the tests' own for the headless harness and driver: one scene holding a
// layer of class "TestLayer" with a sprite from the fixture "box.png" and a label.
//
//   launch:    store int "launches" = 1, flush; run the scene
//   after 1 s: store int "draw" = a value from the engine's random source, flush
//   touch:     a tap on the sprite plays "pop.mp3"; a tap anywhere else plays "missing.mp3"
//   back key:  log line under "test"
//   background / foreground: pause / resume the engine and all effects
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/events.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace headlesstest {

inline std::string fixtureDir() { return TEST_FIXTURES "/headless"; }

class TestLayer : public eng::Layer {
public:
    std::string_view className() const override { return "TestLayer"; }

    bool init() override {
        if (!eng::Layer::init()) return false;
        box_ = eng::Sprite::create("box.png");
        box_->setPosition(100, 200);
        box_->setScale(2, 1.5f);
        box_->setRotation(90);
        addChild(box_, 2, 7);
        auto label = eng::Label::create("Hello \"world\"", "Arial Rounded MT Bold", 24);
        label->setPosition(373, 900);
        addChild(label, 1);
        auto hidden = eng::Sprite::create("box.png");
        hidden->setPosition(-10, 0);
        hidden->setVisible(false);
        hidden->setOpacity(128);
        addChild(hidden, -1);

        scheduleOnce(
            [](float) {
                eng::store().setInt("draw", static_cast<int>(eng::random32() % 1000));
                eng::store().flush();
            },
            "draw", 1.0f);

        auto touch = std::make_shared<eng::TouchListener>();
        touch->onBegan = [](const eng::Touch&) { return true; };
        touch->onEnded = [this](const eng::Touch& t) {
            const bool onBox = box_->getBoundingBox().contains(convertToNodeSpace(t.getLocation()));
            eng::audio().playEffect(onBox ? "pop.mp3" : "missing.mp3", false, 1, 0, 1);
        };
        addTouchListener(touch);
        auto keys = std::make_shared<eng::KeyListener>();
        keys->onReleased = [](eng::KeyCode) { eng::logLine("test", "back"); };
        addKeyListener(keys);
        return true;
    }

private:
    eng::SpritePtr box_;
};

class TestApp : public eng::Application {
public:
    bool launchFinished() override {
        eng::director().setDesignSize({746, 1024});
        eng::store().setInt("launches", 1);
        eng::store().flush();
        auto scene = eng::create<eng::Scene>();
        scene->addChild(eng::create<TestLayer>());
        eng::director().runWithScene(scene);
        return true;
    }
    void enteredBackground() override {
        eng::director().pause();
        eng::audio().pauseAllEffects();
    }
    void willEnterForeground() override {
        eng::director().resume();
        eng::audio().resumeAllEffects();
    }
};

inline std::unique_ptr<eng::Application> makeApp() { return std::make_unique<TestApp>(); }

// The test's native callbacks: "isThere FILE" answers whether the resource exists; "echo" returns
// nothing; every other name is unknown.
inline bool dispatch(const std::string& name, const std::vector<std::string>& args,
                     std::optional<std::string>& result) {
    if (name == "isThere") {
        result = eng::files().exists(args.empty() ? std::string() : args[0]) ? "true" : "false";
        return true;
    }
    return name == "echo";
}

}   // namespace headlesstest
