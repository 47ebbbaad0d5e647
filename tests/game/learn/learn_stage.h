// The stage of the Learn and Count scene tests: a bare engine on the real assets, stand-ins of the
// mode selection and the category screen in the registry (where the back button and the home
// button lead), and one scene opened with the switches
// its build reads. Times are counted from the frame the scene entered.
//
//   LearnStage stage;
//   view1& scene = stage.openLearn(content::kToys, true);
//   stage.advanceTo(1.5);
//   stage.tapOn(*scene.nextButton());
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "learn/view1.h"
#include "learn/view1_count.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "shell/navigation.h"
#include "shell/screen_scene.h"
#include "tests/support/game_run.h"

namespace learntest {

template <shell::Screen screen>
class StandIn : public eng::Layer {
public:
    std::string_view className() const override { return shell::screenName(screen); }
};

struct LearnStage {
    LearnStage() : run(eng::headless::defaultResourceDir()) {
        shell::registerScreen(shell::Screen::ModeSelection,
                              [] { return shell::sceneWith<StandIn<shell::Screen::ModeSelection>>(); });
        shell::registerScreen(shell::Screen::Level, [] { return shell::sceneWith<StandIn<shell::Screen::Level>>(); });
        is_sndON = true;
        LanguageID = 13;
        letter_case = 1;
    }

    // Builds the scene of class T and lets it enter; `randoms` are served first to the random source.
    template <class T>
    T& open(const std::vector<std::uint32_t>& randoms = {}) {
        run.harness.injectRandom(randoms);
        eng::ScenePtr scene = T::scene();
        T* layer = nullptr;
        for (const eng::NodePtr& child : scene->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) layer = found;
        eng::director().replaceScene(scene);
        run.harness.frames(1);
        enteredAt = run.harness.now();
        held = scene;
        EXPECT_NE(layer, nullptr);
        return *layer;
    }
    view1& openLearn(int category, bool catalogueOrder, const std::vector<std::uint32_t>& randoms = {}) {
        which_Level = category;
        objectOrder = catalogueOrder;
        return open<view1>(randoms);
    }
    view1_count& openCount(const std::vector<std::uint32_t>& randoms = {}) { return open<view1_count>(randoms); }

    double since() const { return run.harness.now() - enteredAt; }
    void advanceTo(double secondsAfterEntering) {
        const double left = enteredAt + secondsAfterEntering - run.harness.now();
        if (left > 0) run.harness.advance(left);
    }
    // A tap on the centre of the node's box as it is now, served in the next frame.
    void tapOn(const eng::Node& node) {
        run.harness.tap(gametest::windowCenterOf(node));
        run.harness.frames(1);
    }
    void tapAt(eng::Vec2 windowPoint) {
        run.harness.tap(windowPoint);
        run.harness.frames(1);
    }
    // Log lines containing `needle`, and the time of each after the scene entered.
    std::vector<double> timesOf(std::string_view needle) const {
        std::vector<double> times;
        for (const std::string& line : test_support::linesWith(run.harness.lines(), needle))
            times.push_back(gametest::timeOf(line) - enteredAt);
        return times;
    }
    std::size_t count(std::string_view needle) const { return run.harness.countLines(needle); }
    // Index of the first log line at or after `from` containing `needle`; -1 when none.
    long indexOf(std::string_view needle, long from = 0) const {
        return test_support::indexWith(run.harness.lines(), needle, from);
    }
    std::string firstLineWith(std::string_view needle) const {
        return test_support::firstWith(run.harness.lines(), needle);
    }

    gametest::BareRun run;
    eng::ScenePtr held;
    double enteredAt = 0;
};

// A point of sky the scenes leave empty (no button, bubble, object or cloud): a tap there only
// ends a touch.
inline eng::Vec2 emptySky() { return shell::designPoint(200, 850); }

inline std::string fileOf(const eng::Node* node) {
    if (node == nullptr) return "(none)";
    const std::string extra = node->dumpExtra();
    const std::size_t at = extra.find("file=\"");
    if (at == std::string::npos) return {};
    const std::size_t end = extra.find('"', at + 6);
    return extra.substr(at + 6, end - at - 6);
}

inline std::string textOf(const eng::Label* label) { return label != nullptr ? label->getString() : "(none)"; }

}   // namespace learntest
