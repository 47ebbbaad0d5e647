// The action manager: steps every action attached to a live node once per frame.
//
// Actions are stored in their node (so a released node takes its actions along); the manager
// keeps the list of nodes that have any, in the order they got their first one. An action is
// started at its first step, in the frame after the one it was attached in (whichever pass of
// that frame attached it: input, actions, timers or the scene swap), and is detached (its
// stop step run) in the step it finishes. Removals during the pass only mark entries; the lists
// are compacted when the pass ends, so no walk ever sees a moved or freed entry.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/action.h"

namespace eng {

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void attach(Node& node, const ActionPtr& action);
    void stop(Node& node, const Action* action);
    void stopByTag(Node& node, int tag);
    void stopAll(Node& node);
    // The node is being destroyed: drop it from the list without running anything.
    void forget(Node& node);

    // The director opens every frame with this, before anything of the frame runs.
    void beginFrame() { ++pass_; }
    void step(double dt);

private:
    void stopEntry(Node& node, std::size_t index);
    void compact(Node& node);
    void unregister(Node& node);

    std::vector<Node*> nodes_;   // null where a node was removed during a pass
    std::uint64_t pass_ = 0;   // the frame being run (Director::frame)
    bool stepping_ = false;
    bool holes_ = false;
    int busy_ = 0;   // depth of stop steps being run
};

}  // namespace eng
