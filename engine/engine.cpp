/*
 * Builds and tears down the engine context behind two global pointers. The engine pointer is
 * cleared in the destructor's body, before any member is destroyed; the one to the internal state
 * lasts until that member goes, after the director.
 */
#include "engine/engine.h"

#include <cassert>

#include "engine/engine_internal.h"

namespace eng {

namespace {
Engine* gCurrent = nullptr;
Engine::Internal* gLiveInternal = nullptr;
}   // namespace

Engine::Internal::Internal() { gLiveInternal = this; }

Engine::Internal::~Internal() {
    // An instance created later has already taken over the pointer, which then stays.
    if (gLiveInternal == this) gLiveInternal = nullptr;
}

Engine::Internal* Engine::Internal::live() { return gLiveInternal; }

Engine::Engine(const EngineConfig& config)
    : render_(config.render),
      audio_(config.audio),
      platform_(config.platform),
      trace_(config.trace),
      textures_(config.render, files_),
      random_(config.seed),
      internal_(std::make_unique<Internal>()) {
    gCurrent = this;
    trace::setSink(config.trace);
    files_.setResourceDir(config.resourceDir);
    director_.setDesignSize(config.designSize);
    if (!config.storePath.empty()) store_.open(config.storePath);
}

Engine::~Engine() {
    // Scenes leave while every service still exists, so stop steps (a sound's stop) can run.
    director_.end();
    // A sink that someone else installed since is left in place.
    if (trace_ && trace::sink() == trace_) trace::setSink(nullptr);
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::get() {
    assert(gCurrent && "no Engine exists: create an eng::Engine before using engine services");
    return *gCurrent;
}

Engine* Engine::current() { return gCurrent; }

void openUrl(const std::string& address) {
    // With no current engine the request is dropped, where get() would assert.
    if (Engine* e = Engine::current()) e->platform().openUrl(address);
}

}   // namespace eng
