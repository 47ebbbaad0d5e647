/*
 * Places an attachment's vertices in skeleton space by one of two paths: a single bone moves them
 * all, or each vertex blends several bones. Both read the bones' world matrices from the pose and
 * write only to `out`.
 */
#include "skeleton/vertices.h"

namespace skel {

void worldVertices(const SkeletonPose& pose, int slot, const Attachment& attachment, std::vector<float>& out) {
    const VertexData& v = attachment.vertices;
    const SlotPose& slotPose = pose.slots()[static_cast<std::size_t>(slot)];
    // The deform belongs to this attachment only when it has its full length.
    const bool deformed = slotPose.deform.size() == v.deformLength() && !slotPose.deform.empty();
    // Entries kept from an earlier call are not cleared, and the weighted path writes unchecked,
    // so `influenceCounts` must not be longer than `vertexCount`.
    out.resize(2 * static_cast<std::size_t>(v.vertexCount));
    if (!v.weighted()) {
        const BonePose& bone =
            pose.bones()[static_cast<std::size_t>(pose.data().slots[static_cast<std::size_t>(slot)].bone)];
        // Bounded by both arrays, so a short or odd-length `positions` is never overrun.
        for (std::size_t i = 0; i + 1 < v.positions.size() && i + 1 < out.size(); i += 2) {
            float x = v.positions[i], y = v.positions[i + 1];
            if (deformed) {
                x += slotPose.deform[i];
                y += slotPose.deform[i + 1];
            }
            out[i] = bone.a * x + bone.b * y + bone.worldX;
            out[i + 1] = bone.c * x + bone.d * y + bone.worldY;
        }
        return;
    }
    // Runs on across vertices, never reset: with counts {2, 1}, vertex 1 uses influence 2, which
    // reads `influences[6..8]` and `deform[4..5]`.
    std::size_t influence = 0;
    for (std::size_t vertex = 0; vertex < v.influenceCounts.size(); ++vertex) {
        float wx = 0, wy = 0;
        for (int k = 0; k < v.influenceCounts[vertex]; ++k, ++influence) {
            const BonePose& bone = pose.bones()[static_cast<std::size_t>(v.influenceBones[influence])];
            float x = v.influences[3 * influence], y = v.influences[3 * influence + 1];
            const float weight = v.influences[3 * influence + 2];
            if (deformed) {
                x += slotPose.deform[2 * influence];
                y += slotPose.deform[2 * influence + 1];
            }
            // Weights are not normalised here; a vertex without influences lands at (0, 0).
            wx += (bone.a * x + bone.b * y + bone.worldX) * weight;
            wy += (bone.c * x + bone.d * y + bone.worldY) * weight;
        }
        out[2 * vertex] = wx;
        out[2 * vertex + 1] = wy;
    }
}

}   // namespace skel
