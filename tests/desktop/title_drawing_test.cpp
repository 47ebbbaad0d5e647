// The title screen drawn the cheap way (rotated copies on the squeezed scene's canvas, copies at
// the drawn scale, only what changed) against the plain way (every turned picture as triangles,
// every scaled one scaled, straight onto the window, whole): picture by picture, the pixels each
// picture shows must agree, and the comparison is strict enough that bubbles moved by a few
// pixels or turned a little further, or the title left out, fail it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "desktop_test_support.h"
#include "engine/sdl/sdl_render.h"
#include "engine/sdl/sdl_session.h"
#include "engine/sdl/sdl_window.h"
#include "host/desktop/desktop_run.h"
#include "shell/globals.h"

namespace {

using desktop_test::Picture;
using desktop_test::ScopedEnv;
using desktop_test::TempFolder;

using desktop_test::readBack;
using desktop_test::resources;

// A picture of the list and the pixels it shows on the 746 x 1024 window: where the plain drawing
// of the frame differs from the plain drawing without it.
struct Footprint {
    std::size_t command = 0;
    std::string name;
    std::vector<std::pair<int, int>> pixels;
};

constexpr int kClearly = 24;   // of 255 in some channel
// Above this share of its pixels a picture does not look the same. Triangles and rotated copies
// (and copies made at the drawn scale) pick neighbouring source pixels, so a pixel agrees when the
// other drawing shows its colour there or one pixel beside; a misplaced picture differs all over.
constexpr double kMostDiffering = 0.12;
// A picture's copy at a small drawn scale keeps other pixels of fine stripes than scaling it each
// time does; on a part of a few hundred pixels that is a large share.
constexpr std::size_t kSmallFootprint = 1000;
constexpr double kMostDifferingSmall = 0.4;

bool agreesNearby(const Picture& seen, const Picture& expected, int x, int y) {
    const desktop_test::Rgb want = seen.at(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int ex = x + dx, ey = y + dy;
            if (ex >= 0 && ey >= 0 && ex < expected.width() && ey < expected.height() &&
                want.near(expected.at(ex, ey), kClearly)) {
                return true;
            }
        }
    }
    return false;
}

double differingShare(const Picture& seen, const Picture& expected, const Footprint& f) {
    int differing = 0;
    for (auto [x, y] : f.pixels) differing += !agreesNearby(seen, expected, x, y);
    return f.pixels.empty() ? 0.0 : static_cast<double>(differing) / static_cast<double>(f.pixels.size());
}

// The list with every turned quad turned `degrees` further about its centre.
eng::DrawList turnedFurther(const eng::DrawList& list, float degrees) {
    eng::DrawList out;
    const float r = degrees * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
    for (eng::DrawCommand c : list.commands()) {
        if (c.kind == eng::DrawCommand::Kind::Quad && !c.axisAligned) {
            const eng::Vec2 centre{(c.corners[0].pos.x + c.corners[2].pos.x) / 2,
                                   (c.corners[0].pos.y + c.corners[2].pos.y) / 2};
            for (eng::Vertex& v : c.corners) {
                const float dx = v.pos.x - centre.x, dy = v.pos.y - centre.y;
                v.pos = {centre.x + dx * cs + dy * sn, centre.y - dx * sn + dy * cs};
            }
        }
        out.add(c);
    }
    return out;
}

TEST(TitleDrawing, TheCheapDrawingShowsEveryPictureOfTheTitleWhereThePlainDrawingDoes) {
    ASSERT_TRUE(std::ifstream(resources() + "/mainscreen_Play.png"))
        << "the game's resources are not built in " << resources();
    const desktop_test::PrivateWorld world;
    const TempFolder& temp = world.temp;
    shell::resetGlobals();
    host::desktop::DesktopOptions options;
    options.resourceDir = resources();
    options.seed = 7;
    options.storePath = temp.file("settings.json");
    options.screenshotPath = temp.file("title.png");
    options.at = 4.5;

    std::unique_ptr<Picture> plain, cheap, cheapAgain, moved, turned, missing;
    std::vector<Footprint> footprints;
    int turnedCopies = 0, triangleBatches = -1;
    host::desktop::RunExtras extras;
    extras.hook = [&](eng::sdl::Session& s) {
        if (plain || s.engine().director().gameTime() < 4.0) return;
        const eng::DrawList& list = s.engine().director().drawList();   // the frame just shown
        eng::sdl::SdlRender& render = s.render();
        SDL_Renderer* renderer = s.window().renderer();
        auto drawn = [&](const eng::DrawList& l) {
            render.drawFrame(l, true);
            return readBack(renderer);
        };
        auto without = [&](auto leaveOut) {
            eng::DrawList out;
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (!leaveOut(i, list.commands()[i])) out.add(list.commands()[i]);
            }
            return out;
        };

        render.setReferenceDrawing(true);
        plain = drawn(list);
        for (std::size_t k = 0; k < list.size(); ++k) {
            const eng::DrawCommand& c = list.commands()[k];
            if (c.kind != eng::DrawCommand::Kind::Quad || !c.texture) continue;
            const auto rest = drawn(without([k](std::size_t i, const eng::DrawCommand&) { return i == k; }));
            Footprint f{k, c.texture->key.substr(c.texture->key.rfind('/') + 1), {}};
            for (int y = 0; y < plain->height(); ++y) {
                for (int x = 0; x < plain->width(); ++x) {
                    if (!plain->at(x, y).near(rest->at(x, y), kClearly)) f.pixels.emplace_back(x, y);
                }
            }
            if (f.pixels.size() >= 150) footprints.push_back(std::move(f));
        }

        render.setReferenceDrawing(false);
        cheap = drawn(list);
        turnedCopies = render.lastStats().turnedCopies;
        triangleBatches = render.lastStats().geometryCalls;
        EXPECT_FALSE(render.drawFrame(list, true)) << "the same list again is not drawn";
        cheapAgain = readBack(renderer);

        // The faults the comparison must catch: bubbles moved by 5 pixels, every turned picture
        // turned 15 degrees further, the title left out.
        eng::DrawList shifted;
        for (eng::DrawCommand c : list.commands()) {
            if (c.texture && c.texture->key.find("Bubbles") != std::string::npos) {
                for (eng::Vertex& v : c.corners) v.pos.x += 5;
            }
            shifted.add(c);
        }
        moved = drawn(shifted);
        turned = drawn(turnedFurther(list, 15));
        missing = drawn(without([](std::size_t, const eng::DrawCommand& c) {
            return c.texture && c.texture->key.find("Title.png") != std::string::npos;
        }));
        s.quit();
    };
    ASSERT_EQ(host::desktop::runDesktopGame(options, extras), 0);
    ASSERT_TRUE(plain && cheap && cheapAgain && moved && turned && missing);
    ASSERT_GT(footprints.size(), 30u);
    EXPECT_GE(turnedCopies, 14) << "the bubbles at least are rotated copies";
    EXPECT_LE(triangleBatches, 12);

    int bubbles = 0, movedCaught = 0, turnedCaught = 0;
    for (const Footprint& f : footprints) {
        const double most = f.pixels.size() >= kSmallFootprint ? kMostDiffering : kMostDifferingSmall;
        EXPECT_LE(differingShare(*cheap, *plain, f), most) << f.name << " (" << f.pixels.size() << " pixels)";
        EXPECT_EQ(differingShare(*cheapAgain, *cheap, f), 0.0) << f.name;
        if (f.name.find("Bubbles") != std::string::npos) {
            ++bubbles;
            movedCaught += differingShare(*moved, *plain, f) > kMostDiffering;
            turnedCaught += differingShare(*turned, *plain, f) > kMostDiffering;
        }
        if (f.name == "Title.png") {
            EXPECT_GT(differingShare(*missing, *plain, f), 0.5) << "the title left out";
        }
    }
    EXPECT_EQ(bubbles, 14);
    EXPECT_EQ(movedCaught, 14) << "bubbles moved by 5 pixels";
    EXPECT_GE(turnedCaught, 12) << "bubbles turned 15 degrees further (a round one may look alike)";
}

}   // namespace
