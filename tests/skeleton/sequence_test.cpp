// Frame sequences, draw-order keys and event keys of the tests' own making: a three-frame
// sequence played in every mode, its setup frame, a draw order swapped and restored, and events
// passed once per loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skeleton/animation_state.h"
#include "skeleton/skeleton_draw.h"
#include "skeleton_support.h"

namespace {

using skeleton_test::loadTexts;
using skeleton_test::poseAt;

// Three frames side by side on a 30 × 10 page: flap01 at x 0, flap02 at 10, flap03 at 20.
constexpr const char* kFlapAtlas =
    "flap.png\n\tsize: 30, 10\nflap01\n\tbounds: 0, 0, 10, 10\nflap02\n\tbounds: 10, 0, 10, 10\nflap03\n\tbounds: 20, 0, 10, 10\n";

std::string flapping(const std::string& mode, int setup = 0, int index = 0) {
    return R"({"skeleton": {"spine": "4.2.22"}, "bones": [{"name": "root"}],
      "slots": [{"name": "wing", "bone": "root", "attachment": "flap"}],
      "skins": [{"name": "default", "attachments": {"wing": {"flap": {"width": 10, "height": 10,
          "sequence": {"count": 3, "digits": 2, "setup": )" +
           std::to_string(setup) + R"(}}}}}],
      "animations": {"fly": {"attachments": {"default": {"wing": {"flap": {"sequence": [
          {"mode": ")" +
           mode + R"(", "index": )" + std::to_string(index) + R"(, "delay": 0.1}]}}}}}}})";
}

// The frame drawn, read from where the quad samples the page.
int frameShown(const skel::SkeletonPose& pose) {
    eng::Texture page;
    const eng::Texture* pages[] = {&page};
    eng::DrawList list;
    skel::appendQuads(pose, pages, eng::Affine::identity(), {255, 255, 255, 255}, list);
    if (list.size() != 1) return -1;
    return static_cast<int>(list.commands()[0].corners[0].u * 3 + 0.5f);
}

TEST(Sequence, ThreeFramesInEachMode) {
    struct Case {
        const char* mode;
        int index;
        std::vector<int> frames;   // at 0.05, 0.15, … 0.65 s: n = 0 … 6 frames of 0.1 s in
    };
    const Case cases[] = {
        {"hold", 0, {0, 0, 0, 0, 0, 0, 0}},
        {"once", 0, {0, 1, 2, 2, 2, 2, 2}},
        {"loop", 0, {0, 1, 2, 0, 1, 2, 0}},
        {"pingpong", 0, {0, 1, 2, 1, 0, 1, 2}},
        {"onceReverse", 0, {2, 1, 0, 0, 0, 0, 0}},
        {"loopReverse", 0, {2, 1, 0, 2, 1, 0, 2}},
        {"pingpongReverse", 0, {2, 1, 0, 1, 2, 1, 0}},
        {"loop", 1, {1, 2, 0, 1, 2, 0, 1}},   // starting at frame 1
        {"hold", 2, {2, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        const auto loaded = loadTexts(flapping(c.mode, 0, c.index), kFlapAtlas);
        std::vector<int> shown;
        for (int n = 0; n < 7; ++n) shown.push_back(frameShown(poseAt(loaded.data, "fly", 0.05f + 0.1f * n)));
        EXPECT_EQ(shown, c.frames) << c.mode << " from " << c.index;
    }
}

TEST(Sequence, WithoutKeysTheSetupFrameShowsAndNamesAreNumbered) {
    const auto loaded = loadTexts(flapping("loop", 1), kFlapAtlas);
    EXPECT_EQ(frameShown(poseAt(loaded.data)), 1);
    const auto& images = loaded.data->attachments.at(0).images;
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].regionName, "flap01");
    EXPECT_EQ(images[2].regionName, "flap03");
}

// Slots a, b, c on the root, drawn from frames 1, 2 and 3 of the flap page.
std::string threeSlots(const std::string& keys) {
    return R"({"bones": [{"name": "root"}],
      "slots": [{"name": "a", "bone": "root", "attachment": "flap01"}, {"name": "b", "bone": "root", "attachment": "flap02"},
                {"name": "c", "bone": "root", "attachment": "flap03"}],
      "skins": [{"name": "default", "attachments": {"a": {"flap01": {}}, "b": {"flap02": {}}, "c": {"flap03": {}}}}],
      "animations": {"swap": {"drawOrder": )" +
           keys + "}}}";
}

TEST(DrawOrder, KeysMoveSlotsFromTheirSetupPlaceAndAKeyWithoutOffsetsRestoresIt) {
    // At 0, a moves 2 places up: b and c fill the places below it in setup order. At 1, c moves
    // 2 down and b 0: b keeps place 1, so a fills place 2. At 2 the setup order is back.
    const auto loaded = loadTexts(threeSlots(R"([{"offsets": [{"slot": "a", "offset": 2}]},
        {"time": 1, "offsets": [{"slot": "b", "offset": 0}, {"slot": "c", "offset": -2}]}, {"time": 2}])"),
                                  kFlapAtlas);
    struct Case {
        float time;
        std::vector<int> order;
    };
    for (const Case& c : {Case{0.5f, {1, 2, 0}}, Case{1.5f, {2, 1, 0}}, Case{2.5f, {0, 1, 2}}}) {
        const auto pose = poseAt(loaded.data, "swap", c.time);
        EXPECT_EQ(pose.drawOrder(), c.order) << "at " << c.time;
    }
    // The draw list follows: at 0.5 the first quad drawn samples frame 2 (slot b).
    eng::Texture page;
    const eng::Texture* pages[] = {&page};
    eng::DrawList list;
    skel::appendQuads(poseAt(loaded.data, "swap", 0.5f), pages, eng::Affine::identity(), {255, 255, 255, 255}, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NEAR(list.commands()[0].corners[0].u, 1 / 3.0f, 1e-4f);
    EXPECT_NEAR(list.commands()[2].corners[0].u, 0, 1e-4f);
}

TEST(DrawOrder, AKeyThatCannotBeAnOrderShowsTheSetupOrder) {
    skeleton_test::LogCapture log;
    // Two slots asked for place 2; a slot moved off the end.
    for (const std::string keys :
         {R"([{"offsets": [{"slot": "a", "offset": 2}, {"slot": "c", "offset": 0}]}])",
          R"([{"offsets": [{"slot": "c", "offset": 1}]}])", R"([{"offsets": [{"slot": "nobody", "offset": 1}]}])"}) {
        const auto loaded = loadTexts(threeSlots(keys), kFlapAtlas);
        EXPECT_EQ(poseAt(loaded.data, "swap", 0).drawOrder(), (std::vector<int>{0, 1, 2})) << keys;
    }
    EXPECT_TRUE(log.logged("the key shows the setup order"));
}

TEST(Events, KeysArePassedOncePerLoopFromTimeZero) {
    const auto loaded = loadTexts(R"({"bones": [{"name": "root"}],
      "events": {"step": {"int": 3}, "ring": {"string": "bell"}},
      "animations": {"walk": {"events": [{"name": "step"}, {"time": 0.5, "name": "ring", "float": 0.25}, {"time": 1, "name": "step", "int": 4}]}}})",
                                  "");
    skel::AnimationState state(loaded.data);
    ASSERT_TRUE(state.setAnimation(1, "walk", true));
    auto names = [&] {
        std::vector<std::string> out;
        for (const skel::FiredEvent& e : state.takeEvents()) {
            out.push_back(loaded.data->events.at(static_cast<std::size_t>(e.key->event)).name + "/" +
                          std::to_string(e.key->intValue));
        }
        return out;
    };
    state.update(0.25f);   // (-, 0.25]: the key at 0
    EXPECT_EQ(names(), (std::vector<std::string>{"step/3"}));
    state.update(0.5f);   // (0.25, 0.75]
    const auto ring = state.takeEvents();
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(ring[0].key->floatValue, 0.25f);
    EXPECT_EQ(ring[0].key->stringValue, "bell");   // from the definition
    state.update(0.5f);                            // (0.75, 1.25]: the end of the first pass, then 0 of the second
    EXPECT_EQ(names(), (std::vector<std::string>{"step/4", "step/3"}));
    state.update(0.1f);
    EXPECT_TRUE(names().empty());
}

}   // namespace
