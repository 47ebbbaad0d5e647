/*
 * Plays the game in simulated time by random actions and judges its log and node tree as it goes.
 * run() sets up the host, the harness and a Watch, then calls act() until the hours are played or
 * a failure is on record. act() does one thing and lets time pass through play(), which steps the
 * harness and has the Watch look after each step. The Watch fills the Report that run() returns
 * and describe() turns into text. The choices all come from one seeded generator, so adding,
 * dropping or reordering a draw changes what a given seed plays.
 */
#include "tools/monkey/monkey.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "engine/scene.h"
#include "game/game_screens.h"
#include "shell/entry.h"
#include "shell/globals.h"
#include "shell/logging_host.h"
#include "shell/metrics.h"

namespace monkey {
namespace {
using Random = std::mt19937;
using eng::headless::Harness;

// The tags under which the game chatters in normal play (the host bridge's debug lines). Every
// other part logs only when it meets a fault: a file it could not read, a store it could not
// write, a node tree misused, content asked for out of range, a host method not found.
const std::set<std::string, std::less<>> kChatterTags = {"main", "GoogleAnalyticsJni"};

// Draws from low up to but not including high. The standard leaves the distributions' algorithms
// open, so a seed may play differently with another standard library.
double uniform(Random& random, double low, double high) { return std::uniform_real_distribution<>(low, high)(random); }
bool chance(Random& random, double p) { return std::bernoulli_distribution(p)(random); }

// What a host application does on its own now and then: the callbacks with plausible arguments.
// `wait` plays on for a while (watched), as the toddler would.
using Wait = std::function<void(double seconds)>;
using HostCall = std::function<void(Random&, Harness&, const Wait& wait)>;
// Whatever the callback puts into `result` is dropped; a fault shows up through the log or the
// tree.
void call(const std::string& name, std::vector<std::string> args) {
    std::optional<std::string> result;
    shell::callNativeCallback(name, args, result);
}
// Built once, on first use. act() picks an entry by index with equal odds, so a new or moved entry
// changes the play of existing seeds.
const std::vector<HostCall>& hostCalls() {
    static const std::vector<HostCall> calls = {
        [](Random& r, Harness&, const Wait&) {
            call("ScaleMyView", {std::to_string(std::uniform_int_distribution<>(60, 110)(r))});
        },
        [](Random& r, Harness&, const Wait&) { call("isMoreAppShowFromService", {chance(r, 0.5) ? "true" : "false"}); },
        [](Random& r, Harness&, const Wait&) {
            call("isshowFullAdAtLevelScreenFromService", {chance(r, 0.5) ? "true" : "false"});
        },
        [](Random& r, Harness&, const Wait&) { call("FullAdClosedCallback", {chance(r, 0.5) ? "true" : "false"}); },
        [](Random&, Harness& h, const Wait&) { call("getMorePath", {h.engine().files().fullPath("Bubbles.png")}); },
        [](Random&, Harness&, const Wait&) { call("getMoreAppExtras", {"5,7"}); },
        [](Random&, Harness&, const Wait&) {
            call("getMoreAppImgPath", {"Bubbles.png", "https://tumbleroot.example/a"});
        },
        [](Random&, Harness&, const Wait&) { call("isSoundFIleExist", {"bubble pop.mp3"}); },
        [](Random& r, Harness&, const Wait&) {
            call(chance(r, 0.5) ? "InternetTrueCallback" : "InternetFalseCallback", {});
        },
        [](Random& r, Harness&, const Wait&) {
            call(chance(r, 0.5) ? "SignInSuccessfully" : "SignOutSuccessfully", {});
        },
        [](Random& r, Harness&, const Wait& wait) {   // the host pauses the view for a while (an ad)
            call("PauseView", {});
            // The wait ends early once a failure is recorded, but ResumeView still follows, so the
            // pair stays matched.
            wait(uniform(r, 0.5, 8));
            call("ResumeView", {});
        },
    };
    return calls;
}

// Counts the node itself, so a childless one gives 1, and hidden nodes too, since a leak need not
// be visible.
std::size_t countNodes(const eng::Node& node) {
    std::size_t n = 1;
    for (const eng::NodePtr& child : node.getChildren()) n += countNodes(*child);
    return n;
}

// The window-space centres of the visible things a toddler would aim at.
void collectTargets(const eng::Node& node, std::vector<eng::Vec2>& out, eng::Size window) {
    for (const eng::NodePtr& child : node.getChildren()) {
        // Skipping here drops the whole subtree: what lies under a hidden node is not shown
        // either.
        if (!child->isVisible()) continue;
        const std::string_view kind = child->kind();
        if (kind == "sprite" || kind == "item" || kind == "label" || kind == "skeleton") {
            const eng::Rect box = child->getBoundingBox();
            // The box is in the parent's coordinates, so `node` converts its centre, not `child`.
            const eng::Vec2 centre =
                node.convertToWorldSpace({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
            if (centre.x >= 0 && centre.y >= 0 && centre.x <= window.width && centre.y <= window.height)
                out.push_back(centre);
        }
        // Reached even when the child's own centre lies outside the window, as its descendants may
        // still be inside.
        collectTargets(*child, out, window);
    }
}

long peakMemoryKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Watches the log and the tree after every step of play, and keeps the figures.
class Watch {
public:
    // Keeps references to the harness and the report, so both must outlive it.
    Watch(Harness& harness, Report& report, double windowSeconds)
        : harness_(harness), report_(report), windowSeconds_(windowSeconds) {}

    void afterStep() {
        // Comes first because the checks below use the scene name and the time of the last scene
        // line that it updates.
        readLog();
        const eng::Director& director = eng::director();
        const double now = harness_.now();
        const double elapsed = now - lastStep_;
        lastStep_ = now;
        // Only running time counts: a paused engine (in the background, under an ad) is not stuck.
        if (director.isDispatchEnabled()) {
            // One step with input on ends the spell; short spells do not add up.
            inputOffSince_ = -1;
            inputOffFor_ = 0;
        } else if (!director.isPaused()) {
            // While the engine is paused neither branch runs: the start and the sum are kept, and
            // because lastStep_ has moved on, the paused time is not added later.
            if (inputOffSince_ < 0) inputOffSince_ = now;
            inputOffFor_ += elapsed;
            // Both times come from the same clock reading within a step, so a scene line read in
            // the very step where input was first found off counts as asked for during the spell.
            if (inputOffFor_ > kStuckSeconds && lastSceneAsked_ < inputOffSince_)
                fail("stuck screen: input off since " + stamp(inputOffSince_) + " on " + scene_);
        }
        if (now >= nextCount_) {
            // Walking the whole tree after each step would be slow, so it is done about once in
            // five simulated seconds, starting with the first step.
            nextCount_ = now + 5;
            countTree(now);
        }
    }

    void fail(const std::string& why) {
        // Copied at the first failure alone, so the lines lead up to the cause and not to what
        // followed from it. When readLog() reports a line, that line is already the last one here.
        if (report_.failures.empty()) report_.linesBeforeFailure.assign(recent_.begin(), recent_.end());
        // Messages past the tenth are dropped, which does not change the verdict: passed() asks
        // just whether the list is empty.
        if (report_.failures.size() < 10) report_.failures.push_back(stamp(harness_.now()) + " " + why);
    }
    bool failed() const { return !report_.failures.empty(); }

private:
    static std::string stamp(double t) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", t);
        return text;
    }

    void readLog() {
        for (const std::string& line : harness_.lines()) {
            recent_.push_back(line);
            if (recent_.size() > kRecentLines) recent_.pop_front();
            // In "1.000 scene Main_Screen none 0" the kind starts at 6, just after the time
            // stamp's blank.
            const std::size_t kindAt = line.find(' ') + 1;
            const std::string_view rest = std::string_view(line).substr(kindAt);
            if (rest.rfind("scene ", 0) == 0) {
                // The name starts at 6, after "scene ", and runs to the next blank: for "scene
                // Main_Screen none 0" that is 17 - 6 = 11 characters. Without a further blank,
                // substr() stops at the end of the line.
                scene_ = std::string(rest.substr(6, rest.find(' ', 6) - 6));
                ++report_.sceneVisits[scene_];
                lastSceneAsked_ = harness_.now();
            } else if (rest.rfind("error ", 0) == 0) {
                fail(line);
            } else if (rest.rfind("log ", 0) == 0) {
                const std::string_view tag = rest.substr(4, rest.find(' ', 4) - 4);
                // Counted before it is judged, so the tag of a failing line appears in the report
                // as well.
                ++report_.logLines[std::string(tag)];
                if (kChatterTags.count(tag) == 0) fail(line);
            }
        }
        // Without this the same lines would be read, counted and reported again after the next
        // step.
        harness_.clearLines();
    }

    void countTree(double now) {
        const eng::Scene* scene = eng::director().getRunningScene();
        if (scene == nullptr) return;
        const std::size_t nodes = countNodes(*scene);
        if (nodes > report_.largestNodeCount) {
            report_.largestNodeCount = nodes;
            report_.largestNodeScene = scene_;
        }
        if (nodes > kMaxNodes) fail(scene_ + " holds " + std::to_string(nodes) + " nodes");
        // The largest tree of each screen per window of play; growth every window, many in a
        // row, is a leak, not a busy screen.
        const int window = static_cast<int>(now / windowSeconds_);
        // A window in which the screen was not counted leaves no entry, so a screen seen in
        // windows 0, 1 and 4 has those three as neighbours.
        auto& maxima = windowMaxima_[scene_];
        if (maxima.empty() || maxima.back().first != window) maxima.push_back({window, 0});
        maxima.back().second = std::max(maxima.back().second, nodes);
        // Six rises in a row need seven maxima. The seventh arrives with the first count of a new
        // window, so growth is judged at that moment: 100, 110, 120, 130, 140, 150 and then 160
        // fails, while a second 150 does not.
        if (maxima.size() > static_cast<std::size_t>(kGrowthWindows)) {
            bool growing = true;
            for (std::size_t i = 1; i < maxima.size(); ++i)
                growing = growing && maxima[i].second > maxima[i - 1].second;
            if (growing)
                fail(scene_ + " keeps growing: its largest tree went from " + std::to_string(maxima.front().second) +
                     " to " + std::to_string(maxima.back().second) + " nodes over " + std::to_string(kGrowthWindows) +
                     " windows of play");
            // Back to six entries, so the next judgement waits until another window begins.
            maxima.erase(maxima.begin());
        }
    }

    static constexpr std::size_t kRecentLines = 60;
    Harness& harness_;
    Report& report_;
    double windowSeconds_;
    std::deque<std::string> recent_;
    std::string scene_ = "none";
    // Negative while input is on.
    double inputOffSince_ = -1;
    double inputOffFor_ = 0;   // running (unpaused) seconds since then
    double lastStep_ = 0;
    double lastSceneAsked_ = 0;
    double nextCount_ = 0;
    // By screen: window number and largest node count, oldest first.
    std::map<std::string, std::vector<std::pair<int, std::size_t>>> windowMaxima_;
};

// Plays for `seconds`, a sixth of a second at a time, watching after each.
void play(Harness& harness, Watch& watch, double seconds) {
    for (double left = seconds; left > 0 && !watch.failed(); left -= 1.0 / 6) {
        // A full step is 10 frames at 60 a second. The rest is cut to whole frames but is at least
        // one: 0.06 s gives 3, 0.01 s gives 1.
        harness.frames(left >= 1.0 / 6 ? 10 : std::max(1, static_cast<int>(left * 60)));
        watch.afterStep();
    }
}

// One thing a toddler does, then the pause before the next.
void act(Random& random, Harness& harness, Watch& watch) {
    const eng::Size window = eng::director().getWinSize();
    const auto anywhere = [&] {
        // Braces fix the order of evaluation, so x is drawn before y with any compiler.
        return eng::Vec2{static_cast<float>(uniform(random, 0, window.width)),
                         static_cast<float>(uniform(random, 0, window.height))};
    };
    // One draw picks the action by cumulative odds: 55% a tap on something shown, 15% a tap
    // anywhere, 10% a drag, 5% back, 3% background, 7% a host call and 5% just looking.
    const double roll = uniform(random, 0, 1);
    if (roll < 0.55) {   // a tap on something shown
        std::vector<eng::Vec2> targets;
        if (const eng::Scene* scene = eng::director().getRunningScene()) collectTargets(*scene, targets, window);
        // With no targets, size() - 1 would wrap round to a huge index, hence the tap anywhere.
        harness.tap(targets.empty()
                        ? anywhere()
                        : targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(random)]);
    } else if (roll < 0.70) {
        harness.tap(anywhere());
    } else if (roll < 0.80) {   // a drag, over a few frames
        eng::Vec2 p = anywhere();
        harness.down(p);
        for (int i = std::uniform_int_distribution<>(2, 12)(random); i > 0; --i) {
            // The point is not held inside the window, so a drag may run off its edge.
            p.x += static_cast<float>(uniform(random, -60, 60));
            p.y += static_cast<float>(uniform(random, -60, 60));
            harness.frames(1);
            harness.move(p);
        }
        harness.up(p);
    } else if (roll < 0.85) {
        harness.back();
    } else if (roll < 0.88) {   // the tablet put down, picked up again
        harness.background();
        // Time in the background is watched too, and foreground() follows even if play() stops
        // early.
        play(harness, watch, uniform(random, 0.5, 30));
        harness.foreground();
    } else if (roll < 0.95) {
        const auto& calls = hostCalls();
        // The wait handed over is play() with the same Watch, so a callback's waiting is checked
        // like any other play.
        calls[std::uniform_int_distribution<std::size_t>(0, calls.size() - 1)(random)](
            random, harness, [&](double seconds) { play(harness, watch, seconds); });
    }
    // else: the toddler looks for a while
    play(harness, watch, roll >= 0.95 ? uniform(random, 3, 20) : uniform(random, 0.05, 2.5));
}
}   // namespace

Report run(const Options& options) {
    Report report;
    const auto start = std::chrono::steady_clock::now();
    shell::resetGlobals();
    shell::LoggingHost host;
    // `host` is a local, so the pointer must be taken back before run() returns.
    shell::setHost(&host);
    {
        // The inner block destroys the harness while the host is still installed and alive, so
        // calls to the host during teardown have somewhere to go.
        eng::headless::HarnessOptions harnessOptions;
        harnessOptions.seed = options.seed;
        harnessOptions.resourceDir = options.resourceDir;
        harnessOptions.designSize = {shell::kDesignWidth, shell::kDesignHeight};
        Harness harness(
            harnessOptions, options.entryPoint ? options.entryPoint : [] { return game::createApplication(); });
        Watch watch(harness, report, options.growthWindowSeconds);
        Random random(options.seed);
        const double end = options.hours * 3600;
        double nextProgress = 3600;
        // Reads what start-up logged before anything is done; a fault there ends the run with 0
        // events.
        watch.afterStep();
        while (harness.now() < end && report.passed()) {
            act(random, harness, watch);
            ++report.events;
            if (options.progress && harness.now() >= nextProgress) {
                nextProgress += 3600;
                *options.progress << "monkey: " << static_cast<int>(harness.now() / 3600) << " h, " << report.events
                                  << " events" << std::endl;
            }
        }
        // Must be read inside the block, while the harness still exists.
        report.simulatedSeconds = harness.now();
    }
    shell::setHost(nullptr);
    // Taken after the block, so it includes setting up and tearing down the game.
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A high mark of the whole process, so earlier work in it, such as a previous run, counts too.
    report.peakMemoryKb = peakMemoryKb();
    return report;
}

std::string describe(const Report& report) {
    std::ostringstream out;
    // The lower bound on the wall time keeps the rate from dividing by zero in a report that was
    // never filled.
    out << "events " << report.events << " in " << report.simulatedSeconds / 3600 << " simulated hours, "
        << report.wallSeconds << " s of wall time ("
        << static_cast<long>(report.events / std::max(report.wallSeconds, 1e-9)) << " events/s)\n";
    out << "scenes";
    for (const auto& [scene, visits] : report.sceneVisits) out << " " << scene << "=" << visits;
    out << "\nlog lines";
    for (const auto& [tag, lines] : report.logLines) out << " " << tag << "=" << lines;
    out << "\nlargest tree " << report.largestNodeCount << " nodes (" << report.largestNodeScene << "), peak memory "
        << report.peakMemoryKb / 1024 << " MB\n";
    if (!report.failures.empty()) {
        out << "the log before the first failure:\n";
        for (const std::string& line : report.linesBeforeFailure) out << "  " << line << "\n";
    }
    for (const std::string& failure : report.failures) out << "FAILED " << failure << "\n";
    out << (report.passed() ? "passed\n" : "failed\n");
    return out.str();
}

}   // namespace monkey
