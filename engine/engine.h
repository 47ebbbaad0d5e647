// The engine context: one object that owns every engine service for the life of a run (a desktop
// session, a headless driver run, a test). Exactly one is current at a time; game code reaches it
// through the free functions below. Creating an Engine makes it current; destroying it releases
// every scene (stop steps run) and clears the current pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/store.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"

namespace eng {

// The backends are required, so they are references (not owned; they outlive the engine):
// EngineConfig config{render, audio, platform}; then the optional fields.
struct EngineConfig {
    EngineConfig(RenderBackend& r, AudioEngine& a, PlatformServices& p) : render(r), audio(a), platform(p) {}
    RenderBackend& render;
    AudioEngine& audio;
    PlatformServices& platform;
    std::string resourceDir;   // where pictures, sounds, particles and skeletons are looked up
    std::string storePath;     // the settings-store file; empty keeps it in memory
    std::uint32_t seed = 1;
    Size designSize;              // the application's design window, in window units (see Director)
    TraceSink* trace = nullptr;   // optional; not owned
};

class Engine {
public:
    explicit Engine(const EngineConfig& config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();   // asserts that an engine exists
    static Engine* current();

    Director& director() { return director_; }
    // Thread-safe: runs `work` on the engine thread at the start of the next frame (Director::post).
    void post(std::function<void()> work) { director_.post(std::move(work)); }
    FileUtils& files() { return files_; }
    TextureCache& textures() { return textures_; }
    AudioEngine& audio() { return audio_; }
    SettingsStore& store() { return store_; }
    RandomSource& random() { return random_; }
    RenderBackend& render() { return render_; }
    PlatformServices& platform() { return platform_; }

    struct Internal;   // the scheduler, action manager and dispatcher state (engine-private)
    Internal& internal() { return *internal_; }

private:
    RenderBackend& render_;
    AudioEngine& audio_;
    PlatformServices& platform_;
    TraceSink* trace_;   // the sink this engine installed; removed again when it ends
    FileUtils files_;
    TextureCache textures_;
    SettingsStore store_;
    RandomSource random_;
    std::unique_ptr<Internal> internal_;
    Director director_;   // last: destroyed first, while the services above still exist
};

inline Director& director() { return Engine::get().director(); }
inline AudioEngine& audio() { return Engine::get().audio(); }
inline SettingsStore& store() { return Engine::get().store(); }
inline FileUtils& files() { return Engine::get().files(); }
// Opens a web address (trace line `url "ADDRESS"`).
void openUrl(const std::string& address);

}   // namespace eng
