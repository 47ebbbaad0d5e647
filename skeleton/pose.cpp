/*
 * Poses one skeleton instance: setup or rest values go into the bones, slots and constraint
 * values, and world matrices are then derived from them. Local values are first copied to each
 * bone's applied set, which computeWorld turns into matrices, parents before children. Constraints
 * then run one at a time, with the matrices rebuilt after each, so a later constraint sees what an
 * earlier one did. Slots find their attachments through the current skin with the default skin as
 * fallback. A frame therefore calls resetToRest, sets animated values, then calls
 * updateWorldTransforms.
 */
#include "skeleton/pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "skeleton/constraints.h"

namespace skel {

namespace {

// Multiplying by this turns degrees into radians; dividing turns them back.
constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

}   // namespace

SkeletonPose::SkeletonPose(SkeletonDataPtr data) : data_(std::move(data)) {
    // Null data becomes an empty skeleton, so the other methods can use data_ without a check.
    if (!data_) data_ = std::make_shared<SkeletonData>();
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    drawOrder_.resize(data_->slots.size());
    iks_.resize(data_->ikConstraints.size());
    transforms_.resize(data_->transformConstraints.size());
    paths_.resize(data_->pathConstraints.size());
    // The vectors must have their sizes by now, because the setup loops run over them. No skin is
    // set yet, so only the default skin can supply attachments.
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

void SkeletonPose::constraintsToSetup() {
    for (std::size_t i = 0; i < iks_.size(); ++i) {
        const IkConstraintData& d = data_->ikConstraints[i];
        // Values are assigned by position, so their order must match the fields of IkPose.
        iks_[i] = {d.mix, d.softness, d.bendDirection, d.compress, d.stretch};
    }
    for (std::size_t i = 0; i < transforms_.size(); ++i) {
        const TransformConstraintData& d = data_->transformConstraints[i];
        transforms_[i] = {{d.mixRotate, d.mixX, d.mixY, d.mixScaleX, d.mixScaleY, d.mixShearY}};
    }
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        const PathConstraintData& d = data_->pathConstraints[i];
        paths_[i] = {d.position, d.spacing, d.mixRotate, d.mixX, d.mixY};
    }
}

// An order of another length, such as an empty one for a skeleton with slots, gives the setup
// order 0, 1, 2 and so on.
void SkeletonPose::setDrawOrder(const std::vector<int>& order) {
    if (order.size() == drawOrder_.size()) {
        drawOrder_ = order;
        return;
    }
    for (std::size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = static_cast<int>(i);
}

void SkeletonPose::setToSetupPose() {
    setBonesToSetupPose();
    constraintsToSetup();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const SlotData& setup = data_->slots[i];
        SlotPose& slot = slots_[i];
        slot.color = setup.color;
        slot.placeholder = setup.setupPlaceholder;
        // The lookup goes through the current skin, so the rest attachment saved below is that
        // skin's one.
        slot.attachment = setup.setupPlaceholder < 0 ? -1 : findAttachment(static_cast<int>(i), setup.setupPlaceholder);
        slot.restColor = slot.color;
        slot.restPlaceholder = slot.placeholder;
        slot.restAttachment = slot.attachment;
        slot.deform.clear();
        slot.sequenceFrame = -1;
        drawOrder_[i] = static_cast<int>(i);
    }
}

// Unlike setToSetupPose, this looks up no attachments and keeps a colour set through setSlotColor.
void SkeletonPose::resetToRest() {
    setBonesToSetupPose();
    constraintsToSetup();
    for (SlotPose& slot : slots_) {
        slot.color = slot.restColor;
        slot.placeholder = slot.restPlaceholder;
        slot.attachment = slot.restAttachment;
        slot.deform.clear();   // keeps its capacity: no allocation frame after frame
        slot.sequenceFrame = -1;
    }
    for (std::size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = static_cast<int>(i);
}

bool SkeletonPose::constraintActive(const ConstraintRef& ref, bool skinRequired) const {
    if (!skinRequired) return true;
    // With no skin set, a skin-bound constraint stays off; the default skin's list is not
    // consulted.
    if (skin_ < 0) return false;
    const auto& listed = data_->skins[static_cast<std::size_t>(skin_)].constraints;
    return std::find(listed.begin(), listed.end(), ref) != listed.end();
}

void SkeletonPose::updateWorldTransforms() {
    // Copies only the LocalTransform part of the bone, which discards what constraints did to the
    // applied values in the previous pass.
    for (BonePose& bone : bones_) bone.applied = bone;
    computeWorld();
    for (const ConstraintRef& ref : data_->constraintOrder) {
        const auto i = static_cast<std::size_t>(ref.index);
        switch (ref.kind) {
            case ConstraintKind::Ik:
                // Here continue leaves the switch and goes on to the next constraint, so a skipped
                // one costs no rebuild of the matrices.
                if (!constraintActive(ref, data_->ikConstraints[i].skinRequired)) continue;
                applyIk(*this, data_->ikConstraints[i], iks_[i]);
                break;
            case ConstraintKind::Transform:
                if (!constraintActive(ref, data_->transformConstraints[i].skinRequired)) continue;
                applyTransform(*this, data_->transformConstraints[i], transforms_[i]);
                break;
            case ConstraintKind::Path:
                if (!constraintActive(ref, data_->pathConstraints[i].skinRequired)) continue;
                applyPath(*this, data_->pathConstraints[i], paths_[i]);
                break;
        }
        // Matrices are rebuilt from the applied values, so a world matrix changed by a constraint
        // lasts only if appliedFromWorld has stored it there.
        computeWorld();
    }
}

void SkeletonPose::appliedFromWorld(int index) {
    BonePose& bone = bones_[static_cast<std::size_t>(index)];
    const BoneData& setup = data_->bones[static_cast<std::size_t>(index)];
    // The local matrix is the parent's inverse times the world one (the parent's translation
    // only, for a bone that inherits nothing else).
    float pa = 1, pb = 0, pc = 0, pd = 1, px = 0, py = 0;
    if (setup.parent >= 0) {
        const BonePose& p = bones_[static_cast<std::size_t>(setup.parent)];
        px = p.worldX;
        py = p.worldY;
        pa = p.a;
        pb = p.b;
        pc = p.c;
        pd = p.d;
    }
    const float det = pa * pd - pb * pc;
    // A parent scaled to zero has no inverse, and the bone keeps its applied values. The negated
    // test also catches a NaN determinant.
    if (!(std::fabs(det) > 1e-12f)) return;
    const float ia = pd / det, ib = -pb / det, ic = -pc / det, id = pa / det;
    const float dx = bone.worldX - px, dy = bone.worldY - py;
    LocalTransform& l = bone.applied;
    // For a parent at (10, 0) with scale 2, the determinant is 4 and ia and id are 0.5, so a world
    // position of (14, 6) gives the local position (2, 3).
    l.x = ia * dx + ib * dy;
    l.y = ic * dx + id * dy;
    // A root or a bone with another inherit mode keeps its own matrix as the local one, matching
    // computeWorld.
    float la = bone.a, lb = bone.b, lc = bone.c, ld = bone.d;
    if (setup.parent >= 0 && setup.inherit == Inherit::Normal) {
        la = ia * bone.a + ib * bone.c;
        lb = ia * bone.b + ib * bone.d;
        lc = ic * bone.a + id * bone.c;
        ld = ic * bone.b + id * bone.d;
    }
    // A matrix can't tell rotation from x shear, so the rotation takes both. Rotation 30 with
    // shearX 10 comes back as rotation 40 and shearY -10, which gives the same axes.
    l.shearX = 0;
    l.scaleX = std::sqrt(la * la + lc * lc);
    l.rotation = std::atan2(lc, la) / kRadians;
    // A negative determinant means a mirrored bone. The mirroring is put on scaleY, and scaleX is
    // never negative.
    const float localDet = la * ld - lb * lc;
    l.scaleY = std::sqrt(lb * lb + ld * ld) * (localDet < 0 ? -1.0f : 1.0f);
    // With a negative y scale the y axis points the other way: its angle is taken from there.
    const float sign = localDet < 0 ? -1.0f : 1.0f;
    l.shearY = std::atan2(ld * sign, lb * sign) / kRadians - 90.0f - l.rotation;
}

// Runs in one forward pass, so a parent must come before its children in the bone list; otherwise
// a child would use its parent's old matrix.
void SkeletonPose::computeWorld() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        BonePose& pose = bones_[i];
        const LocalTransform& bone = pose.applied;
        const BoneData& setup = data_->bones[i];
        const float rx = (bone.rotation + bone.shearX) * kRadians;
        // The y axis stands 90 degrees ahead of the x axis, and shearY widens or narrows that
        // angle.
        const float ry = (bone.rotation + 90.0f + bone.shearY) * kRadians;
        const float la = std::cos(rx) * bone.scaleX;
        const float lb = std::cos(ry) * bone.scaleY;
        const float lc = std::sin(rx) * bone.scaleX;
        const float ld = std::sin(ry) * bone.scaleY;
        if (setup.parent < 0) {
            pose.a = la;
            pose.b = lb;
            pose.c = lc;
            pose.d = ld;
            pose.worldX = bone.x;
            pose.worldY = bone.y;
            continue;
        }
        const BonePose& p = bones_[static_cast<std::size_t>(setup.parent)];
        // The position goes through the parent's full matrix in either inherit mode; the mode
        // decides only about the axes below.
        pose.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        pose.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        if (setup.inherit == Inherit::OnlyTranslation) {
            pose.a = la;
            pose.b = lb;
            pose.c = lc;
            pose.d = ld;
        } else {
            pose.a = p.a * la + p.b * lc;
            pose.b = p.a * lb + p.b * ld;
            pose.c = p.c * la + p.d * lc;
            pose.d = p.c * lb + p.d * ld;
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
    // Skips a second search when the default skin is already the current one.
    if (fallback >= 0 && fallback != skin_)
        return data_->skins[static_cast<std::size_t>(fallback)].find(slot, placeholder);
    return -1;
}

// An index past the end counts as no skin. The new skin must be stored before the loop, since
// findAttachment reads it.
void SkeletonPose::setSkin(int skin) {
    if (skin >= static_cast<int>(data_->skins.size())) skin = -1;
    const int old = skin_;
    skin_ = skin;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const int s = static_cast<int>(i);
        // Runs once for the shown pair and once for the rest pair, so the new skin's attachment
        // survives the next resetToRest.
        auto swap = [&](int& placeholder, int& attachment) {
            int wanted;
            if (old >= 0) {
                // Only what the old skin itself supplied is swapped.
                if (attachment < 0 || data_->skins[static_cast<std::size_t>(old)].find(s, placeholder) != attachment)
                    return;
                wanted = placeholder;
            } else {
                wanted = data_->slots[i].setupPlaceholder;
                if (wanted < 0) return;
            }
            const int found = findAttachment(s, wanted);
            // Returning before either value is written keeps placeholder and attachment in step.
            if (found < 0) return;
            placeholder = wanted;
            attachment = found;
        };
        swap(slots_[i].placeholder, slots_[i].attachment);
        swap(slots_[i].restPlaceholder, slots_[i].restAttachment);
    }
}

// Rest values stay untouched, so this lasts until the next resetToRest. The slot index is used
// unchecked and must be valid.
void SkeletonPose::showAttachment(int slot, int placeholder) {
    SlotPose& s = slots_[static_cast<std::size_t>(slot)];
    const int before = s.attachment;
    s.placeholder = placeholder;
    s.attachment = findAttachment(slot, placeholder);
    // Offsets and frames belong to what was shown: another attachment starts from its own setup.
    auto source = [&](int a) { return a < 0 ? -1 : data_->attachments[static_cast<std::size_t>(a)].timelineSource; };
    // Attachments with the same timelineSource keep the deform and frame. A hidden slot counts as
    // -1.
    if (source(before) != source(s.attachment)) {
        s.deform.clear();
        s.sequenceFrame = -1;
    }
}

// The rest colour must change too, or the next resetToRest would bring the old one back.
void SkeletonPose::setSlotColor(int slot, Color4f color) {
    SlotPose& s = slots_[static_cast<std::size_t>(slot)];
    s.color = color;
    s.restColor = color;
}

}   // namespace skel
