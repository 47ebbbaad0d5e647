// A skeleton JSON file, read, then linked against an atlas that has a region for every name the
// file asks for (so meshes, sequences and linked meshes are linked), posed with every animation
// at a few times (constraints, deforms, sequences and draw orders applied) and drawn.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "skeleton/animation_state.h"
#include "skeleton/atlas.h"
#include "skeleton/atlas_link.h"
#include "skeleton/json_reader.h"
#include "skeleton/pose.h"
#include "skeleton/skeleton_draw.h"

namespace {

skel::Atlas atlasFor(const skel::SkeletonData& data) {
    skel::Atlas atlas;
    atlas.pages.push_back({"page.png", 64, 64, false, 1});
    atlas.pages.push_back({"pma.png", 64, 64, true, 0.5f});
    int n = 0;
    auto add = [&](const std::string& name) {
        skel::AtlasRegion r;
        r.name = name;
        r.page = n % 2;
        r.x = static_cast<float>(n % 7);
        r.width = r.originalWidth = 8 + static_cast<float>(n % 5);
        r.height = r.originalHeight = 6;
        r.degrees = (n % 4) * 90;
        if (n % 3 == 0) {
            r.offsetX = 1;
            r.originalWidth += 3;
        }
        ++n;
        atlas.regions.push_back(r);
    };
    for (const auto& a : data.attachments) {
        if (a.sequence.count > 0) {
            for (int f = 0; f < a.sequence.count && f < 16; ++f)
                add(skel::sequenceRegionName(a.regionName, a.sequence, f));
        } else {
            add(a.regionName);
        }
    }
    return atlas;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    skel::LoadReport report("fuzz.json");
    auto skeleton = skel::readSkeletonJson(std::string_view(reinterpret_cast<const char*>(data), size), 0.5f, report);
    skel::linkAttachments(*skeleton, atlasFor(*skeleton), report);
    skel::SkeletonDataPtr shared = skeleton;
    skel::SkeletonPose pose(shared);
    skel::AnimationState state(shared);
    eng::Texture page;
    const eng::Texture* pages[] = {&page, &page};
    eng::DrawList list;
    if (!shared->skins.empty()) pose.setSkin(static_cast<int>(shared->skins.size()) - 1);
    for (const auto& animation : shared->animations) {
        state.setAnimation(0, animation.name, true);
        for (const float dt : {0.0f, 0.1f, 0.7f, 3.0f}) {
            state.update(dt);
            (void)state.takeEvents();
            state.apply(pose);
            pose.updateWorldTransforms();
            list.clear();
            skel::appendQuads(pose, pages, eng::Affine::identity(), {255, 255, 255, 255}, list);
        }
    }
    return 0;
}
