// The input dispatcher: hands one touch or key event to the listeners of a scene's live nodes.
//
// Listeners are gathered in drawing order and served topmost first (for one node, in the order
// they were added). The touches one frame delivers share one gathering, so a host that delivers
// thousands in a frame costs a walk of the tree, not one a touch: what an earlier touch of the
// frame added is served from the next frame on, what it removed or disabled is skipped at once. A touch goes to each listener's onBegan until one that
// swallows claims it; moves and the end go only to the listeners that claimed it, and only while
// their node is still live and the listener is still bound. The switch and the transition rules
// are the director's; the dispatcher only delivers.
#pragma once

#include <memory>
#include <vector>

#include "engine/events.h"
#include "engine/node.h"

namespace eng {

class EventDispatcher {
public:
    void touch(Node& scene, TouchPhase phase, Vec2 location);
    void key(Node& scene, KeyCode code, bool released);
    // Forgets the claimed touch (the scene that claimed it is leaving).
    void reset() {
        claimers_.clear();
        endOfFrame();
    }
    // The frame's input is delivered: the next touch gathers the listeners afresh.
    void endOfFrame() {
        gathered_.clear();
        gatheredFrom_ = nullptr;
    }

private:
    struct Bound {
        std::weak_ptr<Node> node;
        std::shared_ptr<TouchListener> listener;
    };

    Touch touch_;
    std::vector<Bound> claimers_;
    std::vector<Bound> scratch_;    // keeps its capacity between events
    std::vector<Bound> gathered_;   // this frame's touch listeners, gathered at its first touch
    const Node* gatheredFrom_ = nullptr;
    struct BoundKey {
        std::weak_ptr<Node> node;
        std::shared_ptr<KeyListener> listener;
    };
    std::vector<BoundKey> keyScratch_;
};

}   // namespace eng
