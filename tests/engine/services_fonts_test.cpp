// Font names the game asks for resolve through our own fonts.conf to the same files everywhere.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/fonts/fonts.h"

namespace {

// Keeps only the last part of the path, so the expectations do not depend on where the fonts are
// installed.
std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

TEST(FontResolution, GameFaceNamesMapToTheBundledFamilies) {
    struct Case {
        const char* name;
        bool bold;
        const char* file;
    };
    // The bold flag alone can change the family: "Arial" gives Andika when regular and Quicksand
    // when bold. A name the configuration does not know gets Andika instead of failing.
    const Case cases[] = {
        {"Arial Rounded MT Bold", false, "Quicksand-Bold.ttf"},
        {"Chalkboard SE", false, "Quicksand-Bold.ttf"},
        {"Arial", true, "Quicksand-Bold.ttf"},
        {"Arial", false, "Andika-Regular.ttf"},
        {"Marker Felt", false, "Andika-Regular.ttf"},
        {"No Such Face", false, "Andika-Regular.ttf"},
        {"", false, "Andika-Regular.ttf"},
    };
    for (const auto& c : cases) {
        const std::string file = eng::resolveFontFile(c.name, c.bold);
        EXPECT_EQ(fileName(file), c.file) << c.name << " bold=" << c.bold;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
    EXPECT_EQ(eng::fontConfigPath(), TUMBLEROOT_FALLBACK_FONT_CONFIG);
}

}   // namespace

#include "engine/headless/harness.h"
#include "tests/engine/services_support.h"

namespace {

TEST(FontResolution, AResourceFolderCanBringItsOwnFontConfiguration) {
    svctest::ScratchDir dir;
    // This configuration lists a single font folder of the system, so the test needs DejaVu fonts
    // to be installed there.
    svctest::writeFile(dir.file("fonts.conf"),
                       "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                       "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                       "  <cachedir>/var/cache/fontconfig</cachedir>\n"
                       "</fontconfig>\n");
    eng::headless::HarnessOptions o;
    o.resourceDir = dir.path();
    {
        // The harness lives only in this block, since the check after it depends on its
        // destruction restoring the bundled configuration.
        eng::headless::Harness h(o, nullptr);
        EXPECT_EQ(eng::fontConfigPath(), dir.file("fonts.conf"));
        // "Arial" now has to be served from the DejaVu folder. Only the start of the file name is
        // compared, so whichever DejaVu face is picked will do.
        EXPECT_EQ(fileName(eng::resolveFontFile("Arial", false)).rfind("DejaVu", 0), 0u);
    }
    // Without that engine the bundled configuration is back.
    EXPECT_EQ(fileName(eng::resolveFontFile("Arial", false)), "Andika-Regular.ttf");
}

}   // namespace
