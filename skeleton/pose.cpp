/*
 * Keeps a skeleton's pose in two layers: local bone and slot values, and the world matrices
 * derived from the bones. The resets write only local values, so updateWorldTransforms has to run
 * after them before a matrix is read; the constructor does both. Each slot holds a shown and a
 * rest copy of its colour and attachment, and attachments are looked up through findAttachment,
 * whose answer depends on the current skin.
 */
#include "skeleton/pose.h"

#include <cmath>
#include <numbers>

namespace skel {

namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

}  // namespace

SkeletonPose::SkeletonPose(SkeletonDataPtr data) : data_(std::move(data)) {
    // A null pointer becomes an empty skeleton, so data() can dereference without a check.
    if (!data_) data_ = std::make_shared<SkeletonData>();
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    drawOrder_.resize(data_->slots.size());
    setToSetupPose();
    updateWorldTransforms();
}

void SkeletonPose::setBonesToSetupPose() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& setup = data_->bones[i];
        BonePose& bone = bones_[i];
        bone.x = setup.x;
        bone.y = setup.y;
        bone.rotation = setup.rotation;
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
        bone.shearX = setup.shearX;
        bone.shearY = setup.shearY;
    }
}

void SkeletonPose::setToSetupPose() {
    setBonesToSetupPose();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const SlotData& setup = data_->slots[i];
        SlotPose& slot = slots_[i];
        slot.color = setup.color;
        slot.placeholder = setup.setupPlaceholder;
        // The lookup uses the current skin, which a reset does not change. The rest values are
        // overwritten below too, so a colour from setSlotColor is lost here but survives
        // resetToRest.
        slot.attachment = setup.setupPlaceholder < 0 ? -1 : findAttachment(static_cast<int>(i), setup.setupPlaceholder);
        slot.restColor = slot.color;
        slot.restPlaceholder = slot.placeholder;
        slot.restAttachment = slot.attachment;
        drawOrder_[i] = static_cast<int>(i);
    }
}

void SkeletonPose::resetToRest() {
    setBonesToSetupPose();
    for (SlotPose& slot : slots_) {
        slot.color = slot.restColor;
        slot.placeholder = slot.restPlaceholder;
        slot.attachment = slot.restAttachment;
    }
}

void SkeletonPose::updateWorldTransforms() {
    // One forward pass is enough because parents come before children: a parent's matrix is
    // already up to date when its child reads it.
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        BonePose& bone = bones_[i];
        const BoneData& setup = data_->bones[i];
        // Shear turns each axis on its own. With rotation 90, scale 1 and no shear, a and d are
        // about 0, c is 1 and b is -1, so the bone's point (1, 0) lands at (0, 1).
        const float rx = (bone.rotation + bone.shearX) * kRadians;
        const float ry = (bone.rotation + 90.0f + bone.shearY) * kRadians;
        const float la = std::cos(rx) * bone.scaleX;
        const float lb = std::cos(ry) * bone.scaleY;
        const float lc = std::sin(rx) * bone.scaleX;
        const float ld = std::sin(ry) * bone.scaleY;
        if (setup.parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const BonePose& p = bones_[static_cast<std::size_t>(setup.parent)];
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        // The position above went through the parent's whole matrix in either mode; only the axes
        // skip it here.
        if (setup.inherit == Inherit::OnlyTranslation) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
        } else {
            bone.a = p.a * la + p.b * lc;
            bone.b = p.a * lb + p.b * ld;
            bone.c = p.c * la + p.d * lc;
            bone.d = p.c * lb + p.d * ld;
        }
    }
}

int SkeletonPose::findAttachment(int slot, int placeholder) const {
    if (placeholder < 0) return -1;
    if (skin_ >= 0) {
        const int found = data_->skins[static_cast<std::size_t>(skin_)].find(slot, placeholder);
        if (found >= 0) return found;
    }
    const int fallback = data_->defaultSkin();
    if (fallback >= 0 && fallback != skin_) return data_->skins[static_cast<std::size_t>(fallback)].find(slot, placeholder);
    return -1;
}

void SkeletonPose::setSkin(int skin) {
    if (skin >= static_cast<int>(data_->skins.size())) skin = -1;
    // The old index is kept because findAttachment reads skin_, which must already be the new one
    // when the lambda runs.
    const int old = skin_;
    skin_ = skin;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const int s = static_cast<int>(i);
        auto swap = [&](int& placeholder, int& attachment) {
            int wanted;
            if (old >= 0) {
                // Only what the old skin itself supplied is swapped.
                if (attachment < 0 || data_->skins[static_cast<std::size_t>(old)].find(s, placeholder) != attachment) return;
                wanted = placeholder;
            } else {
                wanted = data_->slots[i].setupPlaceholder;
                if (wanted < 0) return;
            }
            const int found = findAttachment(s, wanted);
            if (found < 0) return;
            placeholder = wanted;
            attachment = found;
        };
        // Shown and rest values are swapped separately, since a slot may be showing something
        // other than its rest attachment.
        swap(slots_[i].placeholder, slots_[i].attachment);
        swap(slots_[i].restPlaceholder, slots_[i].restAttachment);
    }
}

void SkeletonPose::showAttachment(int slot, int placeholder) {
    SlotPose& s = slots_[static_cast<std::size_t>(slot)];
    s.placeholder = placeholder;
    // The rest pair is untouched, so the next resetToRest undoes this.
    s.attachment = findAttachment(slot, placeholder);
}

void SkeletonPose::setSlotColor(int slot, Color4f color) {
    SlotPose& s = slots_[static_cast<std::size_t>(slot)];
    s.color = color;
    s.restColor = color;
}

}  // namespace skel
