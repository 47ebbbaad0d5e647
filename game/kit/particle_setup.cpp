/*
 * Fires one of two celebration bursts after a delay: ResetParticle() stores which burst and where,
 * then starts a timer, and ResetTimer() reads those stored values when it ends and adds the
 * emitter to this layer.
 */
#include "kit/particle_setup.h"

#include "engine/engine.h"
#include "engine/particles.h"
#include "shell/metrics.h"

namespace {

void addBurst(eng::Node& layer, const char* sound, const char* plist, eng::Vec2 at, int z) {
    // The sound starts before the emitter is made, so it is heard even when the plist gives no
    // emitter.
    eng::audio().playEffect(sound, false, 1.0f, 0.0f, 1.0f);
    auto emitter = eng::ParticleSystem::create(plist);
    if (!emitter) return;
    emitter->setRemoveWhenDone(false);   // the layer keeps its bursts until it goes
    shell::setDesignScale(*emitter);
    emitter->setPosition(at);
    layer.addChild(emitter, z);
}

}   // namespace

std::shared_ptr<ParticleSetup> ParticleSetup::create() { return eng::create<ParticleSetup>(); }

bool ParticleSetup::init() { return Layer::init(); }

void ParticleSetup::ResetParticle(bool phaseComplete, eng::Vec2 position, float delay) {
    phaseComplete_ = phaseComplete;
    burstPosition_ = position;
    // The same key restarts a pending burst instead of adding a second one.
    scheduleOnce([this](float) { ResetTimer(); }, "ResetTimer", delay);
}

void ParticleSetup::ResetTimer() {
    if (phaseComplete_) {
        const eng::Size win = eng::director().getWinSize();
        // Half the width and the full height put this burst at the top centre; the stored position
        // is not used.
        addBurst(*this, "particle.mp3", "PhaseCompleteParticle.plist", {win.width * 0.5f, win.height}, 9990);
    } else {
        addBurst(*this, "particle 1.mp3", "eventPartical1.plist", burstPosition_, 10000);
    }
}
