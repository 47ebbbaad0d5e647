// The changing state of one skeleton instance: every bone's local transform and its world
// transform, every slot's colour and shown attachment, the draw order and the current skin.
//
// World transforms are in skeleton space (y up, counter-clockwise); a root bone's parent is the
// identity, and the skeleton node maps skeleton space onto the screen with its own transform.
// With the file's naming, a bone's world matrix maps a point (x, y) of the bone to
// (a·x + b·y + worldX, c·x + d·y + worldY).
//
// Rest values: besides its animated colour and attachment each slot keeps a rest colour and a
// rest attachment, the values an animation starts from each frame. They are the setup values,
// changed only by a colour the game sets on the slot and by a skin change, so a recoloured slot
// stays recoloured under every animation that does not key its colour.
#pragma once

#include <vector>

#include "skeleton/skeleton_data.h"

namespace skel {

struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

struct SlotPose {
    Color4f color;
    int placeholder = -1;   // the placeholder id shown, -1 for none
    int attachment = -1;    // index into SkeletonData::attachments, -1 when nothing is drawn
    Color4f restColor;
    int restPlaceholder = -1;
    int restAttachment = -1;
};

class SkeletonPose {
public:
    explicit SkeletonPose(SkeletonDataPtr data);

    const SkeletonData& data() const { return *data_; }
    const SkeletonDataPtr& dataPtr() const { return data_; }
    std::vector<BonePose>& bones() { return bones_; }
    const std::vector<BonePose>& bones() const { return bones_; }
    std::vector<SlotPose>& slots() { return slots_; }
    const std::vector<SlotPose>& slots() const { return slots_; }
    // Slot indices, first drawn first.
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    // Bones, slots (colours, attachments, rest values) and draw order back to the setup pose.
    void setToSetupPose();
    void setBonesToSetupPose();
    // Bones to their setup transforms, slots to their rest values: the start of a frame's
    // animation pass.
    void resetToRest();
    void updateWorldTransforms();

    // -1 for no skin. Where the old skin's attachment was shown the new skin's is shown (with no
    // old skin: the setup attachments, looked up in the new one); a slot keeps what it showed
    // when the new lookup finds nothing.
    void setSkin(int skin);
    int skin() const { return skin_; }
    // The attachment under (slot, placeholder): the current skin first, then the `default` skin.
    int findAttachment(int slot, int placeholder) const;
    // Shows the attachment under `placeholder` (-1 hides).
    void showAttachment(int slot, int placeholder);
    // Sets the slot's colour now and as its rest colour.
    void setSlotColor(int slot, Color4f color);

private:
    SkeletonDataPtr data_;
    std::vector<BonePose> bones_;
    std::vector<SlotPose> slots_;
    std::vector<int> drawOrder_;
    int skin_ = -1;
};

}  // namespace skel
