// Every picture and sound the game names exists in the generated resources and decodes with the
// libraries the desktop backend uses (SDL2_image, its MP3 decoding), with the sizes and lengths the
// screens rely on.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "asset_names.h"
#include "engine/sound/mp3_stream.h"

namespace {

using asset_test::resourcePath;

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += "\n  " + n;
    return out;
}

TEST(AssetPictures, EveryPictureDecodes) {
    std::vector<std::string> bad;
    const std::vector<std::string> names = asset_test::allPictures();
    for (const std::string& name : names) {
        SDL_Surface* s = IMG_Load(resourcePath(name).c_str());
        if (s == nullptr || s->w < 8 || s->h < 8) bad.push_back(name);
        if (s != nullptr) SDL_FreeSurface(s);
    }
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(bad.empty()) << "missing or undecodable:" << joined(bad);
}

// Full-screen backgrounds cover the 768 x 1024 design frame and carry no alpha channel, so the
// renderer can copy them without blending; the layers drawn over them do carry one.
TEST(AssetPictures, BackgroundsCoverTheFrameAndOnlySkiesAreOpaque) {
    struct Case {
        std::string name;
        bool opaque;
    };
    std::vector<Case> cases = {{"mainscreen_bgipad.png", true},
                               {"Splash.png", true},
                               {"Setting_screen_ipadbg.png", true},
                               {"animal_selection_bg_sky.png", true},
                               {"animal_selection_bg_forrest.png", false},
                               {"animal_selection_bg.png", false},
                               {"backgroundImg_back_1_v2.png", false}};
    for (int theme = 1; theme <= 6; ++theme) {
        const std::string t = std::to_string(theme);
        cases.push_back({"backgroundImg_back_" + t + "_1.png", true});
        cases.push_back({"backgroundImg_back_" + t + "_2.png", false});
        cases.push_back({"backgroundImg_front_" + t + "_1.png", false});
        cases.push_back({"backgroundImg_front_" + t + "_2.png", false});
    }
    for (const Case& c : cases) {
        SDL_Surface* s = IMG_Load(resourcePath(c.name).c_str());
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->w, 768) << c.name;
        EXPECT_EQ(s->h, 1024) << c.name;
        EXPECT_EQ(SDL_ISPIXELFORMAT_ALPHA(s->format->format) == SDL_TRUE, !c.opaque) << c.name;
        SDL_FreeSurface(s);
    }
}

// The Play scene puts each bubble's Item picture at (117, 115) of the bubble: its centre.
TEST(AssetPictures, BubbleIsCentredWhereThePlaySceneHangsItsPicture) {
    SDL_Surface* s = IMG_Load(resourcePath("Bubbles.png").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 234);
    EXPECT_EQ(s->h, 230);
    SDL_FreeSurface(s);
}

class AssetSounds : public ::testing::Test {
protected:
    // The sound as the game's mixer gets it (16-bit stereo at kRate); null when it does not decode.
    static std::shared_ptr<const eng::Pcm> decoded(const std::string& name, std::string& why) {
        return eng::decodeMp3(resourcePath(name), why, 600);
    }
    static double seconds(const eng::Pcm& pcm) { return static_cast<double>(pcm.frames()) / kRate; }
    static constexpr int kRate = eng::kMixRate;
};

TEST_F(AssetSounds, EveryEffectAndVoiceDecodesAsAnEffect) {
    std::vector<std::string> bad;
    const std::vector<std::string> names = asset_test::allEffects();
    for (const std::string& name : names) {
        std::string why;
        const auto pcm = decoded(name, why);
        if (pcm == nullptr || seconds(*pcm) < 0.04) bad.push_back(name + (pcm ? "" : ": " + why));
    }
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(bad.empty()) << "missing, undecodable or empty:" << joined(bad);
}

TEST_F(AssetSounds, EveryTuneDecodesAsMusic) {
    for (const std::string& name : asset_test::musicFiles()) {
        std::string why;
        EXPECT_NE(eng::Mp3Stream::open(resourcePath(name), why), nullptr) << name << ": " << why;
    }
}

// A tune loops without a gap: it starts and ends inside the music (the second of two rendered
// passes, cut at whole bars), not on silence left by the encoder or the synthesiser.
TEST_F(AssetSounds, TunesLoopWithoutSilenceAtTheSeam) {
    auto rms = [](const Sint16* samples, std::size_t count) {
        double sum = 0;
        for (std::size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(count));
    };
    for (const std::string& name : asset_test::musicFiles()) {
        std::string why;
        const auto pcm = decoded(name, why);
        ASSERT_NE(pcm, nullptr) << name << ": " << why;
        const Sint16* samples = pcm->samples.data();
        const std::size_t total = pcm->samples.size();
        const std::size_t edge = kRate * 2 / 20;   // 50 ms of stereo samples
        ASSERT_GT(total, 4 * edge) << name;
        EXPECT_GT(rms(samples, edge), 100.0) << name << " starts on silence";
        EXPECT_GT(rms(samples + total - edge, edge), 100.0) << name << " ends on silence";
    }
}

// Clips that the game plays for a fixed time, or that must fit a moment of a choreography.
TEST_F(AssetSounds, TimedClipsFitTheirSlot) {
    struct Case {
        const char* name;
        double least;
        double most;
    };
    const Case cases[] = {
        {"Pellorin.mp3", 4.20, 4.32},        // the title voice-over, played for 4.26 s
        {"Turtle tap in.mp3", 1.15, 1.26},   // 1.2 s
        {"Turtle out.mp3", 1.25, 1.36},      // 1.3 s
        {"think pop up.mp3", 0.45, 0.56},    // 0.5 s
        {"congratulations.mp3", 2.5, 3.6},   // the 3.5 s celebration
        {"Sun headphone.mp3", 3.0, 5.1},     // the 5 s headphone gesture
        {"tap all the.mp3", 0.3, 0.8},       // the rest of the request follows 0.8 s after it starts
        {"bubble pop.mp3", 0.1, 0.5},        // a tap's answer: short
        {"tap button.mp3", 0.05, 0.4},     {"Other button.mp3", 0.05, 0.4},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto pcm = decoded(c.name, why);
        ASSERT_NE(pcm, nullptr) << c.name << ": " << why;
        EXPECT_GE(seconds(*pcm), c.least) << c.name;
        EXPECT_LE(seconds(*pcm), c.most) << c.name;
    }
}

}   // namespace
