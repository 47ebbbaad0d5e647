/*
 * Draws random timings for two clouds and turns each into an endless drifting action.
 */
#include "kit/cloud_drift.h"

#include "engine/actions.h"
#include "engine/random.h"
#include "shell/metrics.h"

namespace act = eng::act;

namespace kit {
namespace {

// Uniform in [low, high): one 32-bit draw over 2^32.
double realIn(double low, double high) {
    // The largest draw, 4294967295, still gives a share below 1, so high is not reached.
    return low + (high - low) * (static_cast<double>(eng::random32()) / 4294967296.0);
}

// Uniform in [low, high], both ends included.
int wholeIn(int low, int high) {
    // For 20 to 25 the bound is 6, which adds 0 to 5 to 20.
    return low + static_cast<int>(eng::randomBelow(static_cast<std::uint32_t>(high - low + 1)));
}

}   // namespace

CloudDrifts drawCloudDrifts() {
    CloudDrifts drifts;
    drifts.first.delay = realIn(0.1, 0.2);
    drifts.first.seconds = wholeIn(20, 25);
    drifts.second.delay = realIn(0.3, 0.5);
    drifts.second.seconds = wholeIn(25, 30);
    return drifts;
}

eng::ActionPtr cloudDrift(CloudDrift drift, eng::Vec2 returnTo) {
    // The jump sets an absolute position, so rounding errors do not add up over the passes.
    return act::repeatForever(
        act::sequence({act::delay(drift.delay), act::moveBy(drift.seconds, {-1200 * designScaleX(), 0}),
                       act::moveTo(0, shell::designPoint(returnTo.x, returnTo.y))}));
}

}   // namespace kit
