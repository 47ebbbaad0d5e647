// The draw's default source is the engine's: values injected into eng::Engine's RandomSource
// decide the Items, as the headless driver's `random` command relies on.
#include <gtest/gtest.h>

#include "content/catalogue.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/platform.h"

namespace {

class NoRender : public eng::RenderBackend {
public:
    eng::TexturePtr loadTexture(const std::string&) override { return nullptr; }
    eng::TexturePtr renderText(const std::string&, const eng::TextStyle&) override { return nullptr; }
    void present(const eng::DrawList&) override {}
};

class NoPlatform : public eng::PlatformServices {
public:
    void openUrl(const std::string&) override {}
};

TEST(RandomDraw, DefaultSourceIsTheEnginesInjectableRandom) {
    NoRender render;
    eng::RecordingAudio audio;
    NoPlatform platform;
    eng::EngineConfig config;
    config.render = &render;
    config.audio = &audio;
    config.platform = &platform;
    eng::Engine engine(config);

    engine.random().inject({14, 29, 3});
    content::RandomDraw draw(content::itemCount(content::kFruits));
    EXPECT_EQ(draw.draw(), 15);   // 14 mod 15 + 1
    draw.markUsed(15);
    EXPECT_EQ(draw.draw(), 4);    // 29 → 15 is used; 3 → 4
}

}  // namespace
