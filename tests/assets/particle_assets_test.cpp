// The four particle effects parse, have their textures beside them, and emit for the time their
// scenes expect: the tap burst briefly (the Pop scene restarts one emitter for every pop), the
// ambient stream for as long as the mode scenes wait before they add the next emitter.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <sstream>
#include <string>

#include "asset_names.h"
#include "engine/particles.h"

namespace {

std::string readResource(const std::string& name) {
    std::ifstream in(asset_test::resourcePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ParticleAssets, EveryEffectParsesAndItsTextureDecodes) {
    for (const std::string& name : asset_test::particleFiles()) {
        SCOPED_TRACE(name);
        eng::ParticleConfig config;
        std::string error;
        ASSERT_TRUE(eng::parseParticlePlist(readResource(name), config, error)) << error;
        EXPECT_GT(config.maxParticles, 0);
        EXPECT_GT(config.lifespan, 0.0f);
        EXPECT_GT(config.startSize, 0.0f);
        ASSERT_FALSE(config.textureFile.empty());
        SDL_Surface* texture = IMG_Load(asset_test::resourcePath(config.textureFile).c_str());
        EXPECT_NE(texture, nullptr) << config.textureFile;
        if (texture != nullptr) SDL_FreeSurface(texture);
    }
}

TEST(ParticleAssets, EmissionTimesFitTheirScenes) {
    struct Case {
        const char* name;
        float least;
        float most;
    };
    const Case cases[] = {
        {"Bubble_Particle.plist", 0.01f, 0.5f},           // a burst at each tap
        {"eventPartical1.plist", 0.01f, 1.0f},            // the play button's burst
        {"PhaseCompleteParticle.plist", 0.5f, 5.0f},      // a shower of confetti
        {"Bubble_Rotation_Particle.plist", 7.0f, 8.0f},   // a new emitter every 8 s
    };
    for (const Case& c : cases) {
        eng::ParticleConfig config;
        std::string error;
        ASSERT_TRUE(eng::parseParticlePlist(readResource(c.name), config, error)) << c.name << error;
        EXPECT_GE(config.duration, c.least) << c.name;
        EXPECT_LE(config.duration, c.most) << c.name;
    }
}

}   // namespace
