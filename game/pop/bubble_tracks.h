// The three winding tracks a Pop bubble rises along, and the flight that follows one.
//
// A track is data: its way points in design units with the time each step takes, the one step
// during which the bubble also fades in, the speed factor that stretches the whole flight (0.6
// makes it last 1 / 0.6 times its nominal length) and the z-order its bubbles fly at. Every
// flight starts at kTrackStart, below the character, and ends above the top edge of the window.
#pragma once

#include <array>
#include <span>

#include "engine/action.h"
#include "engine/geometry.h"

namespace pop {

enum class TrackId { Right, Middle, Left };
inline constexpr int kTrackCount = 3;

struct TrackStep {
    double seconds;   // nominal, before the speed factor
    eng::Vec2 to;     // design units; the last way point also gets I5_Height on y
    bool fadesIn = false;
};

struct Track {
    TrackId id;
    int zOrder;
    float speed;
    std::span<const TrackStep> steps;
};

// Where every bubble sets off, in design units.
inline constexpr eng::Vec2 kTrackStart{300, 260};
// The fade-in that runs together with the marked step (nominal seconds).
inline constexpr double kFadeInSeconds = 0.2;

const Track& track(TrackId id);

// The whole flight as one action: a speed-controlled sequence of moves through the way points.
// On arrival the bubble is above the top edge, out of sight; the flight then hides it, so a
// finished bubble costs no drawing while it waits to be sent again.
eng::ActionPtr makeFlight(const Track& track);

// Real seconds from the start of a flight to the end of its fade-in, and to its arrival.
double fadeInEndSeconds(const Track& track);
double flightSeconds(const Track& track);

}   // namespace pop
