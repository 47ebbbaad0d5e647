// The runner puts an application on an engine with a platform's backends: the launch order, a
// frame that is shown only when the engine is not paused, the application's life, and the end
// in reverse (scenes leave while the application object still exists).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/runner/runner.h"
#include "engine/scene.h"

namespace {

// Drives an eng::Runner with stub backends and checks it from the outside. The fixture owns the
// backends, the Journal and the alive flag; start hands them to a new Runner, and the probe
// application and its scene write to the same Journal. A test then runs frames, pauses the engine
// or destroys the runner, and compares the noted events or the number of presented frames. The
// runner has to go before the fixture does, since the probes hold references and pointers to the
// fixture's members.
class CountingRender : public eng::RenderBackend {
public:
    int presented = 0;
    eng::TexturePtr loadTexture(const std::string&) override { return nullptr; }
    eng::TexturePtr renderText(const std::string&, const eng::TextStyle&) override { return nullptr; }
    void present(const eng::DrawList&) override { ++presented; }
};

class NoPlatform : public eng::PlatformServices {
public:
    void openUrl(const std::string&) override {}
};

// What the probes note, in order, and the engine's own log lines beside.
struct Journal : eng::TraceSink {
    // Kept apart so that events can be compared whole and in order, while the engine's lines are
    // only searched for a phrase.
    std::vector<std::string> events, lines;
    void traceLine(std::string_view line) override { lines.emplace_back(line); }
    void note(std::string event) { events.push_back(std::move(event)); }
};

// A scene that notes when it leaves and whether the application was still there then.
class NotingScene : public eng::Scene {
public:
    Journal* journal = nullptr;
    // Points at the fixture's flag and not into the application, so it can still be read after the
    // application is destroyed. Both pointers must be set before the scene can leave, because
    // onExit uses them unchecked.
    const bool* appAlive = nullptr;
    void onExit() override {
        journal->note(std::string("scene leaves, application ") + (*appAlive ? "alive" : "gone"));
        eng::Scene::onExit();
    }
};

class ProbeApp : public eng::Application {
public:
    ProbeApp(Journal& journal, bool& alive, bool finishes) : journal_(journal), alive_(alive), finishes_(finishes) {
        alive_ = true;
        journal_.note(std::string("application made, engine ") + (eng::Engine::current() ? "current" : "missing"));
    }
    ~ProbeApp() override {
        alive_ = false;
        journal_.note("application gone");
    }
    // The scene is handed over whatever finishes_ says, so a false return tests the reported
    // result and not a missing scene.
    bool launchFinished() override {
        journal_.note("launch");
        auto scene = eng::create<NotingScene>();
        scene->journal = &journal_;
        scene->appAlive = &alive_;
        eng::director().runWithScene(scene);
        return finishes_;
    }
    void enteredBackground() override { journal_.note("background"); }
    void willEnterForeground() override { journal_.note("foreground"); }

private:
    Journal& journal_;
    bool& alive_;
    bool finishes_;
};

struct RunnerTest : ::testing::Test {
    CountingRender render;
    eng::RecordingAudio audio;
    NoPlatform platform;
    Journal journal;
    bool appAlive = false;

    // The factory captures `finishes` by reference, so it may run only while start is still on the
    // stack: the Runner has to make its application during construction.
    std::unique_ptr<eng::Runner> start(bool finishes) {
        eng::RunnerOptions options;
        options.designSize = {746, 1024};
        return std::make_unique<eng::Runner>(options, eng::Backends{render, audio, platform, &journal},
                                             [&] { return std::make_unique<ProbeApp>(journal, appAlive, finishes); });
    }
};

TEST_F(RunnerTest, TheLaunchHappensOnACurrentEngineAndTheEndRunsInReverse) {
    auto runner = start(true);
    EXPECT_TRUE(runner->launched());
    ASSERT_TRUE(runner->frame(0));   // the first scene enters
    runner.reset();
    EXPECT_EQ(eng::Engine::current(), nullptr);
    const std::vector<std::string> expected{"application made, engine current", "launch",
                                            "scene leaves, application alive", "application gone"};
    EXPECT_EQ(journal.events, expected);
}

TEST_F(RunnerTest, APausedEngineStepsButShowsNothingAndTheLifeReachesTheApplication) {
    auto runner = start(true);
    EXPECT_TRUE(runner->frame(0));
    EXPECT_TRUE(runner->frame(1.0 / 60));
    EXPECT_EQ(render.presented, 2);
    runner->director().pause();
    EXPECT_FALSE(runner->frame(1.0 / 60)) << "a paused engine draws nothing";
    EXPECT_FALSE(runner->advance(1.0 / 60));
    EXPECT_EQ(render.presented, 2);
    // Two shown frames, the paused frame and the paused advance make 4: steps count even when
    // nothing is presented.
    EXPECT_EQ(runner->framesRun(), 4u);
    runner->director().resume();
    EXPECT_TRUE(runner->frame(1.0 / 60));
    EXPECT_EQ(render.presented, 3);

    runner->enterBackground();
    runner->enterForeground();
    // The journal already holds the making and the launch, so only the last two entries are
    // compared.
    EXPECT_EQ(journal.events[journal.events.size() - 2], "background");
    EXPECT_EQ(journal.events.back(), "foreground");
}

TEST_F(RunnerTest, ALaunchThatDoesNotFinishIsSaidAndNoApplicationIsHarmless) {
    auto runner = start(false);
    EXPECT_FALSE(runner->launched());
    bool said = false;
    for (const std::string& l : journal.lines) said = said || l.find("did not finish launching") != std::string::npos;
    EXPECT_TRUE(said);

    // Destroyed first so that its engine is gone before the bare runner brings up another.
    runner.reset();
    eng::Runner bare({}, eng::Backends{render, audio, platform, nullptr}, nullptr);
    EXPECT_FALSE(bare.launched());
    EXPECT_EQ(bare.app(), nullptr);
    bare.enterBackground();   // nothing to tell
    EXPECT_TRUE(bare.frame(0));
}

}   // namespace
