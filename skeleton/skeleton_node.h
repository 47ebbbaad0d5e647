// A skeleton animation as a node of the engine: a character made of bones and image parts, loaded
// from NAME.json (a subset of the common skeletal-animation JSON export) and NAME.atlas (the
// libgdx-style texture atlas), and played on animation tracks.
//
// Bad input never crashes and never hangs: a missing, truncated or malformed file, an unknown
// field, a wrong type or a region the atlas lacks gives a log line and a skeleton that keeps what
// could be read (possibly empty). An unknown animation or skin name logs and leaves things as
// they were.
//
// The node's own position, scale (a negative x scale mirrors the figure), rotation, colour,
// opacity and visibility apply as for any node. Its content size and bounding box come from the
// setup pose. Each visible attachment is drawn in slot draw order: a region as a textured, tinted
// quad, a mesh as textured triangles.
//
// Placement: the content rectangle is the setup bounding box (the file's skeleton x, y, width and
// height when given, else the box around the setup quads), and the default anchor point is the
// skeleton origin's place in that box, anchor = (-x / width, -y / height). Since the node's
// transform maps the anchor point to its position, the skeleton's origin (the root bone's
// parent) lands exactly on the node's position whatever its scale (negative ones too) and
// rotation; scaling and turning pivot about it. An axis on which the box is empty gets anchor 0
// and no offset, so the rule still holds.
//
// Rotation sense: skeleton data turns counter-clockwise with y up, the engine's node rotation
// turns clockwise. Bones are posed in skeleton space with the data's own sense; the conversion
// happens once, in the node's transform that maps skeleton space onto the screen.
//
// Event keys an animation passes are logged as they pass (tag "skeleton"):
// `NAME.json: event 'footstep' track=1 int=0 float=0 [string="..."]`.
//
// Meshes, sequences, constraints and the other parts of artists' exports are drawn and posed as
// skeleton/*.h describe; what the runtime does not play (physics, clipping) is read and skipped
// with one log line each.
//
// The pose is brought up to date lazily: updates and calls mark it stale, and it is posed once
// when it is next drawn or read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/node.h"

namespace skel {

class SkeletonData;
class AnimationState;
class SkeletonPose;

class SkeletonNode : public eng::Node {
public:
    // jsonFile and atlasFile are looked up in the resource folder; `scale` is the load scale
    // applied to every length of the data.
    static std::shared_ptr<SkeletonNode> create(const std::string& jsonFile, const std::string& atlasFile,
                                                float scale = 1.0f);
    SkeletonNode();
    ~SkeletonNode() override;
    bool init() override;
    bool init(const std::string& jsonFile, const std::string& atlasFile, float scale);

    std::string_view kind() const override { return "skeleton"; }
    std::string dumpExtra() const override;   // ` file="NAME.json" anim="NAME"` (track 1)

    // Replaces what plays on `track` (and drops its queue). False (and a log line) for an unknown
    // animation, which leaves the track as it was.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues behind the last entry of `track`: with delay > 0 it starts when the previous entry's
    // track time reaches the delay; with delay <= 0 at the previous entry's end plus the delay
    // (behind a looping entry: at the end of its current cycle).
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTracks();   // the current pose stays
    bool setSkin(const std::string& name);
    void setToSetupPose();   // bones and slots (draw order, attachments, colours)
    // The animation playing now on `track` (empty when none).
    std::string currentAnimation(int track) const;
    bool hasAnimation(const std::string& name) const;
    bool hasSkin(const std::string& name) const;

    // Slots in the order the skeleton data declares them.
    std::vector<std::string> slotNames() const;
    bool hasSlot(const std::string& name) const;
    // Sets the slot's colour (channels 0..1); false for an unknown slot.
    bool setSlotColor(const std::string& slot, float r, float g, float b, float a);

    const std::string& jsonFile() const { return jsonFile_; }

    void update(float dt) override;   // advances the animation state (scheduled while running)
    void onEnter() override;
    void draw(eng::DrawList& out, const eng::Affine& world, eng::Color4B color) override;

    // The pose as it would be drawn now (posed on demand); for tests and tools.
    const SkeletonPose& pose() const;
    // Skeleton space to node space: add this offset (the negated bottom-left of the setup box).
    eng::Vec2 skeletonOffset() const { return offset_; }

private:
    void refreshPose() const;

    std::string jsonFile_;
    std::shared_ptr<SkeletonData> data_;
    std::unique_ptr<SkeletonPose> pose_;
    std::unique_ptr<AnimationState> state_;
    std::vector<eng::TexturePtr> textures_;    // keeps the atlas pages alive
    std::vector<const eng::Texture*> pages_;   // page index → texture (null when missing)
    eng::Vec2 offset_;
    mutable bool poseStale_ = true;
};
using SkeletonNodePtr = std::shared_ptr<SkeletonNode>;

}   // namespace skel
