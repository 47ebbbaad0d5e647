// The immutable description of a skeleton as read from its files: bones (setup transforms), slots
// (setup colour, attachment and blend), skins (which attachment a slot shows under a placeholder
// name), region attachments (linked to atlas regions) and animations. One SkeletonData is shared
// by every pose and animation state made from it; nothing in it changes after loading.
//
// Space: skeleton space has y up and counter-clockwise rotations in degrees, as the files store
// them. Lengths are already multiplied by the load scale.
//
// Names are resolved once, at load time, into indices, so that applying animations and looking
// up attachments never touches a string in the frame loop. Attachment placeholder names are
// interned into small integers (placeholder ids) shared by every slot and skin.
#pragma once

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

// A textured rectangle attached to a bone. The reader fills the first block; linking against an
// atlas fills the second (a region the atlas lacks leaves `linked` false: nothing is drawn).
struct RegionAttachment {
    std::string name;         // the attachment's real name
    std::string regionName;   // the atlas region to draw (`path`, else the name)
    float x = 0, y = 0;       // centre of the image, bone space
    float scaleX = 1, scaleY = 1;
    float rotation = 0;       // degrees, counter-clockwise, relative to the bone
    float width = 0, height = 0;   // 0 when the file gives none: the region's original size is used
    Color4f color;

    bool linked = false;
    int page = -1;            // atlas page index
    eng::Vec2 corners[4];     // bone space: bottom-left, bottom-right, top-right, top-left
    eng::Vec2 uvs[4];         // texture coordinates of the same corners (v = 0 at the top)
    bool uvUnrotated = false; // the region is stored upright on its page
};

// A named set of attachments keyed by (slot, placeholder id).
struct Skin {
    std::string name;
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
    std::string version;            // the exporter's version string ("3.8.99", "4.1.17"), may be empty
    bool hasBounds = false;         // x, y, width and height were all given, with a positive size
    float x = 0, y = 0, width = 0, height = 0;
    float fps = 30;
    float loadScale = 1;            // the scale every length was multiplied by
};

class SkeletonData {
public:
    SkeletonMetadata metadata;
    std::vector<BoneData> bones;           // parents before children
    std::vector<SlotData> slots;           // setup draw order
    std::vector<RegionAttachment> attachments;
    std::vector<Skin> skins;
    std::vector<Animation> animations;
    std::vector<std::string> placeholderNames;   // placeholder id → name

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    int findSkin(std::string_view name) const;
    int findAnimation(std::string_view name) const;
    // The placeholder id of `name`, interned when new (used while reading).
    int internPlaceholder(const std::string& name);
    int defaultSkin() const { return defaultSkin_; }
    // Builds the name indices; the reader calls it once when it is done.
    void finishLoading();

private:
    std::unordered_map<std::string, int> placeholderIds_;
    std::unordered_map<std::string, int> boneIds_, slotIds_, skinIds_, animationIds_;
    int defaultSkin_ = -1;
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}  // namespace skel
