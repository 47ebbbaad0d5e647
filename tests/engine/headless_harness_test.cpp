// The headless harness: the launch, the virtual clock, input, pausing, the dump and the store
// listing, against the tests' own small application.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/headless/harness.h"
#include "tests/engine/headless_test_app.h"
#include "tests/engine/services_support.h"

namespace {
using eng::headless::Harness;
using eng::headless::HarnessOptions;

HarnessOptions options(std::uint32_t seed = 1) {
    HarnessOptions o;
    o.seed = seed;
    o.resourceDir = headlesstest::fixtureDir();
    return o;
}

TEST(HeadlessHarness, LaunchEventsAreStampedZeroAndTimersFireOnTheFrameClock) {
    std::ostringstream echo;
    HarnessOptions o = options();
    // The echo stream has to be set before the harness is built, because the launch already writes
    // lines and the comparison below expects them in the echo too.
    o.echo = &echo;
    Harness h(o, headlesstest::makeApp);
    EXPECT_EQ(h.lines(), (std::vector<std::string>{
                             "0.000 store set int \"launches\" 1",
                             "0.000 store flush",
                             "0.000 scene TestLayer none 0",
                         }));
    h.advance(1.0);   // frames at t = 0 … 59/60
    EXPECT_DOUBLE_EQ(h.now(), 1.0);
    EXPECT_FALSE(h.hasLine("\"draw\""));
    h.frames(1);   // the frame at t = 1: one second of game time has passed
    EXPECT_TRUE(h.hasLine("1.000 store set int \"draw\""));
    // Sixty frames from the advance and one more: 61 drawn. The first frame brings no elapsed game
    // time, which is why a 1 s timer needs the 61st.
    EXPECT_EQ(h.render().framesPresented(), 61u);
    EXPECT_GT(h.render().lastFrameCommands(), 0u);

    std::string echoed;
    for (const auto& l : h.lines()) echoed += l + "\n";
    EXPECT_EQ(echo.str(), echoed);

    h.advance(0.02);   // llround(1.2) = 1 frame
    EXPECT_NEAR(h.now(), 62.0 / 60, 1e-9);
}

TEST(HeadlessHarness, TapsHitTheRotatedSpriteBoxAndMissingSoundsLog) {
    Harness h(options(), headlesstest::makeApp);
    h.advance(0.5);
    // Drops the launch lines, so the count of three below covers the taps alone.
    h.clearLines();
    // The image is 40 by 20; scaled by 2 and 1.5 it is 80 by 30 around (100,200). Turned, it
    // covers x 85 to 115 and y 160 to 240; unturned it would cover x 60 to 140 and y 185 to 215.
    h.tap({100, 230});   // inside the box only because the sprite is turned 90°
    h.frames(1);
    h.tap({130, 200});   // inside the unturned box, outside the turned one
    h.frames(1);
    ASSERT_EQ(h.lines().size(), 3u);
    EXPECT_EQ(h.lines()[0], "0.500 effect play \"pop.mp3\" id=1 loop=0");
    // 31 frames have run, and 31/60 s prints as 0.517. The miss writes two lines: the play line
    // with id 0 and the audio log line.
    EXPECT_EQ(h.lines()[1], "0.517 effect play \"missing.mp3\" id=0 loop=0");
    EXPECT_EQ(h.lines()[2].rfind("0.517 log audio \"", 0), 0u) << h.lines()[2];

    h.back();
    h.frames(1);
    EXPECT_TRUE(h.hasLine("0.533 log test \"back\""));
}

TEST(HeadlessHarness, TheClockRunsOnWhilePausedButGameTimeStops) {
    Harness h(options(), headlesstest::makeApp);
    h.advance(0.5);
    h.background();
    EXPECT_TRUE(h.hasLine("0.500 engine paused"));
    EXPECT_TRUE(h.hasLine("0.500 effect pauseall"));
    const auto presented = h.render().framesPresented();
    h.advance(2);
    // The clock counts frames whether or not the engine is paused: 30 + 120 frames make 2.5 s.
    EXPECT_DOUBLE_EQ(h.now(), 2.5);
    EXPECT_EQ(h.render().framesPresented(), presented) << "a paused engine draws nothing";
    EXPECT_FALSE(h.hasLine("\"draw\""));
    h.tap({100, 230});   // dropped while paused
    h.frames(1);
    h.foreground();
    EXPECT_TRUE(h.hasLine("2.517 engine resumed"));
    h.advance(0.5);   // 29/60 s of game time before the pause and 30/60 s after: not yet 1 s
    EXPECT_FALSE(h.hasLine("\"draw\""));
    h.frames(1);
    EXPECT_EQ(h.countLines("store set int \"draw\""), 1u);
    // The tap made during the pause was not kept for later: its sound is still absent after the
    // game has resumed.
    EXPECT_FALSE(h.hasLine("pop.mp3"));
}

TEST(HeadlessHarness, DumpListsTheTreeInDrawingOrderInWindowUnits) {
    Harness h(options(), headlesstest::makeApp);
    h.frames(1);
    const std::string dump = h.dump();
    std::istringstream in(dump);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Seven lines: the begin and end markers, the scene, the layer and the layer's three children.
    ASSERT_EQ(lines.size(), 7u) << dump;
    EXPECT_EQ(lines[0], "dump begin");
    EXPECT_EQ(lines[1],
              "scene z=0 tag=-1 pos=(0,0) anchor=(0.5,0.5) scale=(1,1) rot=0 opacity=255 visible=1 "
              "actions=0 world=(373,512) box=(0,0,746,1024)");
    EXPECT_EQ(lines[2],
              "  layer z=0 tag=-1 pos=(0,0) anchor=(0.5,0.5) scale=(1,1) rot=0 opacity=255 visible=1 "
              "actions=0 world=(373,512) box=(0,0,746,1024) class=TestLayer");
    // The hidden sprite is added last but has z -1, so it comes first among the children. Being
    // invisible does not keep a node out of the dump.
    EXPECT_EQ(lines[3],
              "    sprite z=-1 tag=-1 pos=(-10,0) anchor=(0.5,0.5) scale=(1,1) rot=0 opacity=128 visible=0 "
              "actions=0 world=(-10,0) box=(-30,-10,10,10) file=\"box.png\"");
    // The label's size is the real text's size in the bundled rounded font.
    EXPECT_EQ(lines[4].rfind("    label z=1 tag=-1 pos=(373,900) anchor=(0.5,0.5) scale=(1,1) rot=0 opacity=255 "
                             "visible=1 actions=0 world=(373,900) box=(",
                             0),
              0u)
        << lines[4];
    EXPECT_NE(lines[4].find(") text=\"Hello \\\"world\\\"\""), std::string::npos) << lines[4];
    EXPECT_EQ(lines[4].find("box=(373,900,373,900)"), std::string::npos) << "the label was measured";
    // Size 40 by 20 becomes 80 by 30 by scaling and 30 by 80 by the quarter turn, so the box
    // reaches 15 to each side of x 100 and 40 above and below y 200.
    EXPECT_EQ(lines[5],
              "    sprite z=2 tag=7 pos=(100,200) anchor=(0.5,0.5) scale=(2,1.5) rot=90 opacity=255 visible=1 "
              "actions=0 world=(100,200) box=(85,160,115,240) file=\"box.png\"");
    EXPECT_EQ(lines[6], "dump end");

    // Every ancestor's transform counts: the scene squeezed to 0.91 about its centre.
    h.engine().director().getRunningScene()->setScaleY(0.91f);
    // Heights are drawn towards the centre line at 512: 512 + (200 - 512) * 0.91 = 228.08, and the
    // box edges 160 and 240 move to 191.68 and 264.48. The sprite's own scale prints unchanged,
    // since only world values take in the ancestors.
    const std::string squeezed = h.dump();
    EXPECT_NE(squeezed.find("scale=(2,1.5) rot=90 opacity=255 visible=1 actions=0 world=(100,228.08) "
                            "box=(85,191.68,115,264.48)"),
              std::string::npos)
        << squeezed;
}

TEST(HeadlessHarness, StoreListingAndInjectedRandomValues) {
    Harness h(options(), headlesstest::makeApp);
    // Must come before the clock reaches 1 s, when the layer's timer takes the value.
    h.injectRandom({4123});
    h.advance(1.1);
    // "draw" is listed first although "launches" was stored earlier, so the listing does not
    // follow the order of writing.
    EXPECT_EQ(h.storeListing(), "store \"draw\" int 123\nstore \"launches\" int 1\n");
}

TEST(HeadlessHarness, WithoutAStoreFileTheStoreLivesInMemoryAndAGivenOneIsKept) {
    {
        Harness h(options(), headlesstest::makeApp);
        EXPECT_TRUE(h.engine().store().path().empty());
        EXPECT_TRUE(h.hasLine("0.000 store flush"));   // the flushes are logged all the same
        EXPECT_EQ(h.engine().store().getInt("launches"), 1);
    }

    svctest::ScratchDir dir;
    HarnessOptions o = options();
    o.storePath = dir.file("store.json");
    { Harness h(o, headlesstest::makeApp); }
    EXPECT_TRUE(std::filesystem::exists(o.storePath));
    // A separate store object reads the file after the harness is gone, so the value comes from
    // disk and not from the harness's memory.
    EXPECT_EQ(eng::SettingsStore(o.storePath).getInt("launches"), 1);
}

TEST(HeadlessPlatformTest, OpenUrlOnlyWritesTheTraceLine) {
    // A null factory gives an engine without an application. The harness has to exist before
    // openUrl, a free function, is called, as its log receives the line.
    Harness h(options(), nullptr);
    eng::openUrl("https://tumbleroot.example/privacy?a=\"b\"");
    EXPECT_EQ(h.lines().back(), "0.000 url \"https://tumbleroot.example/privacy?a=\\\"b\\\"\"");
}

}   // namespace
