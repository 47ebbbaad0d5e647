// The picture measure fails on what a reader would call another picture: the title screen drawn
// by the GL ES renderer matches the desktop painter's, and no longer does with one bubble moved,
// the privacy label missing, or the play button drawn with another blend mode.
#include <gtest/gtest.h>

#include <functional>

#include "tests/gles/gles_run.h"

namespace glestest {
namespace {

// The index of the first command whose texture's key contains `needle`.
long commandOf(const eng::DrawList& list, const std::string& needle) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const eng::Texture* t = list.commands()[i].texture;
        if (t && t->key.find(needle) != std::string::npos) return static_cast<long>(i);
    }
    return -1;
}

eng::DrawList changed(const eng::DrawList& list, long index, const std::function<void(eng::DrawCommand&)>& change) {
    eng::DrawList out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        eng::DrawCommand c = list.commands()[i];
        if (static_cast<long>(i) == index) {
            change(c);
            if (c.color.a == 0) continue;   // dropped
        }
        out.add(c);
    }
    return out;
}

TEST(PictureMeasure, FailsOnAMovedBubbleAMissingLabelAndAWrongBlendMode) {
    const Screen& title = docsScreens().front();
    const std::string base = pictureFolder() + "/measure";
    const std::optional<Rgba> desktop = desktopPicture(title, base + ".desktop.png");
    ASSERT_TRUE(desktop);
    GlesGame game(title.seed);
    ASSERT_TRUE(game.ready) << game.context.problem();
    game.runTo(title);
    const Comparison same = compare(*desktop, game.picture());
    ASSERT_TRUE(same.matches()) << same.describe();

    const eng::DrawList& list = game.lastList();
    struct Change {
        const char* what;
        const char* texture;
        std::function<void(eng::DrawCommand&)> change;
    };
    const Change changes[] = {
        {"a bubble moved 30 units to the right", "mainscreen_Bubbles14.png",
         [](eng::DrawCommand& c) {
             for (auto& v : c.corners) v.pos.x += 30;
         }},
        {"the privacy label missing", "Privacy Policy", [](eng::DrawCommand& c) { c.color.a = 0; }},
        {"the play button added instead of blended", "mainscreen_Play.png",
         [](eng::DrawCommand& c) { c.blend = eng::BlendMode::Additive; }},
        {"the play button multiplied", "mainscreen_Play.png",
         [](eng::DrawCommand& c) { c.blend = eng::BlendMode::Multiply; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const long index = commandOf(list, change.texture);
        ASSERT_GE(index, 0) << change.texture << " is not drawn on the title";
        const eng::DrawList other = changed(list, index, change.change);
        game.render.present(other);
        const Rgba picture = game.picture();
        Rgba difference;
        const Comparison result = compare(*desktop, picture, &difference);
        EXPECT_FALSE(result.matches()) << result.describe();
        std::printf("%s: %s\n", change.what, result.describe().c_str());
        const std::string name = base + "." + std::to_string(&change - changes);
        writePicture(name + ".gles.png", picture);
        writePicture(name + ".difference.png", difference);
    }
}

}   // namespace
}   // namespace glestest
