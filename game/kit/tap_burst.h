// The tap burst: the little shower of bubbles ("Bubble_Particle.plist") shown where a bubble,
// an object or a button is tapped. It is not kept: a one-shot emitter leaves its layer by itself
// once its last particle has died.
//
//   kit::addTapBurst(*this, bubble->getPosition());
#pragma once

#include "engine/node.h"

namespace kit {

inline constexpr int kTapBurstZOrder = 50;

// Adds the burst to `layer` at `at` (the layer's space), at the uniform design scale.
void addTapBurst(eng::Node& layer, eng::Vec2 at);

}   // namespace kit
