// The immutable description of a skeleton as read from its files: bones (setup transforms), slots
// (setup colour, attachment and blend), skins (which attachment a slot shows under a placeholder
// name), attachments (regions, meshes and paths, linked to atlas regions), constraints, event
// definitions and animations. One SkeletonData is shared
// by every pose and animation state made from it; nothing in it changes after loading.
//
// Space: skeleton space has y up and counter-clockwise rotations in degrees, as the files store
// them. Lengths are already multiplied by the load scale.
//
// Names are resolved once, at load time, into indices, so that applying animations and looking
// up attachments never touches a string in the frame loop. Attachment placeholder names are
// interned into small integers (placeholder ids) shared by every slot and skin.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "skeleton/animation.h"

namespace skel {

struct Color4f {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color4f&) const = default;
};

// How a bone takes its parent's transform. Only these two are supported; the reader maps every
// other mode to Normal (with a log line).
enum class Inherit : std::uint8_t { Normal, OnlyTranslation };

struct BoneData {
    std::string name;
    int parent = -1;   // index of an earlier bone, -1 for a root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;   // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;   // degrees
    Inherit inherit = Inherit::Normal;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4f color;
    int setupPlaceholder = -1;   // placeholder id of the setup attachment, -1 for none
    eng::BlendMode blend = eng::BlendMode::Normal;
};

enum class AttachmentKind : std::uint8_t {
    Region,   // a textured rectangle placed on the slot's bone
    Mesh,     // textured triangles whose vertices follow one bone or are weighted over several
    Path,     // a spline of (in-handle, knot, out-handle) triplets that path constraints follow; not drawn
};

// A frame-by-frame image: the attachment shows one of `count` regions named
// path + the number start + index, zero-padded to `digits`.
struct Sequence {
    int count = 0;   // 0: no sequence, the attachment shows its one region
    int start = 1;
    int digits = 0;
    int setup = 0;   // the frame shown when no sequence timeline says otherwise
};

// One atlas region as an attachment shows it, filled in by linking (an absent region leaves
// `linked` false: nothing is drawn for that frame).
struct AttachmentImage {
    std::string regionName;
    bool linked = false;
    int page = -1;                     // atlas page index
    bool premultipliedAlpha = false;   // the page's colours are multiplied by alpha
    // Regions: the quad in bone space (bottom-left, bottom-right, top-right, top-left) and the
    // texture coordinates of the same corners (v = 0 at the top).
    eng::Vec2 corners[4];
    eng::Vec2 uvs[4];
    bool uvUnrotated = false;         // the region is stored upright on its page
    std::vector<eng::Vec2> meshUvs;   // meshes: page texture coordinates per vertex
};

// Vertices shared by meshes and paths. Unweighted: x, y pairs in the slot bone's space.
// Weighted: per vertex an influence count into `influences`, and per influence the bone (an
// index into SkeletonData::bones) and the bind position (in that bone's space) with its weight.
// A deform key holds one x, y offset per vertex (unweighted) or per influence (weighted).
struct VertexData {
    int vertexCount = 0;
    std::vector<float> positions;       // unweighted: 2 per vertex
    std::vector<int> influenceCounts;   // weighted: 1 per vertex
    std::vector<int> influenceBones;    // weighted: 1 per influence
    std::vector<float> influences;      // weighted: bindX, bindY, weight per influence
    bool weighted() const { return !influenceCounts.empty(); }
    // The length of a full deform key.
    std::size_t deformLength() const { return weighted() ? 2 * influenceBones.size() : positions.size(); }
};

// An attachment of a skin. The reader fills everything but `images`; linking against an atlas
// fills those.
struct Attachment {
    AttachmentKind kind = AttachmentKind::Region;
    std::string name;         // the attachment's real name
    std::string regionName;   // the atlas region to draw (`path`, else the name); a sequence's base name
    Color4f color;
    // Regions.
    float x = 0, y = 0;   // centre of the image, bone space
    float scaleX = 1, scaleY = 1;
    float rotation = 0;            // degrees, counter-clockwise, relative to the bone
    float width = 0, height = 0;   // 0 when the file gives none: the region's original size is used
    // Meshes and paths.
    VertexData vertices;
    std::vector<float> uvs;                 // meshes: 2 per vertex, 0..1 over the untrimmed image, v down
    std::vector<std::uint16_t> triangles;   // meshes: vertex indices, three per triangle
    int hull = 0;                           // meshes: vertices 0 .. hull - 1 are the outline
    bool closed = false;                    // paths
    // The attachment whose deform and sequence keys act on this one: itself, or, for a linked
    // mesh that inherits them, its parent.
    int timelineSource = -1;
    Sequence sequence;

    std::vector<AttachmentImage> images;   // one, or one per sequence frame

    // The image of frame `frame` (clamped), null when there is none.
    const AttachmentImage* image(int frame) const {
        if (images.empty()) return nullptr;
        const std::size_t last = images.size() - 1;
        return &images[frame <= 0 ? 0 : std::min(static_cast<std::size_t>(frame), last)];
    }
    // Whether any of its images found its region.
    bool linked() const;
};

enum class ConstraintKind : std::uint8_t { Ik, Transform, Path };

struct ConstraintRef {
    ConstraintKind kind = ConstraintKind::Ik;
    int index = 0;   // into the data's list of that kind
    bool operator==(const ConstraintRef&) const = default;
};

// Bends one bone to point at a target, or two (a parent and its child) so that the child's tip
// reaches it.
struct IkConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;   // 1 or 2; with 2 the second is the first one's child
    int target = 0;
    float mix = 1;
    float softness = 0;
    int bendDirection = 1;   // +1 bends counter-clockwise, -1 clockwise
    bool compress = false, stretch = false, uniform = false;
};

// Moves the constrained bones towards the target bone's transform (plus offsets), in world or
// local space, absolutely or added to what they have (relative).
struct TransformConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;
    int target = 0;
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    float mixRotate = 1, mixX = 1, mixY = 1, mixScaleX = 1, mixScaleY = 1, mixShearY = 1;
    bool local = false, relative = false;
};

enum class PathPositionMode : std::uint8_t { Fixed, Percent };
enum class PathSpacingMode : std::uint8_t { Length, Fixed, Percent, Proportional };
enum class PathRotateMode : std::uint8_t { Tangent, Chain, ChainScale };

// Places bones along the path shown by a slot.
struct PathConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;
    int targetSlot = 0;
    PathPositionMode positionMode = PathPositionMode::Percent;
    PathSpacingMode spacingMode = PathSpacingMode::Length;
    PathRotateMode rotateMode = PathRotateMode::Tangent;
    float rotation = 0, position = 0, spacing = 0;
    float mixRotate = 1, mixX = 1, mixY = 1;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// A named set of attachments keyed by (slot, placeholder id).
struct Skin {
    std::string name;
    std::vector<ConstraintRef> constraints;               // the skin-bound constraints it switches on
    std::unordered_map<std::uint64_t, int> attachments;   // key → index into SkeletonData::attachments

    static std::uint64_t key(int slot, int placeholder) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(slot)) << 32) |
               static_cast<std::uint32_t>(placeholder);
    }
    // -1 when the skin has nothing under (slot, placeholder).
    int find(int slot, int placeholder) const {
        auto it = attachments.find(key(slot, placeholder));
        return it == attachments.end() ? -1 : it->second;
    }
};

// The skeleton's `skeleton` block.
struct SkeletonMetadata {
    std::string version;      // the exporter's version string ("3.8.99", "4.1.17"), may be empty
    bool hasBounds = false;   // x, y, width and height were all given, with a positive size
    float x = 0, y = 0, width = 0, height = 0;
    float fps = 30;
    float loadScale = 1;   // the scale every length was multiplied by
};

class SkeletonData {
public:
    SkeletonMetadata metadata;
    std::vector<BoneData> bones;   // parents before children
    std::vector<SlotData> slots;   // setup draw order
    std::vector<Attachment> attachments;
    std::vector<Skin> skins;
    std::vector<IkConstraintData> ikConstraints;
    std::vector<TransformConstraintData> transformConstraints;
    std::vector<PathConstraintData> pathConstraints;
    std::vector<ConstraintRef> constraintOrder;   // every constraint, in the order they apply
    std::vector<EventData> events;
    std::vector<Animation> animations;
    std::vector<std::string> placeholderNames;   // placeholder id → name

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    int findSkin(std::string_view name) const;
    int findAnimation(std::string_view name) const;
    int findEvent(std::string_view name) const;
    // The placeholder id of `name`, interned when new (used while reading).
    int internPlaceholder(const std::string& name);
    int defaultSkin() const { return defaultSkin_; }
    // Builds the name indices; the reader calls it once when it is done.
    void finishLoading();

private:
    std::unordered_map<std::string, int> placeholderIds_;
    std::unordered_map<std::string, int> boneIds_, slotIds_, skinIds_, animationIds_, eventIds_;
    int defaultSkin_ = -1;
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}   // namespace skel
