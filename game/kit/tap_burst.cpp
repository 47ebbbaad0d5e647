/*
 * Creates the emitter, scales it and puts it on the layer; when creation fails, nothing is added.
 */
#include "kit/tap_burst.h"

#include "engine/particles.h"
#include "shell/metrics.h"

namespace kit {

void addTapBurst(eng::Node& layer, eng::Vec2 at) {
    auto burst = eng::ParticleSystem::create("Bubble_Particle.plist");
    if (!burst) return;
    burst->setScale(designScaleMean());
    burst->setPosition(at);
    layer.addChild(burst, kTapBurstZOrder);
}

}   // namespace kit
