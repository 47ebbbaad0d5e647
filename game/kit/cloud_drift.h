// The two drifting clouds of the landscapes: each waits a moment, glides 1200 design units to the
// left, jumps back to its start and does it again, forever. The waits and glide times are drawn
// once, when the screen is built, so every pass of a cloud takes exactly as long as the first.
//
//   const kit::CloudDrifts drifts = kit::drawCloudDrifts();
//   cloud1->runAction(kit::cloudDrift(drifts.first, {1200, 963}));
//   cloud2->runAction(kit::cloudDrift(drifts.second, {580, 750}));
#pragma once

#include "engine/action.h"
#include "engine/geometry.h"

namespace kit {

struct CloudDrift {
    double delay = 0;   // seconds before each glide
    int seconds = 0;    // length of the glide
};

struct CloudDrifts {
    CloudDrift first;    // delay in [0.1, 0.2), glide of 20 to 25 s
    CloudDrift second;   // delay in [0.3, 0.5), glide of 25 to 30 s
};

// Four draws from the game's random source, in the order first delay, first glide, second delay,
// second glide.
CloudDrifts drawCloudDrifts();

// Forever: the delay, a move by (−1200 · designScaleX, 0) in the glide time, then a jump to
// `returnTo` (design units).
eng::ActionPtr cloudDrift(CloudDrift drift, eng::Vec2 returnTo);

}   // namespace kit
