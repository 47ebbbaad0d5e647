// The title screen's life: the animals, butterflies and shadows (Json_Created), their random
// animation changes every five seconds (Animation_Random_Play), and the bubbles' endless drift
// (MoveToRandomPos). Nothing here reacts to touch.
#include <cmath>
#include <string>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "kit/sound_action.h"
#include "screens/main_screen.h"
#include "shell/metrics.h"

namespace act = eng::act;

namespace {

constexpr int kTrack = 1;
constexpr int kAnimalCallClip = 3;

eng::ActionPtr flyTo(double seconds, float x, float y) { return act::moveTo(seconds, shell::designPoint(x, y)); }

// Uniform in [0, 1): the 32-bit draw over 2^32.
double unitDraw() { return static_cast<double>(eng::random32()) / 4294967296.0; }

}   // namespace

skel::SkeletonNodePtr Main_Screen::addSkeleton(const char* name, float k, eng::Vec2 designPos, int z) {
    const std::string base(name);
    auto node = skel::SkeletonNode::create(base + ".json", base + ".atlas", 1.0f);
    if (!node) return nullptr;
    node->setScale(designScaleX() * k, designScaleY() * k);
    node->setPosition(shell::designPoint(designPos.x, designPos.y));
    addChild(node, z);
    return node;
}

void Main_Screen::idleEbThenIdle(skel::SkeletonNode* animal) {
    if (animal == nullptr) return;
    animal->setAnimation(kTrack, "Idle_EB", false);
    animal->addAnimation(kTrack, "Idle", true, 0);
}

// Equal z-orders draw in arrival order, so the order below is the picture's depth: the shadows
// fall over the monkey, squirrel, giraffe and elephant but under the zebra and the turtle.
void Main_Screen::Json_Created() {
    lion_ = addSkeleton("lion", 0.5f, {150, 151}, 3);
    idleEbThenIdle(lion_.get());
    monkey_ = addSkeleton("MS_Monkey", 0.55f, {139, 488}, 0);
    idleEbThenIdle(monkey_.get());
    squirrel_ = addSkeleton("Ms_Squirrel", 0.165f, {510, 169}, 0);
    idleEbThenIdle(squirrel_.get());
    giraffe_ = addSkeleton("Giraff", 0.95f, {640, 280}, 0);
    idleEbThenIdle(giraffe_.get());
    elephant_ = addSkeleton("elephant", 1.2f, {361, 229}, 0);
    idleEbThenIdle(elephant_.get());

    // The butterflies only move; one pass of path 1 ends where it began, path 2 ends 10 units off.
    butterfly1_ = addSkeleton("pinkBlueButterfly1png", 0.4f, {45, 600}, 2);
    if (butterfly1_) {
        butterfly1_->setAnimation(kTrack, "animation", true);
        butterfly1_->runAction(act::repeatForever(act::sequence(
            {flyTo(20, 200, 20), flyTo(5, 250, 15), act::delay(3), flyTo(5, 60, 20), flyTo(20, 45, 600)})));
    }
    butterfly2_ = addSkeleton("pinkBlueButterfly1png", 0.4f, {730, 655}, 2);
    if (butterfly2_) {
        butterfly2_->setAnimation(kTrack, "animation", true);
        butterfly2_->runAction(
            act::repeatForever(act::sequence({act::delay(5), flyTo(20, 600, 30), flyTo(20, 150, 20), flyTo(10, 400, 20),
                                              flyTo(10, 700, 15), flyTo(20, 300, 15), flyTo(20, 720, 645)})));
    }

    struct ShadowPlace {
        float x, y, scale;
    };
    constexpr ShadowPlace kShadows[3] = {{654, 187, 0.35f}, {348, 150, 0.3f}, {140, 170, 0.35f}};
    for (std::size_t i = 0; i < shadows_.size(); ++i) {
        auto shadow = eng::Sprite::create("MS_Shadow.png");
        shadow->setPosition(shell::designPoint(kShadows[i].x, kShadows[i].y));
        shadow->setScale(designScaleMean() * kShadows[i].scale);
        addChild(shadow, 0);
        shadows_[i] = std::move(shadow);
    }

    zebra_ = addSkeleton("Zebra", 0.4f, {639, 141}, 0);
    idleEbThenIdle(zebra_.get());
    turtle_ = addSkeleton("Turtle_400", 0.4f, {344, 97}, 0);
    if (turtle_) {
        turtle_->addAnimation(kTrack, "Idle_EB", false, 0);
        turtle_->addAnimation(kTrack, "Idle", true, 0);
    }
}

void Main_Screen::Animation_Random_Play() {
    // The animal call is not gated by the effects switch: the effects volume governs it.
    if (eng::random32() % 5 == 2)
        eng::audio().playEffect("main_screen_animal_sound_" + std::to_string(kAnimalCallClip) + ".mp3", false, 1.0f,
                                0.0f, 1.0f);

    const std::uint32_t r = eng::random32() % 5;
    idleEbThenIdle(elephant_.get());

    if (monkey_) {
        if (r == 0 || r == 1) {
            monkey_->setAnimation(kTrack, "Happy_EB", false);
            monkey_->addAnimation(kTrack, "Happy", true, 0);
        } else if (r == 2) {
            monkey_->setAnimation(kTrack, "Hii", false);
            monkey_->addAnimation(kTrack, "LookAround", false, 0);
            monkey_->addAnimation(kTrack, "Down", false, 0);
            monkey_->addAnimation(kTrack, "Idle", true, 0);
        } else {
            idleEbThenIdle(monkey_.get());
        }
    }

    idleEbThenIdle(squirrel_.get());

    // The turtle's sounds belong to the run, not to the turtle: they play even if it failed to load.
    if (r == 0) {
        if (turtle_) {
            turtle_->setAnimation(kTrack, "Idle_EB", false);
            turtle_->addAnimation(kTrack, "Tap1", true, 0);
        }
        playTurtleSounds();
    } else if (r == 2) {
        if (turtle_) {
            turtle_->setAnimation(kTrack, "Tap1", false);
            turtle_->addAnimation(kTrack, "Idle_EB", false, 0);
            turtle_->addAnimation(kTrack, "Idle", true, 0);
        }
        playTurtleSounds();
    } else if ((r == 3 || r == 4) && turtle_) {
        // Queued behind whatever plays: a looping "Tap1" finishes its cycle first.
        turtle_->addAnimation(kTrack, "Idle_EB", false, 0);
        turtle_->addAnimation(kTrack, "Idle", true, 0);
    }

    idleEbThenIdle(giraffe_.get());
}

void Main_Screen::playTurtleSounds() {
    runAction(act::sequence(
        {SoundAction::create("Turtle tap in.mp3", 1.2, 0), SoundAction::create("Turtle out.mp3", 1.3, 0)}));
}

// One hop: a straight move to a random point with exactly one full clockwise turn, lasting in
// proportion to its length; a delay of the same length then starts the next hop from wherever
// the bubble is. The x bound is multiplied by designScaleY too, so targets lie in
// [0, 750) × [0, 1000) window units.
void Main_Screen::MoveToRandomPos(eng::Node* /*node*/, void* data) {
    const int index = *static_cast<int*>(data);
    if (index < 0 || index >= kBubbleCount) return;
    eng::Sprite& bubble = *bubbles_[static_cast<std::size_t>(index)];

    const eng::Vec2 from = bubble.getPosition();
    const float dsy = designScaleY();
    const auto x = static_cast<float>(unitDraw() * 750 * dsy);
    const auto y = static_cast<float>(unitDraw() * 1000 * dsy);
    const eng::Vec2 to{x, y};
    const double distance = std::hypot(static_cast<double>(to.x - from.x), static_cast<double>(to.y - from.y));
    const double seconds = distance * 20 / static_cast<double>(bubbleSpeed_);

    bubble.runAction(act::spawn({act::moveTo(seconds, to), act::rotateBy(seconds, 360)}));
    bubble.runAction(act::sequence(
        {act::delay(seconds), act::callND([this](eng::Node* n, void* d) { MoveToRandomPos(n, d); }, data)}));
}
