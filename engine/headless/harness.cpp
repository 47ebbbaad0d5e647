#include "engine/headless/harness.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/log.h"

namespace eng::headless {
namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;

}   // namespace

std::string defaultResourceDir() { return TUMBLEROOT_DEFAULT_RESOURCES; }

Harness::Harness(HarnessOptions options, EntryPoint entryPoint) : options_(std::move(options)) {
    if (options_.resourceDir.empty()) options_.resourceDir = defaultResourceDir();
    // Installed before the engine exists, so whatever it logs while starting is recorded too.
    trace::setSink(this);

    RunnerOptions runner;
    runner.resourceDir = options_.resourceDir;
    runner.storePath = options_.storePath;
    runner.seed = options_.seed;
    runner.designSize = options_.designSize;
    RenderBackend& render = options_.render ? *options_.render : render_;
    // The launch happens before the first frame, so all of it is stamped 0.000.
    runner_ = std::make_unique<Runner>(runner, Backends{render, audio_, platform_, this}, entryPoint);
}

Harness::~Harness() {
    runner_.reset();
    if (trace::sink() == this) trace::setSink(nullptr);
}

void Harness::runFrame() {
    // Frame k happens at t = k/60: the first one at t = 0 with nothing elapsed yet, every later
    // one 1/60 s after the one before. The clock counts frames, so it runs on while paused.
    runner_->frame(frame_ == 0 ? 0.0 : kFrameSeconds);
    ++frame_;
}

void Harness::frames(int count) {
    for (int i = 0; i < count; ++i) runFrame();
}

void Harness::advance(double seconds) {
    if (!(seconds > 0)) return;
    frames(static_cast<int>(std::llround(seconds * 60.0)));
}

double Harness::now() const { return static_cast<double>(frame_) * kFrameSeconds; }

void Harness::tap(Vec2 p) {
    runner_->engine().director().queueTouch(TouchPhase::Began, p);
    runner_->engine().director().queueTouch(TouchPhase::Ended, p);
}
void Harness::down(Vec2 p) { runner_->engine().director().queueTouch(TouchPhase::Began, p); }
void Harness::move(Vec2 p) { runner_->engine().director().queueTouch(TouchPhase::Moved, p); }
void Harness::up(Vec2 p) { runner_->engine().director().queueTouch(TouchPhase::Ended, p); }
void Harness::back() { runner_->engine().director().queueKey(KeyCode::Back, true); }

void Harness::background() { runner_->enterBackground(); }
void Harness::foreground() { runner_->enterForeground(); }

void Harness::injectRandom(const std::vector<std::uint32_t>& values) { runner_->engine().random().inject(values); }

std::string Harness::dump() const { return dumpScene(runner_->engine()); }

std::string Harness::storeListing() const { return eng::storeListing(runner_->engine().store()); }

bool Harness::hasLine(std::string_view needle) const { return countLines(needle) > 0; }

std::size_t Harness::countLines(std::string_view needle) const {
    std::size_t n = 0;
    for (const auto& line : lines_)
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}

void Harness::note(std::string_view kind, std::string_view details) {
    std::string line(kind);
    if (!details.empty()) line.append(" ").append(details);
    traceLine(line);
}

void Harness::traceLine(std::string_view line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", now());
    std::string full = stamp;
    full.append(line);
    if (options_.echo) {
        *options_.echo << full << '\n';
        options_.echo->flush();
    }
    lines_.push_back(std::move(full));
}

}   // namespace eng::headless
