// A phone's GL context goes away when the app pauses. Mid-game (Learn, a scene full of pictures,
// labels and a skeleton), the context is destroyed and a new one made; after surfaceCreated() the
// next frame is the same picture as the frame before the loss, and the game goes on drawing.
#include <gtest/gtest.h>

#include "tests/gles/gles_run.h"

namespace glestest {
namespace {

TEST(GlesContextLoss, TheFrameAfterANewContextEqualsTheFrameBefore) {
    const Screen learn{"learn", 7, 20, "docs/learn.txt"};
    GlesGame game(learn.seed);
    ASSERT_TRUE(game.ready) << game.context.problem();
    game.runTo(learn);
    const Rgba before = game.picture();
    ASSERT_GT(game.render.lastStats().triangles, 20);

    game.render.contextLost();
    game.context.destroy();
    game.render.present(game.lastList());   // no context at all: nothing happens
    ASSERT_TRUE(game.context.create()) << game.context.problem();
    ASSERT_TRUE(game.render.surfaceCreated());
    game.render.surfaceChanged(kWidth, kHeight);
    game.render.present(game.lastList());
    const Rgba after = game.picture();
    EXPECT_GT(game.render.lastStats().uploads, 5) << "every texture the frame draws is uploaded again";
    const Comparison result = compare(before, after);
    EXPECT_EQ(result.within, 1.0) << result.describe();
    EXPECT_TRUE(before.pixels == after.pixels);
    writePicture(pictureFolder() + "/context_loss.before.png", before);
    writePicture(pictureFolder() + "/context_loss.after.png", after);

    // The game goes on, drawing every frame, in the new context.
    game.forward.drawing = true;
    game.run.harness.advance(1);
    EXPECT_GT(game.render.lastStats().triangles, 20);
}

}   // namespace
}   // namespace glestest
