/*
 * Maps the corners of each shown attachment through its bone's world matrix, either on to window
 * units as draw commands or into a bounding box in skeleton space. Both paths only read the world
 * matrices, so the pose passed to appendQuads must have had updateWorldTransforms run after its
 * last change; setupBounds builds a fresh pose, whose constructor does that.
 */
#include "skeleton/skeleton_draw.h"

#include <algorithm>
#include <cmath>

namespace skel {

namespace {

std::uint8_t toByte(float channel) {
    // Rounds to nearest after clamping: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Expects the corners as bottom-left, bottom-right, top-right, top-left. The last two comparisons
// reject mirrored quads and half turns, whose edges are also parallel to the axes.
bool upright(const eng::Vertex c[4]) {
    constexpr float kEpsilon = 1e-3f;
    return std::fabs(c[0].pos.y - c[1].pos.y) < kEpsilon && std::fabs(c[2].pos.y - c[3].pos.y) < kEpsilon &&
           std::fabs(c[0].pos.x - c[3].pos.x) < kEpsilon && std::fabs(c[1].pos.x - c[2].pos.x) < kEpsilon &&
           c[1].pos.x > c[0].pos.x && c[3].pos.y > c[0].pos.y;
}

}  // namespace

void appendQuads(const SkeletonPose& pose, std::span<const eng::Texture* const> pageTextures,
                 const eng::Affine& m, eng::Color4B tint, eng::DrawList& out) {
    const SkeletonData& data = pose.data();
    const float tintR = tint.r / 255.0f, tintG = tint.g / 255.0f, tintB = tint.b / 255.0f, tintA = tint.a / 255.0f;
    // One command is reused for every slot; whatever varies between slots must be set again before
    // each add.
    eng::DrawCommand command;
    command.kind = eng::DrawCommand::Kind::Quad;
    for (const int slotIndex : pose.drawOrder()) {
        const SlotPose& slot = pose.slots()[static_cast<std::size_t>(slotIndex)];
        if (slot.attachment < 0) continue;
        const RegionAttachment& a = data.attachments[static_cast<std::size_t>(slot.attachment)];
        if (!a.linked || static_cast<std::size_t>(a.page) >= pageTextures.size()) continue;
        const eng::Texture* texture = pageTextures[static_cast<std::size_t>(a.page)];
        if (!texture) continue;

        const float alpha = slot.color.a * a.color.a * tintA;
        const std::uint8_t alphaByte = toByte(alpha);
        // Tested after rounding, so an alpha below half a step of 1/255 is dropped too. For
        // comparison, slot alpha 0.5 with tint alpha 128 gives about 0.251, which is byte 64 and
        // is drawn.
        if (alphaByte == 0) continue;

        const SlotData& slotData = data.slots[static_cast<std::size_t>(slotIndex)];
        const BonePose& bone = pose.bones()[static_cast<std::size_t>(slotData.bone)];
        // Bone space to window units in one matrix: the node's transform after the bone's.
        const float ma = m.a * bone.a + m.c * bone.c;
        const float mb = m.b * bone.a + m.d * bone.c;
        const float mc = m.a * bone.b + m.c * bone.d;
        const float md = m.b * bone.b + m.d * bone.d;
        const float tx = m.a * bone.worldX + m.c * bone.worldY + m.tx;
        const float ty = m.b * bone.worldX + m.d * bone.worldY + m.ty;
        for (int i = 0; i < 4; ++i) {
            const eng::Vec2 p = a.corners[i];
            command.corners[i].pos = {ma * p.x + mc * p.y + tx, mb * p.x + md * p.y + ty};
            command.corners[i].u = a.uvs[i].x;
            command.corners[i].v = a.uvs[i].y;
        }
        command.texture = texture;
        command.color = {toByte(slot.color.r * a.color.r * tintR), toByte(slot.color.g * a.color.g * tintG),
                         toByte(slot.color.b * a.color.b * tintB), alphaByte};
        command.blend = slotData.blend;
        // Both halves are needed: a region stored turned on its page can still land on an upright
        // quad, but its texels would not line up with a plain copy.
        command.axisAligned = a.uvUnrotated && upright(command.corners);
        out.add(command);
    }
}

eng::Rect setupBounds(const SkeletonDataPtr& data) {
    // The new pose has no skin set, so lookups use the default skin. A null `data` gives an empty
    // pose, and the loop that dereferences `data` never runs.
    SkeletonPose pose(data);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (std::size_t s = 0; s < pose.slots().size(); ++s) {
        const int attachment = pose.slots()[s].attachment;
        if (attachment < 0) continue;
        const RegionAttachment& a = data->attachments[static_cast<std::size_t>(attachment)];
        if (!a.linked) continue;
        const BonePose& bone = pose.bones()[static_cast<std::size_t>(data->slots[s].bone)];
        for (const eng::Vec2& p : a.corners) {
            const float x = bone.a * p.x + bone.b * p.y + bone.worldX;
            const float y = bone.c * p.x + bone.d * p.y + bone.worldY;
            // The first corner seeds all four limits. Starting from the zeros instead would
            // stretch a box spanning x 100 to 150 back to the origin.
            if (!any) {
                minX = maxX = x;
                minY = maxY = y;
                any = true;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

}  // namespace skel
