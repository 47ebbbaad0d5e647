/*
 * Hands a whole run to the skeleton's track at once, without waiting between steps.
 */
#include "characters/track_sequence.h"

namespace characters {

void playRun(skel::SkeletonNode* skeleton, std::span<const TrackStep> steps, RunStart start) {
    if (skeleton == nullptr) return;
    bool first = start == RunStart::Replace;
    for (const TrackStep& step : steps) {
        if (first) skeleton->setAnimation(kTrack, step.animation, step.loop);
        else skeleton->addAnimation(kTrack, step.animation, step.loop, 0);
        // Setting a second step would drop the one just placed.
        first = false;
    }
}

}   // namespace characters
