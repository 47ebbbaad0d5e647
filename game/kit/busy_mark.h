// Busy marks: a delay action run on an otherwise idle sprite (a landscape layer, a think cloud)
// whose running-action count tells a tap or key handler that the screen is busy. The mark owns no
// state of its own, so it goes with its sprite, and it cannot be left set by a timer that never
// fires: it simply runs out.
//
//   if (kit::isBusy(*frontLayer1)) return false;   // a tap inside the cooldown is refused
//   kit::markBusy(*frontLayer1, 1.2);
#pragma once

#include "engine/node.h"

namespace kit {

// Whether the sprite runs any action: a busy mark, or anything else run on it.
bool isBusy(const eng::Node& mark);
// Runs a `seconds` delay on the sprite: it reads as busy until the delay is over.
void markBusy(eng::Node& mark, double seconds);
// Marks the sprite busy for good (a 1.0 s delay repeated forever): the screen is leaving, and any
// later tap or key that tests the mark is ignored.
void markLeaving(eng::Node& mark);

}   // namespace kit
