// Particle plists and particle systems: what the loader reads, what a bad file gives, and how the
// two emitter modes move and draw their particles.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/headless/harness.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "tests/engine/services_support.h"

namespace {
using eng::ParticleConfig;
using eng::ParticleSystem;
using eng::headless::Harness;

const std::string kFixtures = TEST_FIXTURES "/particles";

// An engine with the particle fixtures as its resources and a running scene to put emitters in.
struct ParticleStage {
    // The lambda is called on the spot because the harness needs its options complete when it is
    // constructed. The harness is declared before the scene, so the scene pointer is created after
    // the engine and released before it.
    Harness harness{[] {
                        eng::headless::HarnessOptions o;
                        o.resourceDir = kFixtures;
                        return o;
                    }(),
                    nullptr};
    eng::ScenePtr scene = eng::create<eng::Scene>();

    ParticleStage() {
        harness.engine().director().runWithScene(scene);
        // Runs one frame so that the scene is running before emitters are added. The clock then
        // stands at 1/60 s, hence the 0.017 stamp expected further down.
        harness.frames(1);
    }
    // The scene holds the emitter as a child besides the pointer returned here, so a caller may
    // drop the result and the emitter goes on living.
    std::shared_ptr<ParticleSystem> add(const std::string& file, eng::Vec2 at = {300, 400}) {
        auto p = ParticleSystem::create(file);
        p->setPosition(at);
        scene->addChild(p);
        return p;
    }
    const eng::DrawList& drawn() { return harness.engine().director().drawList(); }
};

TEST(ParticlePlist, ReadsTheKeysEmptyIntegersAndTheEmbeddedImage) {
    const auto text = svctest::readFile(kFixtures + "/burst.plist");
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(eng::parseParticlePlist(text, c, error)) << error;
    EXPECT_EQ(c.maxParticles, 20);
    EXPECT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.speed, 60.0f);
    EXPECT_EQ(c.speedVar, 0.0f);   // <integer/>
    EXPECT_EQ(c.gravity.y, -30.0f);
    EXPECT_EQ(c.finishSize, -1.0f);
    EXPECT_EQ(c.startColor[1], 0.5f);
    EXPECT_EQ(c.finishColor[3], 0.0f);
    EXPECT_EQ(c.sourcePosition.x, 160.0f);
    EXPECT_EQ(c.blendDestination, 1);
    EXPECT_EQ(c.emissionRate, 20.0f);
    EXPECT_EQ(c.textureFile, "dot.png");
    EXPECT_TRUE(c.textureImageData.empty());

    ASSERT_TRUE(eng::parseParticlePlist(svctest::readFile(kFixtures + "/embedded.plist"), c, error)) << error;
    // Eight bytes is the length of the PNG signature, whose second byte is 'P'. The assertion
    // stops the test before the index below could run past a short image.
    ASSERT_GT(c.textureImageData.size(), 8u);
    EXPECT_EQ(c.textureImageData[1], 'P');   // the gzip was undone: PNG bytes

    // Without emissionRate the rate is maxParticles / lifespan. Space around a number is allowed.
    ASSERT_TRUE(
        eng::parseParticlePlist("<plist><dict><key>maxParticles</key><integer>+30</integer>"
                                "<key>particleLifespan</key><real>\n  1.5\n</real></dict></plist>",
                                c, error))
        << error;
    // 30 particles over a lifespan of 1.5 s give 20 a second. The text also shows that a leading
    // plus sign is accepted.
    EXPECT_FLOAT_EQ(c.emissionRate, 20.0f);
}

TEST(ParticleSystemTest, ABadFileGivesAnEmptyEmitterAndOneLogLine) {
    svctest::ScratchDir dir;
    const std::string good = svctest::readFile(kFixtures + "/burst.plist");
    // Swaps the first occurrence of a piece of the good plist. The piece must be present in the
    // fixture: a failed find returns npos, and replace would then throw.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string content;
    };
    // Each text breaks at a different stage, from the XML itself through the type and value of an
    // entry to the decoding of the embedded image.
    const Case cases[] = {
        {"not XML", "maxParticles = 20"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"no dict", "<plist version=\"1.0\"><array/></plist>"},
        {"text where a number belongs", replaced("<integer>20</integer>", "<string>twenty</string>")},
        {"not a number", replaced("<real>0.5</real>", "<real>half</real>")},
        {"key without value", "<plist><dict><key>maxParticles</key></dict></plist>"},
        {"bad embedded image", replaced("<key>textureFileName</key>",
                                        "<key>textureImageData</key><string>!!</string><key>textureFileName</key>")},
    };
    ParticleStage stage;
    for (const auto& c : cases) {
        const std::string file = dir.file(std::string(c.name) + ".plist");
        svctest::writeFile(file, c.content);
        stage.harness.clearLines();
        auto p = stage.add(file);
        // Creation still returns an object for a bad file, so callers can position it and add it
        // without a null check.
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_TRUE(p->empty()) << c.name;
        EXPECT_FALSE(p->isActive()) << c.name;
        ASSERT_EQ(stage.harness.lines().size(), 1u) << c.name;
        // Searches for the common start of the message with the file's path, so the wording after
        // it may differ from case to case.
        EXPECT_NE(stage.harness.lines()[0].find("log particles \"particle file " + file + " is malformed"),
                  std::string::npos)
            << stage.harness.lines()[0];
    }
    stage.harness.clearLines();
    auto missing = stage.add("no-such.plist");
    EXPECT_TRUE(missing->empty());
    EXPECT_EQ(stage.harness.lines(),
              (std::vector<std::string>{"0.017 log particles \"particle file not found: no-such.plist\""}));
    // The dump shows the name that was asked for, even though no such file was found.
    EXPECT_EQ(missing->dumpExtra(), " file=\"no-such.plist\"");

    stage.harness.advance(1);
    EXPECT_EQ(stage.drawn().size(), 0u) << "empty emitters draw nothing";
}

TEST(ParticleSystemTest, GravityEmitterRunsItsDurationThenItsParticlesDie) {
    ParticleStage stage;
    auto p = stage.add("burst.plist");
    p->setRemoveWhenDone(false);   // reused below after it is done
    EXPECT_FALSE(p->empty());
    stage.harness.advance(0.25);
    // 20 a second for a quarter second; each quad the texture beside the plist, added blending.
    EXPECT_NEAR(static_cast<double>(p->particleCount()), 5, 1);
    // One draw command for each living particle.
    ASSERT_EQ(stage.drawn().size(), p->particleCount());
    const auto& quad = stage.drawn().commands().front();
    ASSERT_NE(quad.texture, nullptr);
    EXPECT_EQ(quad.texture->width, 8);
    EXPECT_EQ(quad.blend, eng::BlendMode::Additive);
    EXPECT_EQ(quad.color.r, 255);
    // The start colour's green is 0.5, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(quad.color.g, 128);
    // Launched straight up at 60 units/s against a gravity of 30: every centre above the emitter.
    for (const auto& c : stage.drawn().commands()) {
        // Corners 0 and 2 lie opposite each other, so their mean is the centre of the quad.
        const float cx = (c.corners[0].pos.x + c.corners[2].pos.x) / 2;
        const float cy = (c.corners[0].pos.y + c.corners[2].pos.y) / 2;
        EXPECT_NEAR(cx, 300, 1e-3);
        EXPECT_GE(cy, 400);
        // Without gravity the oldest particle would have climbed 60 * 0.25 = 15 units. Gravity
        // only slows it, so 15 is a ceiling, with 1 unit to spare.
        EXPECT_LE(cy, 400 + 60 * 0.25f + 1);
        EXPECT_NEAR(c.corners[2].pos.x - c.corners[0].pos.x, 10, 1e-3);   // finish size −1: stays 10
    }
    // 0.6 s in all, just past the 0.5 s of emission.
    stage.harness.advance(0.35);
    EXPECT_FALSE(p->isActive()) << "duration 0.5 s";
    const auto atStop = p->particleCount();
    // 20 a second for 0.5 s make 10, and none has died yet. The tolerance of 1 allows for where
    // the frames fall.
    EXPECT_NEAR(static_cast<double>(atStop), 10, 1);
    stage.harness.advance(1.1);
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_EQ(stage.drawn().size(), 0u);

    // Works on the same emitter because it was told to stay; a one-shot left to itself would have
    // gone from the scene by now.
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    stage.harness.advance(0.2);
    EXPECT_GT(p->particleCount(), 0u) << "a reset emitter emits again";
    p->stopSystem();
    const auto living = p->particleCount();
    stage.harness.advance(0.1);
    // Less or equal, because particles already flying live on after the stop and perhaps none dies
    // within 0.1 s.
    EXPECT_LE(p->particleCount(), living) << "stopped: no new particles";
}

// A one-shot emitter leaves its parent once its emission is over and its last particle has died
// (not while particles still fly); an endless one, one switched to stay, and one the game stopped
// by hand all stay.
TEST(ParticleSystemTest, AFinishedOneShotEmitterLeavesItsParentByItself) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*setUp)(ParticleSystem&);
        bool leaves;
    };
    const Case cases[] = {
        {"one-shot", [](ParticleSystem&) {}, true},
        {"endless", [](ParticleSystem& p) { p.setDuration(ParticleSystem::kEndless); }, false},
        {"switched to stay", [](ParticleSystem& p) { p.setRemoveWhenDone(false); }, false},
        {"stopped by hand", [](ParticleSystem& p) { p.stopSystem(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleStage stage;
        // Only a weak pointer is kept, which leaves the scene as the emitter's owner. Expiry then
        // shows that it has left its parent; a shared pointer here would keep it alive and spoil
        // the check.
        std::weak_ptr<ParticleSystem> emitter = stage.add("burst.plist");
        c.setUp(*emitter.lock());
        stage.harness.advance(0.6);
        // Has to be an ASSERT, since the next line dereferences the locked pointer.
        ASSERT_FALSE(emitter.expired());
        EXPECT_EQ(emitter.lock()->getParent(), stage.scene.get()) << "its particles still fly";
        stage.harness.advance(3);
        EXPECT_EQ(emitter.expired(), c.leaves);
        EXPECT_EQ(stage.scene->getChildren().size(), c.leaves ? 0u : 1u);
    }
}

TEST(ParticleSystemTest, RadialEmitterOrbitsInwardForeverAndDrawsSolidSquares) {
    ParticleStage stage;
    auto p = stage.add("orbit.plist", {200, 200});
    stage.harness.advance(0.1);
    ASSERT_GT(stage.drawn().size(), 0u);
    for (const auto& c : stage.drawn().commands()) {
        EXPECT_EQ(c.texture, nullptr) << "no texture: a solid square";
        // Subtracting the emitter's position gives the offset from the orbit's centre, whose
        // length is the radius.
        const float cx = (c.corners[0].pos.x + c.corners[2].pos.x) / 2 - 200;
        const float cy = (c.corners[0].pos.y + c.corners[2].pos.y) / 2 - 200;
        const float r = std::sqrt(cx * cx + cy * cy);
        // After 0.1 s the oldest particle has lost at most a tenth of its radius, leaving 90; the
        // limit of 89 adds a little room.
        EXPECT_GT(r, 100 * (1 - 0.11f)) << "radius shrinks from 100 to 0 over the 1 s life";
        EXPECT_LE(r, 100.01f);
    }
    stage.harness.advance(5);
    EXPECT_TRUE(p->isActive()) << "duration −1 emits forever";
    // After more than five lifetimes the count has levelled off, with new particles replacing
    // those whose 1 s is over.
    EXPECT_NEAR(static_cast<double>(p->particleCount()), 20, 1);
}

TEST(ParticleSystemTest, EmbeddedTextureIsUsedWhenTheFileIsNotShipped) {
    ParticleStage stage;
    auto p = stage.add("embedded.plist");
    stage.harness.advance(0.1);
    ASSERT_GT(stage.drawn().size(), 0u);
    const auto* texture = stage.drawn().commands().front().texture;
    ASSERT_NE(texture, nullptr);
    // The 6 by 4 size identifies the embedded picture; the dot.png used by the burst emitter is 8
    // wide.
    EXPECT_EQ(texture->width, 6);
    EXPECT_EQ(texture->height, 4);
    // Falling back to the embedded image is a normal case and leaves no log line.
    EXPECT_FALSE(stage.harness.hasLine("log"));
}

TEST(ParticleSystemTest, ParticlesLeaveTheGamesRandomSourceAlone) {
    ParticleStage stage;
    // Queues one value for the game's random source. If the emitter drew from that source while
    // emitting, 77 would be gone before the check at the end.
    stage.harness.injectRandom({77});
    stage.add("burst.plist");
    stage.harness.advance(0.3);
    EXPECT_EQ(eng::random32(), 77u);
}

}   // namespace
