// ParticleSetup: one burst per pending request, fired with the latest request's flag, position
// and delay; the event burst where asked, the phase-complete burst at the top centre.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/particles.h"
#include "kit/particle_setup.h"
#include "tests/support/game_run.h"

namespace {

using gametest::BareRun;

// Looks at direct children only, in the layer's child order. The pointers don't own their
// emitters, so they hold only while the layer keeps those children.
std::vector<eng::ParticleSystem*> emitters(const eng::Node& layer) {
    std::vector<eng::ParticleSystem*> out;
    for (const eng::NodePtr& child : layer.getChildren())
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(child.get())) out.push_back(p);
    return out;
}

TEST(ParticleSetup, BurstsWhereAndHowTheFlagSays) {
    struct Case {
        bool phaseComplete;
        const char* sound;
        const char* plist;
        eng::Vec2 expectedAt;
        int z;
    };
    // Both rows request (120, 340), but the phase-complete row expects (373, 1024): with that flag
    // set, the requested position is ignored.
    const Case cases[] = {
        {false, "particle 1.mp3", "eventPartical1.plist", {120, 340}, 10000},
        {true, "particle.mp3", "PhaseCompleteParticle.plist", {373, 1024}, 9990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        // A new run for each row starts the log empty, so the counts of 1 below cover this row's
        // burst alone.
        BareRun run;
        auto particles = ParticleSetup::create();
        run.layer().addChild(particles);
        particles->ResetParticle(c.phaseComplete, {120, 340}, 0.1f);
        // These five frames must add up to less than the 0.1 s delay, or the burst would already
        // be there.
        run.harness.frames(5);
        EXPECT_TRUE(emitters(*particles).empty()) << "not before its delay";
        run.harness.advance(0.1);

        const auto bursts = emitters(*particles);
        // Stops the test here on an empty list, before bursts[0] is read.
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_NE(bursts[0]->dumpExtra().find(c.plist), std::string::npos) << bursts[0]->dumpExtra();
        EXPECT_EQ(bursts[0]->getPosition(), c.expectedAt);
        EXPECT_NEAR(bursts[0]->getScaleX(), 0.97135f, 1e-5);
        EXPECT_FLOAT_EQ(bursts[0]->getScaleY(), 1.0f);
        EXPECT_EQ(bursts[0]->getLocalZOrder(), c.z);
        EXPECT_EQ(run.harness.countLines(std::string("effect play \"") + c.sound + "\""), 1u);
        // With the count above, this shows that no second effect sounded beside the expected one.
        EXPECT_EQ(run.harness.countLines("effect play"), 1u);
    }
}

// The first request is due at 0.5 s. The second, made at 0.3 s with a 0.4 s delay, moves the burst
// to 0.7 s: none at 0.6 s, one at 0.8 s.
TEST(ParticleSetup, ASecondRequestReplacesAPendingOne) {
    BareRun run;
    auto particles = ParticleSetup::create();
    run.layer().addChild(particles);
    particles->ResetParticle(false, {10, 20}, 0.5f);
    run.harness.advance(0.3);
    particles->ResetParticle(true, {30, 40}, 0.4f);
    run.harness.advance(0.3);
    EXPECT_TRUE(emitters(*particles).empty()) << "the first countdown was restarted";
    run.harness.advance(0.2);

    const auto bursts = emitters(*particles);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getPosition(), (eng::Vec2{373, 1024}));
    EXPECT_EQ(run.harness.countLines("effect play \"particle.mp3\""), 1u);
    EXPECT_EQ(run.harness.countLines("particle 1.mp3"), 0u);

    // Finished emitters stay until the layer goes.
    particles->ResetParticle(false, {10, 20}, 0);
    run.harness.advance(3);
    // The burst from 0.7 s plus the one just requested: a new request replaces a pending one, not
    // a burst already fired.
    EXPECT_EQ(emitters(*particles).size(), 2u);
}

}   // namespace
