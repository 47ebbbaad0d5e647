#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action.h"
#include "engine/engine_internal.h"
#include "engine/events.h"
#include "engine/log.h"

namespace eng {

namespace {
// Shared by all nodes and only ever increased, so a node that is removed and added again comes
// after its equals in z order.
std::uint64_t gArrivalCounter = 0;

Engine::Internal* managers(const char* what) {
    Engine::Internal* in = Engine::Internal::live();
    if (!in) logLine("engine", std::string(what) + " needs an engine; ignored");
    return in;
}
}   // namespace

Node::Node() = default;

// The managers may hold work for this node, so they are told to forget it before its memory goes;
// with no engine alive there is nothing to tell. Children held elsewhere outlive the node and
// would otherwise keep a dangling parent_.
Node::~Node() {
    if (Engine::Internal* in = Engine::Internal::live()) {
        if (actionSlot_ != kNoSlot || !actions_.empty()) in->actions.forget(*this);
        if (timerCount_ > 0) in->scheduler.forget(*this);
    }
    for (auto& c : children_) c->parent_ = nullptr;
}

// --- state ----------------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    position_ = p;
    transformDirty_ = true;
}
void Node::setScaleX(float sx) {
    scaleX_ = sx;
    transformDirty_ = true;
}
void Node::setScaleY(float sy) {
    scaleY_ = sy;
    transformDirty_ = true;
}
void Node::setRotation(float degreesClockwise) {
    rotation_ = degreesClockwise;
    transformDirty_ = true;
}
void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    transformDirty_ = true;
}
void Node::setContentSize(Size s) {
    contentSize_ = s;
    transformDirty_ = true;
    onGeometryChanged();
}

void Node::setLocalZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    // Only marked here; the parent sorts when it is next visited, so several changes cost one
    // sort.
    if (parent_) parent_->childOrderDirty_ = true;
}

// --- tree -----------------------------------------------------------------------------------------

void Node::addChild(const NodePtr& child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(const NodePtr& child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kNoTag); }

void Node::addChild(const NodePtr& child, int zOrder, int tag) {
    if (!child) {
        logLine("engine", "addChild: no node given; ignored");
        return;
    }
    if (child->parent_) {
        logLine("engine", "addChild: the node already has a parent; ignored");
        return;
    }
    // The child has no parent at this point but may be the root of the tree this node sits in;
    // adding it would close a loop of owning pointers and make walks up parent_ endless.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child.get()) {
            logLine("engine", "addChild: a node cannot be added under itself or its own children; ignored");
            return;
        }
    }
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = ++gArrivalCounter;
    child->parent_ = this;
    children_.push_back(child);
    childOrderDirty_ = true;
    if (running_) child->setRunningRecursive(true);
}

void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) return;
    // children_ may hold the last reference; without this one, the erase could destroy the child
    // before its parent_ is cleared below.
    NodePtr keep = child->shared_from_this();
    // Leave first (stop steps may still look at the tree), then detach.
    if (child->running_) child->setRunningRecursive(false);
    // Looked up only now, since onExit() or a stop step may have changed children_ meanwhile.
    auto it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    if (child->parent_ == this) child->parent_ = nullptr;
}

void Node::removeAllChildren() {
    const std::vector<NodePtr> snapshot = children_;
    for (const auto& c : snapshot) removeChild(c.get());
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::sortChildrenIfNeeded() {
    if (!childOrderDirty_) return;
    // Arrival breaks ties, as std::sort does not keep equal elements in order: z 0 arrival 5, z 0
    // arrival 9 and z -1 arrival 12 end up as 12, 5, 9.
    std::sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childOrderDirty_ = false;
}

// Sorts a list of bare pointers because a const method cannot reorder children_; the result is
// valid only while the children live.
std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    std::sort(out.begin(), out.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    return out;
}

void Node::onEnter() {}
void Node::onExit() {}

void Node::setRunningRecursive(bool running) {
    if (running) {
        if (running_) return;
        // Set before onEnter(), so a child added there enters at once through addChild(); the loop
        // below then finds it already running and the call returns early.
        running_ = true;
        // A node joining a frozen parent starts frozen; a root keeps its own flag.
        frozen_ = parent_ ? parent_->frozen_ : frozen_;
        onEnter();
        // A snapshot: an onEnter may add or remove siblings.
        const std::vector<NodePtr> snapshot = children_;
        for (const auto& c : snapshot)
            if (c->parent_ == this) c->setRunningRecursive(true);
        return;
    }
    if (!running_) return;
    // The node is told before its children leave, and running_ stays true until its actions have
    // stopped and its listeners are gone.
    onExit();
    const std::vector<NodePtr> snapshot = children_;
    for (const auto& c : snapshot)
        if (c->parent_ == this) c->setRunningRecursive(false);
    // Leaving the running scene: actions stop (their stop steps run), timers and listeners go.
    if (Engine::Internal* in = Engine::Internal::live()) {
        in->actions.stopAll(*this);
        in->scheduler.unscheduleAll(*this);
    }
    touchListeners_.clear();
    keyListeners_.clear();
    running_ = false;
    frozen_ = false;
}

// --- space ----------------------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    if (!transformDirty_) return localTransform_;
    const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
    const float cosR = rotation_ == 0 ? 1.0f : std::cos(radians);
    const float sinR = rotation_ == 0 ? 0.0f : std::sin(radians);
    const Vec2 pivot{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // Clockwise rotation on screen (y up) maps (x, y) to (x cos + y sin, −x sin + y cos).
    Affine t;
    t.a = cosR * scaleX_;
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    // The pivot lands on the position, or (placed by the corner) on position + pivot.
    const Vec2 at = ignoreAnchorForPosition_ ? position_ + pivot : position_;
    // Chosen so that the pivot lands on `at`. For a 100x40 node with anchor (0.5, 0.5), scale 2
    // and no rotation at (200, 100), the pivot is (50, 20) and tx, ty are 100, 60; with
    // ignoreAnchorForPosition_ they are 150, 80.
    t.tx = at.x - (t.a * pivot.x + t.c * pivot.y);
    t.ty = at.y - (t.b * pivot.x + t.d * pivot.y);
    localTransform_ = t;
    transformDirty_ = false;
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return nodeToWorldTransform().inverted().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const { return nodeToParentTransform().applyToRect(Rect{{0, 0}, contentSize_}); }

// --- actions --------------------------------------------------------------------------------------

Action* Node::runAction(const ActionPtr& action) {
    if (!action) return nullptr;
    Engine::Internal* in = managers("runAction");
    if (!in) return nullptr;
    in->actions.attach(*this, action);
    return action.get();
}

void Node::stopAllActions() {
    if (Engine::Internal* in = Engine::Internal::live()) in->actions.stopAll(*this);
}

void Node::stopAction(Action* action) {
    if (!action) return;
    if (Engine::Internal* in = Engine::Internal::live()) in->actions.stop(*this, action);
}

void Node::stopActionByTag(int tag) {
    if (Engine::Internal* in = Engine::Internal::live()) in->actions.stopByTag(*this, tag);
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& e : actions_)
        if (!e.detached && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

// Not actions_.size(): that list can still hold entries marked detached.
int Node::getNumberOfRunningActions() const { return activeActions_; }

// --- timers ---------------------------------------------------------------------------------------

void Node::schedule(TimerFn fn, const std::string& key, float interval) {
    schedule(std::move(fn), key, interval, kRepeatForever, interval);
}

void Node::schedule(TimerFn fn, const std::string& key, float interval, unsigned repeat, float delay) {
    if (Engine::Internal* in = managers("schedule"))
        in->scheduler.schedule(*this, std::move(fn), key, interval, repeat, delay);
}

void Node::scheduleOnce(TimerFn fn, const std::string& key, float delay) { schedule(std::move(fn), key, 0, 0, delay); }

void Node::unschedule(const std::string& key) {
    if (Engine::Internal* in = Engine::Internal::live()) in->scheduler.unschedule(*this, key);
}

void Node::unscheduleAllCallbacks() {
    if (Engine::Internal* in = Engine::Internal::live()) in->scheduler.unscheduleAll(*this);
}

bool Node::isScheduled(const std::string& key) const {
    if (timerCount_ == 0) return false;
    Engine::Internal* in = Engine::Internal::live();
    return in && in->scheduler.isScheduled(*this, key);
}

void Node::scheduleUpdate() {
    // An ordinary timer under a reserved key, so unscheduleAllCallbacks() and leaving the scene
    // end it too. The bare `this` relies on the destructor making the scheduler forget the node.
    schedule([this](float dt) { update(dt); }, Scheduler::updateKey(), 0, kRepeatForever, 0);
}

void Node::unscheduleUpdate() { unschedule(Scheduler::updateKey()); }

// --- input ----------------------------------------------------------------------------------------

void Node::addTouchListener(const std::shared_ptr<TouchListener>& l) {
    if (l && std::find(touchListeners_.begin(), touchListeners_.end(), l) == touchListeners_.end())
        touchListeners_.push_back(l);
}

void Node::addKeyListener(const std::shared_ptr<KeyListener>& l) {
    if (l && std::find(keyListeners_.begin(), keyListeners_.end(), l) == keyListeners_.end())
        keyListeners_.push_back(l);
}

void Node::removeListener(const void* listener) {
    std::erase_if(touchListeners_, [listener](const auto& l) { return l.get() == listener; });
    std::erase_if(keyListeners_, [listener](const auto& l) { return l.get() == listener; });
}

// --- drawing --------------------------------------------------------------------------------------

void Node::visit(DrawList& out, const Affine& parentWorld, Color4B parentColor) {
    if (!visible_) return;
    const Affine world = nodeToParentTransform().then(parentWorld);
    // Tints multiply down the tree, with 255 as neutral: 128 under 128 gives 64. The children
    // receive the product, so fading a node fades its whole subtree.
    const Color4B color{static_cast<std::uint8_t>(parentColor.r * color_.r / 255),
                        static_cast<std::uint8_t>(parentColor.g * color_.g / 255),
                        static_cast<std::uint8_t>(parentColor.b * color_.b / 255),
                        static_cast<std::uint8_t>(parentColor.a * opacity_ / 255)};
    sortChildrenIfNeeded();
    std::size_t i = 0;
    // Children with negative z go behind the node's own picture, the rest in front; stopping at
    // the first non-negative one needs the sorted order from above.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(out, world, color);
    draw(out, world, color);
    for (; i < children_.size(); ++i) children_[i]->visit(out, world, color);
}

}   // namespace eng
