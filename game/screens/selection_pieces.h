// Pieces the three selection screens (category, character, mode) share and nothing else uses: the
// back button in the top left, the forest backdrop of the character and mode selections, the
// endless sparkle under their pictures, their touch listener, and their skeletons made from
// NAME.json / NAME.atlas.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/events.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "skeleton/skeleton_node.h"

namespace screens {

// "level_back.png" at design point (60, designY + I5_Height), at the back button's resting scale.
eng::SpritePtr addBackButton(eng::Node& layer, float designY, int z);

// Sky, forest and foreground at the window centre, z-order 0; the sky and forest at design scale,
// the foreground at design scale or, when `scaleForeground` is false, at 1.0.
std::array<eng::SpritePtr, 3> addForestBackdrop(eng::Node& layer, bool scaleForeground);

// The sparkle "Bubble_Rotation_Particle.plist" at design point (384, 250), uniform design scale,
// emitting for as long as the screen is shown (its file's own duration is overridden).
void addSparkle(eng::Node& layer, int z);

// A skeleton from NAME.json and NAME.atlas at scale 1.0; null when the files cannot be read.
skel::SkeletonNodePtr createSkeleton(const char* name);

}   // namespace screens
