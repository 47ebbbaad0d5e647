// The character layer's tests run it on a bare headless engine with the real generated skeletons
// and sounds: the shared state of a fresh process, then a layer built for a chosen Character and
// scene kind and added to the running scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/animation_common_class.h"
#include "tests/support/game_run.h"

namespace chartest {

inline constexpr double kFrame = 1.0 / 60;

struct CharacterRun {
    // `randoms` are queued before the build, for the draw it makes (a sun gesture in the mode
    // scenes).
    CharacterRun(int character, int view, const std::vector<std::uint32_t>& randoms = {})
        : bare(eng::headless::defaultResourceDir()) {
        Which_Animation_Selected = character;
        VIEW_NO = view;
        harness.frames(1);   // the scene is running from here on
        if (!randoms.empty()) harness.injectRandom(randoms);
        layer = Animation_Common_Class::create();
        if (layer) bare.layer().addChild(layer);
        builtAt = harness.now();
    }

    // Lines containing `needle`.
    std::vector<std::string> linesWith(const std::string& needle) const {
        return test_support::linesWith(harness.lines(), needle);
    }
    // Seconds since the build.
    double sinceBuild() const { return harness.now() - builtAt; }
    // Advances until `seconds` after the build.
    void advanceTo(double seconds) {
        const double left = seconds - sinceBuild();
        if (left > 0) harness.advance(left);
    }
    std::vector<const skel::SkeletonNode*> suns() const { return {layer->sun(), layer->secondSun()}; }

    gametest::BareRun bare;
    eng::headless::Harness& harness = bare.harness;
    std::shared_ptr<Animation_Common_Class> layer;
    double builtAt = 0;
};

// What a skeleton's track 1 showed, frame by frame: each animation with the time since the build
// at which it became current. Consecutive entries of one name show as one.
struct TrackChange {
    std::string animation;
    double at;
};
using Timeline = std::vector<TrackChange>;

// Samples `skeletons` every frame for `seconds`, starting with what they show now.
inline std::vector<Timeline> watch(CharacterRun& run, const std::vector<const skel::SkeletonNode*>& skeletons,
                                   double seconds) {
    std::vector<Timeline> timelines(skeletons.size());
    auto sample = [&] {
        for (std::size_t i = 0; i < skeletons.size(); ++i) {
            const std::string now = skeletons[i]->currentAnimation(1);
            if (timelines[i].empty() || timelines[i].back().animation != now)
                timelines[i].push_back({now, run.sinceBuild()});
        }
    };
    sample();
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int f = 0; f < frames; ++f) {
        run.harness.frames(1);
        sample();
    }
    return timelines;
}

// The animation names of a timeline, in order.
inline std::vector<std::string> namesOf(const Timeline& timeline) {
    std::vector<std::string> names;
    for (const TrackChange& change : timeline) names.push_back(change.animation);
    return names;
}

}   // namespace chartest
