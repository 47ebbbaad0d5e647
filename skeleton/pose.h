// The changing state of one skeleton instance: every bone's local transform and its world
// transform, every slot's colour, shown attachment, deform and sequence frame, the draw order,
// the constraints' values and the current skin.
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

// A bone's local transform. The animated values are what timelines set; constraints change only
// the applied ones, which the world transform is made from, so posing twice gives the same pose.
struct LocalTransform {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

struct BonePose : LocalTransform {
    LocalTransform applied;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

struct SlotPose {
    Color4f color;
    int placeholder = -1;   // the placeholder id shown, -1 for none
    int attachment = -1;    // index into SkeletonData::attachments, -1 when nothing is drawn
    Color4f restColor;
    int restPlaceholder = -1;
    int restAttachment = -1;
    std::vector<float> deform;   // offsets of the shown attachment's vertices; empty: its setup shape
    int sequenceFrame = -1;      // the sequence frame shown; -1: the attachment's setup frame
};

struct IkPose {
    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false;
};

struct TransformPose {
    float mix[6] = {1, 1, 1, 1, 1, 1};   // rotate, x, y, scaleX, scaleY, shearY
};

struct PathPose {
    float position = 0, spacing = 0, mixRotate = 1, mixX = 1, mixY = 1;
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
    // A whole order (every slot once), or the setup order when `order` is empty or not one.
    void setDrawOrder(const std::vector<int>& order);
    std::vector<IkPose>& iks() { return iks_; }
    std::vector<TransformPose>& transforms() { return transforms_; }
    std::vector<PathPose>& paths() { return paths_; }
    const std::vector<IkPose>& iks() const { return iks_; }
    const std::vector<TransformPose>& transforms() const { return transforms_; }
    const std::vector<PathPose>& paths() const { return paths_; }

    // Bones, slots (colours, attachments, rest values) and draw order back to the setup pose.
    void setToSetupPose();
    void setBonesToSetupPose();
    // Bones to their setup transforms, slots to their rest values: the start of a frame's
    // animation pass.
    void resetToRest();
    // World transforms from the animated values, then every constraint in the data's order (a
    // skin-bound one only while the current skin lists it), each followed by the world
    // transforms of the bones after it.
    void updateWorldTransforms();
    // The world transforms of every bone from its applied values (for the constraints).
    void computeWorld();
    // Sets a bone's applied values to those that give its current world transform.
    void appliedFromWorld(int bone);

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
    std::vector<IkPose> iks_;
    std::vector<TransformPose> transforms_;
    std::vector<PathPose> paths_;
    int skin_ = -1;

    void constraintsToSetup();
    bool constraintActive(const ConstraintRef& ref, bool skinRequired) const;
};

}   // namespace skel
