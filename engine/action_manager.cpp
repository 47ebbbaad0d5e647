#include "engine/action_manager.h"

#include <algorithm>

#include "engine/node_internal.h"

namespace eng {

using NI = Node::Internal;

ActionManager::~ActionManager() {
    // Nodes that outlive the engine keep no actions: a callback holding its own node would
    // otherwise keep both alive for ever.
    for (Node* n : nodes_) {
        if (!n) continue;
        NI::actionSlot(*n) = NI::kNoSlot;
        NI::actions(*n).clear();
        NI::activeActions(*n) = 0;
    }
}

namespace {
bool hasDetached(Node& n) { return static_cast<std::size_t>(NI::activeActions(n)) != NI::actions(n).size(); }
void dropDetached(Node& n) {
    auto& list = NI::actions(n);
    list.erase(std::remove_if(list.begin(), list.end(), [](const NI::Attached& e) { return e.detached; }), list.end());
}
}   // namespace

void ActionManager::attach(Node& node, const ActionPtr& action) {
    if (!action) return;
    // Stamped with the current frame: an action attached in a frame first steps in the next one.
    NI::actions(node).push_back({action, pass_, false, false});
    ++NI::activeActions(node);
    if (NI::actionSlot(node) == NI::kNoSlot) {
        NI::actionSlot(node) = nodes_.size();
        nodes_.push_back(&node);
    }
}

void ActionManager::stopEntry(Node& node, std::size_t index) {
    auto& entry = NI::actions(node)[index];
    if (entry.detached) return;
    entry.detached = true;
    --NI::activeActions(node);
    if (entry.started) {
        // The stop step may attach or stop other actions; keep this one alive across it.
        ActionPtr keep = entry.action;
        ++busy_;
        keep->stop();
        --busy_;
    }
}

void ActionManager::stop(Node& node, const Action* action) {
    auto& list = NI::actions(node);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].detached && list[i].action.get() == action) {
            stopEntry(node, i);
            break;
        }
    }
    compact(node);
}

void ActionManager::stopByTag(Node& node, int tag) {
    auto& list = NI::actions(node);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].detached && list[i].action->getTag() == tag) {
            stopEntry(node, i);
            break;
        }
    }
    compact(node);
}

void ActionManager::stopAll(Node& node) {
    // Actions attached by a stop step (index past the current end) stay attached.
    const std::size_t count = NI::actions(node).size();
    for (std::size_t i = 0; i < count && i < NI::actions(node).size(); ++i) stopEntry(node, i);
    compact(node);
}

void ActionManager::forget(Node& node) {
    NI::actions(node).clear();
    NI::activeActions(node) = 0;
    unregister(node);
}

void ActionManager::unregister(Node& node) {
    std::size_t& slot = NI::actionSlot(node);
    if (slot == NI::kNoSlot) return;
    // A hole keeps the others in place (and in order); the next pass closes it.
    nodes_[slot] = nullptr;
    holes_ = true;
    slot = NI::kNoSlot;
}

void ActionManager::compact(Node& node) {
    // During a pass or a stop step, entries stay in place; the pass sweeps them up at its end.
    if (stepping_ || busy_ > 0) return;
    dropDetached(node);
    if (NI::actions(node).empty()) unregister(node);
}

void ActionManager::startAttached() {
    stepping_ = true;
    // Nodes and entries appended while this runs (a starting part may run another action) are
    // reached too: the walks go to the lists' current ends.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node* node = nodes_[i];
        if (!node || !NI::isLive(*node)) continue;
        NodePtr keep = node->weak_from_this().lock();
        auto& list = NI::actions(*node);
        for (std::size_t j = 0; j < list.size(); ++j) {
            if (list[j].detached || list[j].started || list[j].pass != pass_) continue;
            Action* action = list[j].action.get();
            list[j].started = true;
            action->start(node);
            action->step(0);
            if (!list[j].detached && action->isDone()) stopEntry(*node, j);
            if (!NI::isLive(*node)) break;
        }
    }
    stepping_ = false;
    sweep();
}

void ActionManager::step(double dt) {
    stepping_ = true;
    const std::size_t nodeCount = nodes_.size();
    for (std::size_t i = 0; i < nodeCount; ++i) {
        Node* node = nodes_[i];
        if (!node || !NI::isLive(*node)) continue;
        // An action may release its own node (remove-self); keep it until its actions are done.
        NodePtr keep = node->weak_from_this().lock();
        auto& list = NI::actions(*node);
        for (std::size_t j = 0; j < list.size(); ++j) {
            if (list[j].detached || list[j].pass == pass_) continue;
            Action* action = list[j].action.get();
            if (!list[j].started) {
                list[j].started = true;
                action->start(node);
            }
            action->step(dt);
            // The step may have stopped this action, frozen the node or made it leave.
            if (!list[j].detached && action->isDone()) stopEntry(*node, j);
            if (!NI::isLive(*node)) break;
        }
    }
    stepping_ = false;
    sweep();
}

void ActionManager::sweep() {
    // Drop finished and stopped entries, and nodes left without actions.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node* node = nodes_[i];
        if (!node) continue;
        if (hasDetached(*node)) dropDetached(*node);
        if (NI::actions(*node).empty()) {
            nodes_[i] = nullptr;
            NI::actionSlot(*node) = NI::kNoSlot;
            holes_ = true;
        }
    }
    if (holes_) {
        nodes_.erase(std::remove(nodes_.begin(), nodes_.end(), nullptr), nodes_.end());
        for (std::size_t i = 0; i < nodes_.size(); ++i) NI::actionSlot(*nodes_[i]) = i;
        holes_ = false;
    }
}

}   // namespace eng
