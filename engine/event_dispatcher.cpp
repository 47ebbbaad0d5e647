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

const auto touchListenersOf = [](Node & n) -> const auto& { return NI::touchListeners(n); };
const auto keyListenersOf = [](Node & n) -> const auto& { return NI::keyListeners(n); };

// Lists every live node's listeners in drawing order, each node's last-added first, so that
// walking the list backwards serves the topmost node first and its listeners in the order they
// were added.
template <class Entry, class Listeners>
void gather(Node& root, std::vector<Entry>& out, Listeners listenersOf) {
    out.clear();
    walkDrawingOrder(root, [&](Node& n) {
        if (!NI::isLive(n)) return;
        const auto& bound = listenersOf(n);
        for (auto it = bound.rbegin(); it != bound.rend(); ++it) out.push_back({n.weak_from_this(), *it});
    });
}

// A handler served earlier may have removed a node or a listener, or disabled one.
template <class Entry, class Listeners>
bool stillBound(const Entry& e, Listeners listenersOf) {
    NodePtr node = e.node.lock();
    if (!node || !NI::isLive(*node) || !e.listener->enabled) return false;
    const auto& bound = listenersOf(*node);
    return std::find(bound.begin(), bound.end(), e.listener) != bound.end();
}
}   // namespace

void EventDispatcher::touch(Node& scene, TouchPhase phase, Vec2 location) {
    if (phase == TouchPhase::Began) {
        claimers_.clear();
        touch_ = Touch{};
        touch_.location = touch_.startLocation = touch_.previousLocation = location;
        if (gatheredFrom_ != &scene) {
            gather(scene, gathered_, touchListenersOf);
            gatheredFrom_ = &scene;
        }
        // Copy: a handler may end the frame's gathering (a reset).
        scratch_.assign(gathered_.begin(), gathered_.end());
        for (std::size_t i = scratch_.size(); i-- > 0;) {
            const Bound& b = scratch_[i];
            if (!stillBound(b, touchListenersOf) || !b.listener->onBegan) continue;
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
    // Copy: a handler may reset the claims.
    scratch_.assign(claimers_.begin(), claimers_.end());
    for (const Bound& b : scratch_) {
        if (!stillBound(b, touchListenersOf)) continue;
        const auto& fn = phase == TouchPhase::Moved   ? b.listener->onMoved
                         : phase == TouchPhase::Ended ? b.listener->onEnded
                                                      : b.listener->onCancelled;
        if (fn) fn(touch_);
    }
    scratch_.clear();
    if (phase != TouchPhase::Moved) claimers_.clear();
}

void EventDispatcher::key(Node& scene, KeyCode code, bool released) {
    gather(scene, keyScratch_, keyListenersOf);
    for (std::size_t i = keyScratch_.size(); i-- > 0;) {
        const BoundKey& b = keyScratch_[i];
        if (!stillBound(b, keyListenersOf)) continue;
        const auto& fn = released ? b.listener->onReleased : b.listener->onPressed;
        if (fn) fn(code);
    }
    keyScratch_.clear();
}

}   // namespace eng
