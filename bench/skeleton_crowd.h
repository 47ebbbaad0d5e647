// A crowd of skeletons for the benchmarks: many instances of one skeleton, each on its own
// animation state and out of step with the others, advanced, posed and drawn one frame at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "skeleton/animation_state.h"
#include "skeleton/pose.h"
#include "skeleton/skeleton_draw.h"

namespace skelbench {

class SkeletonCrowd {
public:
    SkeletonCrowd(const skel::SkeletonDataPtr& data, const std::string& animation, int count) {
        for (int i = 0; i < count; ++i) {
            auto member = std::make_unique<Member>(data);
            member->state.setAnimation(1, animation, true);
            member->state.update(0.037f * static_cast<float>(i));   // out of step with each other
            member->placement = {0.5f, 0, 0, 0.5f, 12.0f * static_cast<float>(i), 500};
            members_.push_back(std::move(member));
        }
    }

    // One frame of 1/60 s for every member, drawn into `list` (cleared first).
    void frame(eng::DrawList& list) {
        list.clear();
        for (auto& m : members_) {
            m->state.update(1.0f / 60);
            m->state.apply(m->pose);
            m->pose.updateWorldTransforms();
            skel::appendQuads(m->pose, pages_, m->placement, {255, 255, 255, 255}, list);
        }
    }

private:
    struct Member {
        explicit Member(const skel::SkeletonDataPtr& data) : pose(data), state(data) {}
        skel::SkeletonPose pose;
        skel::AnimationState state;
        eng::Affine placement;
    };
    std::vector<std::unique_ptr<Member>> members_;
    eng::Texture page_;
    const eng::Texture* pages_[1] = {&page_};
};

}   // namespace skelbench
