// The scene-graph node: the base of scenes, layers, sprites, labels, menus, particle systems and
// skeletons.
//
// A parent owns its children (shared pointers); everything else that points at a node (actions,
// timers, listeners, other screens) either is owned through the node or holds a weak reference,
// so a released scene takes all of its pieces with it. Adding or removing children while the tree
// is being walked (during input dispatch, the action pass, the timer pass or drawing) is safe: the
// walkers iterate over a stable snapshot, and a removed node is not visited again.
//
// Create nodes with eng::create<T>(args...), which constructs the node and calls its init(args...)
// (a node's content is built in init, where shared_from_this() already works).
//
// Space: position is the anchor point's place in the parent's space. The node's transform is
// translate(position) · rotate(−rotation, clockwise degrees) · scale(sx, sy) · translate(−anchor ·
// contentSize). The bounding box is the content rectangle through the node's own transform only,
// in the parent's space, axis-aligned. Drawing order: children in ascending z-order, equal
// z-orders in arrival order; children with negative z-order before their parent, others after.
// Opacity cascades (multiplies down the tree); colour tints multiply.
//
// Life: a node is "running" while it is part of the running scene (or of the incoming scene of a
// transition). Timers and actions given to a node that is not running wait and start counting
// when it enters. When a node leaves the running scene (removed from it, or its scene is
// released) its actions are stopped (each stop step runs once), its timers are cancelled and its
// listeners are removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace eng {

class Node;
class Action;
class DrawList;
class TouchListener;
class KeyListener;
using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;
using TimerFn = std::function<void(float dt)>;

inline constexpr int kNoTag = -1;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual bool init() { return true; }

    // --- identity, for the driver's dump -------------------------------------------------------
    // "scene", "layer", "sprite", "label", "menu", "item", "particles", "skeleton", or "node".
    virtual std::string_view kind() const { return "node"; }
    // The game's own class name for its layers (empty for plain engine nodes).
    virtual std::string_view className() const { return {}; }
    // Extra dump fields such as ` file="F"`, ` text="T"`, ` anim="A"` (with the leading space).
    virtual std::string dumpExtra() const { return {}; }

    // --- state ----------------------------------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }

    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }   // meaningful when both axes agree

    void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    // Scenes, layers and menus: the position places the bottom-left corner, and the anchor is only
    // the pivot of scale and rotation.
    void setIgnoreAnchorForPosition(bool ignore) {
        ignoreAnchorForPosition_ = ignore;
        transformDirty_ = true;
    }
    bool ignoresAnchorForPosition() const { return ignoreAnchorForPosition_; }

    void setContentSize(Size s);
    Size getContentSize() const { return contentSize_; }

    void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t getOpacity() const { return opacity_; }
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

    // --- tree -----------------------------------------------------------------------------------
    // A child that already has a parent, or that is this node or one of its ancestors, is refused
    // with a log line.
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int zOrder);
    void addChild(const NodePtr& child, int zOrder, int tag);
    void removeChild(Node* child);
    void removeAllChildren();
    void removeFromParent();
    Node* getParent() const { return parent_; }
    const std::vector<NodePtr>& getChildren() const { return children_; }
    Node* getChildByTag(int tag) const;
    // Children sorted into drawing order (z-order, then arrival).
    std::vector<Node*> sortedChildren() const;

    bool isRunning() const { return running_; }
    // Called when the node becomes part of / stops being part of the running scene. Overrides
    // must call the base version.
    virtual void onEnter();
    virtual void onExit();

    // --- space ----------------------------------------------------------------------------------
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;   // through every ancestor, the scene's own transform too
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Rect getBoundingBox() const;   // in the parent's space

    // --- actions --------------------------------------------------------------------------------
    Action* runAction(const ActionPtr& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Actions attached to this node that have not finished (delays count too).
    int getNumberOfRunningActions() const;

    // --- timers (see scheduler.h for the rules) -------------------------------------------------
    // A timer first counts in the first timer pass that begins after it was scheduled (like an
    // action), and only while this node is running.
    // Every `interval` seconds (0 = every frame), first call after one interval. Scheduling a key
    // that is still pending restarts it with the new timing; it is never added twice.
    void schedule(TimerFn fn, const std::string& key, float interval);
    // `repeat` extra calls after the first (kRepeatForever for no end), first call after `delay`.
    void schedule(TimerFn fn, const std::string& key, float interval, unsigned repeat, float delay);
    void scheduleOnce(TimerFn fn, const std::string& key, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();   // this node's timers, the per-frame update included
    bool isScheduled(const std::string& key) const;
    void scheduleUpdate();   // calls update(dt) every frame
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // --- input ----------------------------------------------------------------------------------
    // Listeners bound to this node at its scene-graph priority; removed when the node leaves.
    // Visibility does not matter: an invisible node's listeners still receive (screens test hits
    // themselves against bounding boxes).
    void addTouchListener(const std::shared_ptr<TouchListener>& l);
    void addKeyListener(const std::shared_ptr<KeyListener>& l);
    void removeListener(const void* listener);

    // --- drawing --------------------------------------------------------------------------------
    // Appends this node's own quads. `world` is nodeToWorldTransform() in window units (the
    // director supplies it while walking), `color` the cascaded tint and opacity.
    virtual void draw(DrawList& /*out*/, const Affine& /*world*/, Color4B /*color*/) {}
    // Walks this node and its visible children in drawing order.
    void visit(DrawList& out, const Affine& parentWorld, Color4B parentColor);

    // Internal bookkeeping used by the engine's managers.
    struct Internal;
    std::uint64_t arrivalOrder() const { return arrival_; }

protected:
    // Called by setContentSize and the like, so derived nodes can refresh cached geometry.
    virtual void onGeometryChanged() {}

private:
    // One action attached to this node, stepped by the engine's action manager.
    struct AttachedAction {
        ActionPtr action;
        std::uint64_t pass = 0;   // the action pass it was attached in (not stepped in that pass)
        bool started = false;     // started lazily, at its first step
        bool detached = false;    // finished or stopped; dropped when the manager compacts
    };
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    void setRunningRecursive(bool running);
    void sortChildrenIfNeeded();

    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Vec2 anchor_{0, 0};
    Size contentSize_;
    std::uint8_t opacity_ = 255;
    Color3B color_ = kWhite;
    bool visible_ = true;
    bool running_ = false;
    bool ignoreAnchorForPosition_ = false;
    int zOrder_ = 0;
    int tag_ = kNoTag;
    std::uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<NodePtr> children_;
    std::vector<std::shared_ptr<TouchListener>> touchListeners_;
    std::vector<std::shared_ptr<KeyListener>> keyListeners_;

    // Cached local transform, rebuilt when a placement field changes.
    mutable Affine localTransform_;
    mutable bool transformDirty_ = true;
    bool childOrderDirty_ = false;   // children_ needs sorting into drawing order
    bool frozen_ = false;            // part of an outgoing scene: no actions, timers or input
    std::vector<AttachedAction> actions_;
    int activeActions_ = 0;              // attached and not finished
    std::size_t actionSlot_ = kNoSlot;   // place in the action manager's list
    int timerCount_ = 0;                 // pending timers in the scheduler

    friend struct Internal;
};

inline constexpr unsigned kRepeatForever = 0xffffffffu;

// Constructs T and calls its init(args...); null when init fails.
template <class T, class... Args>
std::shared_ptr<T> create(Args&&... args) {
    auto node = std::make_shared<T>();
    if (!node->init(std::forward<Args>(args)...)) return nullptr;
    return node;
}

}   // namespace eng
