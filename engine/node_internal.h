// Engine-private access to a node's bookkeeping, for the action manager, the scheduler, the input
// dispatcher and the director. Game code never includes this header.
#pragma once

#include "engine/node.h"

namespace eng {

struct Node::Internal {
    using Attached = Node::AttachedAction;
    static constexpr std::size_t kNoSlot = Node::kNoSlot;

    // Running and not frozen: the node's actions, timers and listeners are live.
    static bool isLive(const Node& n) { return n.running_ && !n.frozen_; }

    static void enter(Node& n) { n.setRunningRecursive(true); }
    static void exit(Node& n) { n.setRunningRecursive(false); }
    // Freezes (or thaws) a whole subtree; nodes added under a frozen node are frozen too.
    static void setFrozen(Node& n, bool frozen) {
        n.frozen_ = frozen;
        for (auto& c : n.children_) setFrozen(*c, frozen);
    }

    static std::vector<Attached>& actions(Node& n) { return n.actions_; }
    static int& activeActions(Node& n) { return n.activeActions_; }
    static std::size_t& actionSlot(Node& n) { return n.actionSlot_; }
    static int& timerCount(Node& n) { return n.timerCount_; }

    static std::vector<std::shared_ptr<TouchListener>>& touchListeners(Node& n) { return n.touchListeners_; }
    static std::vector<std::shared_ptr<KeyListener>>& keyListeners(Node& n) { return n.keyListeners_; }
    // The children in drawing order, sorted in place when the order changed.
    static const std::vector<NodePtr>& orderedChildren(Node& n) {
        n.sortChildrenIfNeeded();
        return n.children_;
    }
};

}   // namespace eng
