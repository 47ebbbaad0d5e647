// ParticleSetup: a transparent layer that fires a celebration burst, with its sound, a given time
// after it is asked to. Two bursts: the event burst ("eventPartical1.plist" with "particle 1.mp3")
// at a chosen point, and the phase-complete burst ("PhaseCompleteParticle.plist" with
// "particle.mp3") at the top centre of the window. Emitters stay in the layer after they finish
// and go with it.
//
//   auto particles = ParticleSetup::create();
//   layer->addChild(particles, 10000);
//   particles->ResetParticle(false, button->getPosition(), 0.1f);
#pragma once

#include <memory>

#include "engine/scene.h"

class ParticleSetup : public eng::Layer {
public:
    static std::shared_ptr<ParticleSetup> create();
    bool init() override;
    std::string_view className() const override { return "ParticleSetup"; }

    // Asks for a burst `delay` seconds from now: the phase-complete burst when `phaseComplete`,
    // otherwise the event burst at `position` (in this layer's space). A request made while one is
    // pending replaces it and restarts the countdown, so exactly one burst fires.
    void ResetParticle(bool phaseComplete, eng::Vec2 position, float delay);
    // Timer callback: fires the burst, reading the flag and position as they are now.
    void ResetTimer();

private:
    bool phaseComplete_ = false;
    eng::Vec2 burstPosition_;
};
