/*
 * Walks the slots of a pose and places what each one shows. appendQuads carries corners and mesh
 * vertices through the bones and the caller's matrix into draw commands; setupBounds makes a
 * similar walk over a fresh pose and only measures it in skeleton space. Both pick the frame with
 * shownImage and take mesh vertices from worldVertices. The bones are read as they stand, so a
 * changed pose needs its world transforms updated before appendQuads.
 */
#include "skeleton/skeleton_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "skeleton/vertices.h"

namespace skel {

namespace {

std::uint8_t toByte(float channel) {
    // Clamping first keeps the cast in range; 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Corners run bottom-left, bottom-right, top-right, top-left. The last two tests are signed, so a
// mirrored, half-turned or collapsed quad fails even though its edges line up with the axes.
bool upright(const eng::Vertex c[4]) {
    constexpr float kEpsilon = 1e-3f;
    return std::fabs(c[0].pos.y - c[1].pos.y) < kEpsilon && std::fabs(c[2].pos.y - c[3].pos.y) < kEpsilon &&
           std::fabs(c[0].pos.x - c[3].pos.x) < kEpsilon && std::fabs(c[1].pos.x - c[2].pos.x) < kEpsilon &&
           c[1].pos.x > c[0].pos.x && c[3].pos.y > c[0].pos.y;
}

// The frame a slot shows of its attachment.
const AttachmentImage* shownImage(const SlotPose& slot, const Attachment& a) {
    return a.image(slot.sequenceFrame >= 0 ? slot.sequenceFrame : a.sequence.setup);
}

// Scratch of one draw call: vertices are built here, then copied into the list. Reused so that
// drawing allocates nothing frame after frame; the game draws on one thread.
struct Scratch {
    std::vector<float> world;
    std::vector<eng::Vertex> vertices;
};
Scratch& scratch() {
    // One buffer set per thread, overwritten by the next mesh or premultiplied region, so its
    // contents must be used before then.
    static thread_local Scratch s;
    return s;
}

constexpr std::uint16_t kQuadTriangles[] = {0, 1, 2, 0, 2, 3};

}   // namespace

void appendQuads(const SkeletonPose& pose, std::span<const eng::Texture* const> pageTextures, const eng::Affine& m,
                 eng::Color4B tint, eng::DrawList& out) {
    const SkeletonData& data = pose.data();
    const float tintR = tint.r / 255.0f, tintG = tint.g / 255.0f, tintB = tint.b / 255.0f, tintA = tint.a / 255.0f;
    // Reused for every quad: the kind is set once, and the other fields written below are set anew
    // before each add.
    eng::DrawCommand command;
    command.kind = eng::DrawCommand::Kind::Quad;
    for (const int slotIndex : pose.drawOrder()) {
        const SlotPose& slot = pose.slots()[static_cast<std::size_t>(slotIndex)];
        if (slot.attachment < 0) continue;
        const Attachment& a = data.attachments[static_cast<std::size_t>(slot.attachment)];
        const AttachmentImage* image = shownImage(slot, a);
        // A page of -1 becomes a huge size_t, so this one size test rejects it along with pages
        // past the end.
        if (!image || !image->linked || static_cast<std::size_t>(image->page) >= pageTextures.size()) continue;
        const eng::Texture* texture = pageTextures[static_cast<std::size_t>(image->page)];
        if (!texture) continue;

        const float alpha = slot.color.a * a.color.a * tintA;
        const std::uint8_t alphaByte = toByte(alpha);
        // Tested after rounding, so an alpha under about 0.002 (half of 1/255) is skipped too.
        if (alphaByte == 0) continue;

        const SlotData& slotData = data.slots[static_cast<std::size_t>(slotIndex)];
        const bool premultiplied = image->premultipliedAlpha;
        // White at alpha 0.5 becomes 128, 128, 128, 128 on a premultiplied page and 255, 255, 255,
        // 128 on any other.
        const float rgbScale = premultiplied ? alpha : 1.0f;
        const eng::Color4B color{toByte(slot.color.r * a.color.r * tintR * rgbScale),
                                 toByte(slot.color.g * a.color.g * tintG * rgbScale),
                                 toByte(slot.color.b * a.color.b * tintB * rgbScale), alphaByte};

        if (a.kind == AttachmentKind::Mesh) {
            Scratch& work = scratch();
            worldVertices(pose, slotIndex, a, work.world);
            const std::size_t n = image->meshUvs.size();
            work.vertices.resize(n);
            // The world list holds x, y pairs, so vertex i needs entries 2i and 2i + 1 to exist.
            for (std::size_t i = 0; i < n && 2 * i + 1 < work.world.size(); ++i) {
                const float x = work.world[2 * i], y = work.world[2 * i + 1];
                work.vertices[i] = {
                    {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty}, image->meshUvs[i].x, image->meshUvs[i].y};
            }
            out.addTriangles(texture, work.vertices, a.triangles, color, slotData.blend, premultiplied);
            continue;
        }

        // The two types name their off-diagonal terms the other way round: a bone gives x = a * x
        // + b * y + worldX, the matrix x = a * x + c * y + tx. With an identity m, mc is therefore
        // bone.b and mb is bone.c.
        const BonePose& bone = pose.bones()[static_cast<std::size_t>(slotData.bone)];
        // Bone space to window units in one matrix: the node's transform after the bone's.
        const float ma = m.a * bone.a + m.c * bone.c;
        const float mb = m.b * bone.a + m.d * bone.c;
        const float mc = m.a * bone.b + m.c * bone.d;
        const float md = m.b * bone.b + m.d * bone.d;
        const float tx = m.a * bone.worldX + m.c * bone.worldY + m.tx;
        const float ty = m.b * bone.worldX + m.d * bone.worldY + m.ty;
        for (int i = 0; i < 4; ++i) {
            const eng::Vec2 p = image->corners[i];
            command.corners[i].pos = {ma * p.x + mc * p.y + tx, mb * p.x + md * p.y + ty};
            command.corners[i].u = image->uvs[i].x;
            command.corners[i].v = image->uvs[i].y;
        }
        if (premultiplied) {
            // Only triangles carry the premultiplied blend.
            Scratch& work = scratch();
            work.vertices.assign(std::begin(command.corners), std::end(command.corners));
            out.addTriangles(texture, work.vertices, kQuadTriangles, color, slotData.blend, true);
            continue;
        }
        command.texture = texture;
        command.color = color;
        command.blend = slotData.blend;
        // Both halves count: a region stored turned on its page needs turned texture coordinates
        // even when its quad is upright on screen.
        command.axisAligned = image->uvUnrotated && upright(command.corners);
        out.add(command);
    }
}

eng::Rect setupBounds(const SkeletonDataPtr& data) {
    SkeletonPose pose(data);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    auto include = [&](float x, float y) {
        // The first point seeds the box, so the origin is not forced into it: points from x = 10
        // to 30 give a width of 20, not 30.
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    std::vector<float> world;
    for (std::size_t s = 0; s < pose.slots().size(); ++s) {
        const int attachment = pose.slots()[s].attachment;
        if (attachment < 0) continue;
        const Attachment& a = data->attachments[static_cast<std::size_t>(attachment)];
        const AttachmentImage* image = shownImage(pose.slots()[s], a);
        // Colour and page textures are not looked at here, so a slot that is transparent in the
        // setup pose still widens the box.
        if (!image || !image->linked) continue;
        if (a.kind == AttachmentKind::Mesh) {
            worldVertices(pose, static_cast<int>(s), a, world);
            for (std::size_t i = 0; i + 1 < world.size(); i += 2) include(world[i], world[i + 1]);
            continue;
        }
        const BonePose& bone = pose.bones()[static_cast<std::size_t>(data->slots[s].bone)];
        // Under a rotated bone any corner can be the outermost one, so all four are included.
        for (const eng::Vec2& p : image->corners) {
            include(bone.a * p.x + bone.b * p.y + bone.worldX, bone.c * p.x + bone.d * p.y + bone.worldY);
        }
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

}   // namespace skel
