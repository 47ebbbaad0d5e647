// The action manager: steps every action attached to a live node once per frame.
//
// Actions are stored in their node (so a released node takes its actions along); the manager
// keeps the list of nodes that have any, in the order they got their first one. An action is
// started at the end of the frame it was attached in, with a step of 0 s, stepped by dt from the
// next frame on (director.h states the timing rule), and detached (its stop step run) in the
// step it finishes. Removals during the pass only mark entries; the lists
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
    // Steps every action attached before this frame by the frame's dt (one whose node was not in
    // the running scene when it was attached is started here).
    void step(double dt);
    // The director ends the frame's update with this: every action attached in this frame (by
    // input, an action, a timer or the scene swap) starts now and takes a step of 0 s, so that
    // it is seen in this frame's picture and an instant part at its start (a sound, a scale to
    // 0, a call) happens in this frame. From the next frame on it steps with each frame's dt.
    void startAttached();

private:
    void stopEntry(Node& node, std::size_t index);
    void compact(Node& node);
    void unregister(Node& node);
    void sweep();

    std::vector<Node*> nodes_;   // null where a node was removed during a pass
    std::uint64_t pass_ = 0;     // the frame being run (Director::frame)
    bool stepping_ = false;
    bool holes_ = false;
    int busy_ = 0;   // depth of stop steps being run
};

}   // namespace eng
