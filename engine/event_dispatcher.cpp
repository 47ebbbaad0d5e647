#include "engine/event_dispatcher.h"

#include <algorithm>

#include "engine/node_internal.h"

namespace eng {

using NI = Node::Internal;

namespace {
// Drawing order: children with negative z first, then the node, then the others.
template <class Visit>
void walkDrawingOrder(Node& n, Visit&& visit) {
    const auto& children = NI::orderedChildren(n);
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walkDrawingOrder(*children[i], visit);
    visit(n);
    for (; i < children.size(); ++i) walkDrawingOrder(*children[i], visit);
}
}  // namespace

// Both gatherers list nodes in drawing order and each node's listeners last-added first, so that
// walking the list backwards serves the topmost node first and its listeners in the order they
// were added.
void EventDispatcher::gatherTouch(Node& root) {
    scratch_.clear();
    walkDrawingOrder(root, [this](Node& n) {
        if (!NI::isLive(n)) return;
        const auto& bound = NI::touchListeners(n);
        for (auto it = bound.rbegin(); it != bound.rend(); ++it) scratch_.push_back({n.weak_from_this(), *it});
    });
}

void EventDispatcher::gatherKeys(Node& root) {
    keyScratch_.clear();
    walkDrawingOrder(root, [this](Node& n) {
        if (!NI::isLive(n)) return;
        const auto& bound = NI::keyListeners(n);
        for (auto it = bound.rbegin(); it != bound.rend(); ++it) keyScratch_.push_back({n.weak_from_this(), *it});
    });
}

bool EventDispatcher::stillBound(const Bound& b) {
    NodePtr node = b.node.lock();
    if (!node || !NI::isLive(*node) || !b.listener->enabled) return false;
    const auto& bound = NI::touchListeners(*node);
    return std::find(bound.begin(), bound.end(), b.listener) != bound.end();
}

void EventDispatcher::touch(Node& scene, TouchPhase phase, Vec2 location) {
    if (phase == TouchPhase::Began) {
        claimers_.clear();
        touch_ = Touch{};
        touch_.location = touch_.startLocation = touch_.previousLocation = location;
        gatherTouch(scene);
        for (std::size_t i = scratch_.size(); i-- > 0;) {
            const Bound& b = scratch_[i];
            if (!stillBound(b) || !b.listener->onBegan) continue;
            if (b.listener->onBegan(touch_)) {
                claimers_.push_back(b);
                if (b.listener->swallow) break;
            }
        }
        scratch_.clear();
        return;
    }

    touch_.previousLocation = touch_.location;
    touch_.location = location;
    // Copy: a handler may start a new touch or reset the claims.
    scratch_.assign(claimers_.begin(), claimers_.end());
    for (const Bound& b : scratch_) {
        if (!stillBound(b)) continue;
        const auto& fn = phase == TouchPhase::Moved   ? b.listener->onMoved
                         : phase == TouchPhase::Ended ? b.listener->onEnded
                                                      : b.listener->onCancelled;
        if (fn) fn(touch_);
    }
    scratch_.clear();
    if (phase != TouchPhase::Moved) claimers_.clear();
}

void EventDispatcher::key(Node& scene, KeyCode code, bool released) {
    gatherKeys(scene);
    for (std::size_t i = keyScratch_.size(); i-- > 0;) {
        const BoundKey& b = keyScratch_[i];
        NodePtr node = b.node.lock();
        if (!node || !NI::isLive(*node) || !b.listener->enabled) continue;
        const auto& bound = NI::keyListeners(*node);
        if (std::find(bound.begin(), bound.end(), b.listener) == bound.end()) continue;
        const auto& fn = released ? b.listener->onReleased : b.listener->onPressed;
        if (fn) fn(code);
    }
    keyScratch_.clear();
}

}  // namespace eng
