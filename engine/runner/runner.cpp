#include "engine/runner/runner.h"

#include "engine/log.h"

namespace eng {

namespace {
EngineConfig engineConfig(const RunnerOptions& options, const Backends& backends) {
    EngineConfig config{backends.render, backends.audio, backends.platform};
    config.resourceDir = options.resourceDir;
    config.storePath = options.storePath;
    config.seed = options.seed;
    config.designSize = options.designSize;
    config.trace = backends.trace;
    return config;
}
}   // namespace

Runner::Runner(const RunnerOptions& options, const Backends& backends, const EntryPoint& entry)
    : render_(backends.render), engine_(std::make_unique<Engine>(engineConfig(options, backends))) {
    if (entry) app_ = entry();
    launched_ = app_ && app_->launchFinished();
    if (app_ && !launched_) logLine("engine", "the application did not finish launching");
}

Runner::~Runner() {
    engine_->director().end();
    app_.reset();
    engine_.reset();
}

bool Runner::advance(double dt) {
    Director& director = engine_->director();
    director.frame(dt);
    ++frames_;
    return !director.isPaused();
}

bool Runner::frame(double dt) {
    if (!advance(dt)) return false;
    render_.present(engine_->director().drawList());
    return true;
}

void Runner::enterBackground() {
    if (app_) app_->enteredBackground();
}

void Runner::enterForeground() {
    if (app_) app_->willEnterForeground();
}

}   // namespace eng
