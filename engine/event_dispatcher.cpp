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

void EventDispatcher::gatherTouch(Node& root) {
    scratch_.clear();
    walkDrawingOrder(root, [this](Node& n) {
        if (!NI::isLive(n)) return;
        for (const auto& l : NI::touchListeners(n)) scratch_.push_back({n.weak_from_this(), l});
    });
}

void EventDispatcher::gatherKeys(Node& root) {
    keyScratch_.clear();
    walkDrawingOrder(root, [this](Node& n) {
        if (!NI::isLive(n)) return;
        for (const auto& l : NI::keyListeners(n)) keyScratch_.push_back({n.weak_from_this(), l});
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
        // Topmost first: the reverse of the drawing order. For one node the listeners were
        // gathered in the order they were added; serve those in that order.
        std::size_t end = scratch_.size();
        while (end > 0) {
            std::size_t begin = end - 1;
            while (begin > 0 && scratch_[begin - 1].node.lock() == scratch_[end - 1].node.lock()) --begin;
            bool swallowed = false;
            for (std::size_t i = begin; i < end && !swallowed; ++i) {
                const Bound& b = scratch_[i];
                if (!stillBound(b) || !b.listener->onBegan) continue;
                if (b.listener->onBegan(touch_)) {
                    claimers_.push_back(b);
                    swallowed = b.listener->swallow;
                }
            }
            if (swallowed) break;
            end = begin;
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
