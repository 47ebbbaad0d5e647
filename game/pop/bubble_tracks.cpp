/*
 * Holds the way points of the three tracks as constant tables and turns a track into a flight
 * action or into its timings. The action and both timing functions read the same steps, so they
 * stay in agreement when a way point changes. No state is kept between calls, and makeFlight()
 * builds a new action each time.
 */
#include "pop/bubble_tracks.h"

#include <vector>

#include "engine/actions.h"
#include "shell/globals.h"
#include "shell/metrics.h"

namespace pop {

namespace {

namespace act = eng::act;

constexpr TrackStep kRightSteps[] = {
    {0.35, {440, 200}}, {0.3, {500, 190}},  {0.3, {560, 230}}, {1.1, {620, 350}},  {1.15, {580, 550}, true},
    {1.15, {590, 650}}, {1.15, {630, 750}}, {1.5, {570, 900}}, {2.5, {640, 1150}},
};
constexpr TrackStep kMiddleSteps[] = {
    {0.35, {380, 170}},      {0.2, {470, 200}}, {0.5, {450, 270}},  {0.6, {360, 370}},
    {0.5, {400, 450}, true}, {0.8, {370, 520}}, {1.15, {400, 630}}, {1.15, {430, 700}},
    {1.5, {390, 800}},       {1.5, {370, 950}}, {2.5, {400, 1150}},
};
constexpr TrackStep kLeftSteps[] = {
    {0.35, {380, 170}}, {0.35, {440, 220}}, {0.3, {500, 270}},       {0.25, {420, 330}},
    {0.25, {330, 400}}, {0.3, {200, 450}},  {1.0, {200, 560}, true}, {1.4, {180, 700}},
    {1.5, {230, 820}},  {1.4, {150, 950}},  {2.4, {200, 1150}},
};

// Indexed by TrackId.
const std::array<Track, kTrackCount> kTracks = {{
    {TrackId::Right, 3, 0.6f, kRightSteps},
    {TrackId::Middle, 2, 0.75f, kMiddleSteps},
    {TrackId::Left, 1, 0.75f, kLeftSteps},
}};

}   // namespace

// Relies on kTracks listing its rows in the order of the enum, since the id itself is the index.
const Track& track(TrackId id) { return kTracks[static_cast<std::size_t>(id)]; }

eng::ActionPtr makeFlight(const Track& track) {
    std::vector<eng::ActionPtr> moves;
    moves.reserve(track.steps.size() + 1);
    for (std::size_t i = 0; i < track.steps.size(); ++i) {
        const TrackStep& step = track.steps[i];
        const bool last = i + 1 == track.steps.size();
        const float y = step.to.y + (last ? static_cast<float>(I5_Height) : 0.0f);
        eng::ActionPtr move = act::moveTo(step.seconds, shell::designPoint(step.to.x, y));
        // The fade runs beside the move and is shorter than each marked step (0.5 s at least), so
        // the step keeps its length and flightSeconds() stays right.
        if (step.fadesIn) move = act::spawn({move, act::fadeIn(kFadeInSeconds)});
        moves.push_back(std::move(move));
    }
    moves.push_back(act::hide());
    return act::speed(act::sequence(std::move(moves)), track.speed);
}

// On the right track the steps before the marked one take 2.05 s, so the fade ends at (2.05 + 0.2)
// / 0.6 = 3.75 s. Without a marked step the result is 0.
double fadeInEndSeconds(const Track& track) {
    double before = 0;
    for (const TrackStep& step : track.steps) {
        if (step.fadesIn) return (before + kFadeInSeconds) / track.speed;
        before += step.seconds;
    }
    return 0;
}

// The right track's 9.5 nominal seconds at speed 0.6 last about 15.8 s.
double flightSeconds(const Track& track) {
    double total = 0;
    for (const TrackStep& step : track.steps) total += step.seconds;
    return total / track.speed;
}

}   // namespace pop
