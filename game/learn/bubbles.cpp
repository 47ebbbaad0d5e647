/*
 * Builds the bubble sprites and drives their motions as engine actions. An action that a later
 * step may need to cancel alone carries a tag: a pop stops the grow, putting the cloud away stops
 * its pop-up, and a step stops the pending sound on the layer. The shuttle has no tag, so a pop
 * leaves it running, and it ends when all the sprite's actions are stopped.
 */
#include "learn/bubbles.h"

#include <array>
#include <cstddef>

#include "engine/actions.h"
#include "engine/random.h"
#include "kit/sound_action.h"
#include "shell/globals.h"
#include "shell/metrics.h"

namespace act = eng::act;

namespace learn {

namespace {

constexpr eng::Vec2 kThinkCloudPlace{580, 886};
constexpr eng::Vec2 kParked{100000, 100000};
constexpr double kCloudPopUpDelay = 1.0;
constexpr double kThinkSoundSeconds = 0.5;
constexpr const char* kThinkSound = "think pop up.mp3";
// Tags of the actions that a pop or a step stops by name.
constexpr int kGrowTag = 4101;
constexpr int kThinkSoundTag = 4102;
constexpr int kCloudPopUpTag = 4103;

constexpr std::array<eng::Vec2, 4> kWobbleOffsets{{{45, 35}, {-45, 35}, {-45, 0}, {0, 35}}};

}   // namespace

eng::SpritePtr addBubble(eng::Node& layer, eng::Vec2 at) {
    auto bubble = eng::Sprite::create(kBubblePicture);
    bubble->setPosition(at);
    bubble->setScale(0);
    layer.addChild(bubble);
    return bubble;
}

// As a child, the picture takes on the bubble's scale, so it vanishes and grows together with it.
eng::SpritePtr addPictureInside(eng::Sprite& bubble, const std::string& file) {
    auto picture = eng::Sprite::create(file);
    const eng::Size size = bubble.getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    bubble.addChild(picture);
    return picture;
}

// The copy belongs to the layer, not to the bubble, so it can be seen while the popped bubble is
// at scale 0.
eng::SpritePtr addSpinningCopy(eng::Node& layer, const std::string& file, eng::Vec2 at) {
    auto copy = eng::Sprite::create(file);
    copy->setPosition(at);
    shell::setDesignScale(*copy);
    copy->setVisible(false);
    layer.addChild(copy);
    return copy;
}

void popUpThinkCloud(eng::Node& cloud) {
    cloud.setVisible(true);
    eng::Action* popUp = cloud.runAction(
        act::sequence({act::delay(kCloudPopUpDelay), act::scaleTo(0.001, designScaleX(), 0.9f * designScaleY())}));
    if (popUp != nullptr) popUp->setTag(kCloudPopUpTag);
    cloud.setPosition(shell::designPoint(kThinkCloudPlace.x, kThinkCloudPlace.y + static_cast<float>(I5_Height)));
}

void playThinkPopUpSound(eng::Node& layer) {
    eng::Action* sound = layer.runAction(
        act::sequence({act::delay(kCloudPopUpDelay), SoundAction::create(kThinkSound, kThinkSoundSeconds, 0)}));
    if (sound != nullptr) sound->setTag(kThinkSoundTag);
}

void putAwayThinkCloud(eng::Node& cloud) {
    // A pop-up still to come would show the cloud again before the next Item's own pop-up.
    cloud.stopActionByTag(kCloudPopUpTag);
    cloud.setPosition(kParked);
    cloud.setScale(0);
}

eng::Vec2 itemBubbleScale() { return {1.2f * designScaleX(), 0.9f * designScaleY()}; }

int drawMoveDirection() { return static_cast<int>(eng::random32() % 4) + 1; }

eng::Vec2 wobbleOffset(int moveDirection) {
    if (moveDirection < 1 || moveDirection > 4) return {};
    return kWobbleOffsets[static_cast<std::size_t>(moveDirection - 1)];
}

void shuttle(eng::Node& node, eng::Vec2 target, double seconds) {
    // The start is kept as a fixed point and both moves have absolute targets, so endless repeats
    // do not drift.
    const eng::Vec2 from = node.getPosition();
    node.runAction(
        act::repeatForever(act::sequence({act::delay(0.1), act::moveTo(seconds, target), act::moveTo(seconds, from)})));
}

void wobble(eng::Node& node, eng::Vec2 designOffset) {
    // With design scales of 2 across and 1.5 up, the offset (45, 35) becomes (90, 52.5).
    const eng::Vec2 by{designOffset.x * designScaleX(), designOffset.y * designScaleY()};
    shuttle(node, node.getPosition() + by, 1.0);
}

void spinCopy(eng::Node& copy) {
    copy.setVisible(true);
    copy.runAction(act::rotateBy(0.4, 360));
}

void growBack(eng::Node& bubble, eng::Vec2 scale, eng::Node& copy) {
    grow(bubble, 0.9, scale);
    copy.setVisible(false);
    // The 0.4 s spin is over when this runs, 0.45 s after the pop; clearing the 360 degrees it
    // added lets the next spin start from 0 again.
    copy.setRotation(0);
}

void grow(eng::Node& node, double seconds, eng::Vec2 scale) {
    if (eng::Action* action = node.runAction(act::scaleTo(seconds, scale.x, scale.y))) action->setTag(kGrowTag);
}

void pop(eng::Node& node) {
    node.stopActionByTag(kGrowTag);
    node.setScale(0);
}

void cancelUnderWay(eng::Node& layer, std::initializer_list<const char*> timers,
                    std::initializer_list<eng::Node*> sprites) {
    for (const char* key : timers) layer.unschedule(key);
    layer.stopActionByTag(kThinkSoundTag);
    // The pointers are used unchecked, so the list must hold no null.
    for (eng::Node* sprite : sprites) sprite->stopAllActions();
}

}   // namespace learn
