/*
 * Keeps two pictures, each an Item sprite with a bubble as its child, and sends them in turn, so a
 * new launch leaves the previous one flying. send() clears what the last flight or pop left on a
 * picture and starts it afresh. isPoppable() and popPicture() then work on that flying picture.
 */
#include "pop/launcher_pictures.h"

#include "content/catalogue.h"
#include "engine/actions.h"
#include "shell/metrics.h"

namespace pop {

namespace {

constexpr const char* kBubblePicture = "Bubbles.png";
// The larger layout's scales of an Item picture (on top of the design scale).
constexpr float kPictureScaleX = 1.1f;
constexpr float kPictureScaleY = 0.85f;

void centreBubble(eng::Sprite& item, eng::Sprite& bubble) {
    const eng::Size size = item.getContentSize();
    bubble.setPosition(size.width / 2, size.height / 2);
}

}   // namespace

// A current_ of -1 picks picture 0, after which 1 and 0 take turns. One would not do: a right
// flight of about 15.8 s outlasts the 15 s cycle.
LauncherPictures::Picture& LauncherPictures::makePicture(int category, int slot) {
    Picture& picture = pictures_[static_cast<std::size_t>((current_ + 1) % 2)];
    if (!picture.item) {
        picture.item = eng::Sprite::create(content::itemPicture(category, slot));
        picture.bubble = eng::Sprite::create(kBubblePicture);
        picture.item->addChild(picture.bubble);
        picture.slot = slot;
    } else if (picture.slot != slot) {
        // Only the slot is compared, so reuse rests on a launcher being sent the same category
        // each time.
        picture.item->setTexture(content::itemPicture(category, slot));
        picture.slot = slot;
    }
    centreBubble(*picture.item, *picture.bubble);
    return picture;
}

eng::Sprite& LauncherPictures::send(eng::Node& layer, int category, int slot, const Track& track) {
    Picture& picture = makePicture(category, slot);
    current_ = static_cast<int>(&picture - pictures_.data());
    currentSlot_ = slot;
    eng::Sprite& item = *picture.item;

    // Added afresh, so that it draws above every bubble of its track that left before it.
    item.removeFromParent();
    // Ends any flight or pop still running, since isPoppable() counts on the new flight being the
    // sole action.
    item.stopAllActions();
    item.setPosition(shell::designPoint(kTrackStart.x, kTrackStart.y));
    // Also undoes the scale of 0 that a pop leaves.
    item.setScale(kPictureScaleX * designScaleX(), kPictureScaleY * designScaleY());
    item.setOpacity(0);
    item.setVisible(true);
    layer.addChild(picture.item, track.zOrder);
    item.runAction(makeFlight(track));
    return item;
}

eng::Sprite* LauncherPictures::current() const {
    return current_ < 0 ? nullptr : pictures_[static_cast<std::size_t>(current_)].item.get();
}

int LauncherPictures::pictureCount() const {
    int count = 0;
    for (const Picture& p : pictures_) count += p.item ? 1 : 0;
    return count;
}

bool isPoppable(const eng::Sprite& picture, eng::Vec2 point) {
    // A landed picture has no action left, and one just popped has two, the flight and the shrink.
    if (picture.getNumberOfRunningActions() != 1 || picture.getOpacity() < kPoppableOpacity) return false;
    if (picture.getBoundingBox().contains(point)) return true;
    const eng::Affine toParent = picture.nodeToParentTransform();
    // The bubble's box is in the Item's coordinates, so it is mapped to the layer's, where the tap
    // point lies.
    for (const eng::NodePtr& child : picture.getChildren())
        if (toParent.applyToRect(child->getBoundingBox()).contains(point)) return true;
    return false;
}

// The flight is not stopped: it carries the shrunken picture on and hides it at the end.
void popPicture(eng::Sprite& picture) { picture.runAction(eng::act::easeBackIn(eng::act::scaleTo(0, 0))); }

}   // namespace pop
