// The game's generated characters stay on the path they were made for: every skeleton in the
// built resources loads without a problem and, through every animation, draws only quads of
// straight-alpha pages (no mesh, no premultiplied triangles), so they draw as they always did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "skeleton/skeleton_draw.h"
#include "skeleton_support.h"

namespace {

TEST(GeneratedCharacters, LoadCleanlyAndDrawOnlyQuads) {
    const std::filesystem::path folder = TUMBLEROOT_DEFAULT_RESOURCES;
    int characters = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::filesystem::path atlas = entry.path();
        atlas.replace_extension(".atlas");
        if (!std::filesystem::exists(atlas)) continue;
        SCOPED_TRACE(entry.path().filename().string());
        skeleton_test::LogCapture log;
        const auto loaded = skeleton_test::loadTexts(skeleton_test::readFile(entry.path().string()),
                                                     skeleton_test::readFile(atlas.string()));
        // A page's size comes from the atlas or, in the game, from the loaded image.
        EXPECT_TRUE(log.skeletonLines().empty()) << ::testing::PrintToString(log.skeletonLines());
        ++characters;
        eng::Texture page;
        const eng::Texture* pages[] = {&page, &page, &page, &page};
        for (const auto& animation : loaded.data->animations) {
            for (const float t : {0.0f, 0.3f, 1.1f}) {
                eng::DrawList list;
                skel::appendQuads(skeleton_test::poseAt(loaded.data, animation.name, t), pages, eng::Affine::identity(),
                                  {255, 255, 255, 255}, list);
                EXPECT_EQ(list.triangleCount(), 0u) << animation.name;
                for (const auto& c : list.commands()) EXPECT_EQ(c.kind, eng::DrawCommand::Kind::Quad) << animation.name;
            }
        }
    }
    EXPECT_GT(characters, 10) << "the generated characters are in " << folder;
}

}   // namespace
