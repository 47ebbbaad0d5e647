// The monkey through the whole game for a simulated hour (TUMBLEROOT_MONKEY_HOURS raises it), and
// each of its alarms on a small application built to trip it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "tools/monkey/monkey.h"

namespace {

TEST(Monkey, ASeededToddlerPlaysTheWholeGameWithoutAFault) {
    monkey::Options options;
    options.seed = 5;
    const char* hours = std::getenv("TUMBLEROOT_MONKEY_HOURS");
    options.hours = hours != nullptr && std::atof(hours) > 0 ? std::atof(hours) : 1;
    const monkey::Report report = monkey::run(options);
    std::cout << monkey::describe(report);
    EXPECT_TRUE(report.passed());
    EXPECT_GT(report.events, 500u);
    EXPECT_GE(report.sceneVisits.size(), 6u);   // it finds its way well past the first screens
}

// One scene whose layer misbehaves in the way `Fault` says, a few seconds after the launch.
enum class Fault { InputLeftOff, NodesPileUp, EngineError };

template <Fault fault>
class FaultyApp : public eng::Application {
public:
    bool launchFinished() override {
        auto scene = eng::create<eng::Scene>();
        auto layer = eng::create<eng::Layer>();
        scene->addChild(layer);
        eng::Layer* raw = layer.get();
        layer->schedule([raw](float) { misbehave(*raw); }, "misbehave", 1.0f);
        eng::director().runWithScene(scene);
        return true;
    }
    void enteredBackground() override { eng::director().pause(); }
    void willEnterForeground() override { eng::director().resume(); }

private:
    static void misbehave(eng::Layer& layer) {
        static int calls = 0;
        ++calls;
        if constexpr (fault == Fault::InputLeftOff) {
            if (calls == 3) eng::director().setDispatchEnabled(false);
        } else if constexpr (fault == Fault::NodesPileUp) {
            layer.addChild(eng::create<eng::Node>());   // one more every second, never removed
        } else {
            if (calls == 3) eng::logLine("engine", "a fault");
        }
    }
};

template <Fault fault>
monkey::Report runOn(double hours) {
    monkey::Options options;
    options.hours = hours;
    options.growthWindowSeconds = 30;
    options.entryPoint = [] { return std::make_unique<FaultyApp<fault>>(); };
    return monkey::run(options);
}

TEST(Monkey, RaisesEachAlarm) {
    const monkey::Report stuck = runOn<Fault::InputLeftOff>(0.1);
    ASSERT_EQ(stuck.failures.size(), 1u);
    EXPECT_NE(stuck.failures[0].find("stuck screen: input off since 3."), std::string::npos) << stuck.failures[0];

    const monkey::Report growing = runOn<Fault::NodesPileUp>(0.1);
    ASSERT_FALSE(growing.failures.empty());
    EXPECT_NE(growing.failures[0].find("keeps growing"), std::string::npos) << growing.failures[0];

    const monkey::Report error = runOn<Fault::EngineError>(0.1);
    ASSERT_FALSE(error.failures.empty());
    EXPECT_NE(error.failures[0].find("log engine \"a fault\""), std::string::npos) << error.failures[0];
}

}   // namespace
