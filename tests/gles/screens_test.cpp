// Every screen pictured in docs/, drawn by the GL ES renderer from the same script, seed and time,
// matches the desktop painter's picture of it under the measure in picture_measure.h. Each pair and
// its difference image are kept in build/test/pictures/gles/ (NAME.desktop.png, NAME.gles.png,
// NAME.difference.png: black where equal, grey where near, red where far off).
#include <gtest/gtest.h>

#include "tests/gles/gles_run.h"

namespace glestest {
namespace {

class DocsScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(DocsScreen, MatchesTheDesktopPaintersPicture) {
    const Screen& screen = GetParam();
    const std::string base = pictureFolder() + "/" + screen.name;
    const std::optional<Rgba> desktop = desktopPicture(screen, base + ".desktop.png");
    ASSERT_TRUE(desktop) << "the game binary made no picture";
    GlesGame game(screen.seed);
    ASSERT_TRUE(game.ready) << game.context.problem();
    game.runTo(screen);
    const Rgba gles = game.picture();
    Rgba difference;
    const Comparison result = compare(*desktop, gles, &difference);
    writePicture(base + ".gles.png", gles);
    writePicture(base + ".difference.png", difference);
    EXPECT_TRUE(result.matches()) << screen.name << ": " << result.describe();
    RecordProperty("measure", result.describe());
    std::printf("%s: %s; %d draw calls\n", screen.name, result.describe().c_str(), game.render.lastStats().drawCalls);
}

// `--renderer gl`: the desktop window drawn through the GL ES renderer (an OpenGL ES 2 context on
// SDL's offscreen window here) pictures the title as the desktop painter does.
TEST(DesktopGl, TheWindowDrawnThroughGlEsPicturesTheTitleAsThePainterDoes) {
    const Screen& title = docsScreens().front();
    const std::string base = pictureFolder() + "/window_gl";
    const std::optional<Rgba> painter = desktopPicture(title, base + ".desktop.png");
    const std::optional<Rgba> gl = desktopPicture(title, base + ".gl.png", "--renderer gl");
    ASSERT_TRUE(painter);
    ASSERT_TRUE(gl) << "the game binary made no picture with --renderer gl";
    Rgba difference;
    const Comparison result = compare(*painter, *gl, &difference);
    writePicture(base + ".difference.png", difference);
    EXPECT_TRUE(result.matches()) << result.describe();
}

INSTANTIATE_TEST_SUITE_P(Docs, DocsScreen, ::testing::ValuesIn(docsScreens()),
                         [](const ::testing::TestParamInfo<Screen>& each) { return std::string(each.param.name); });

}   // namespace
}   // namespace glestest
