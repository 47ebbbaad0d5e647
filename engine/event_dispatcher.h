// The input dispatcher: hands one touch or key event to the listeners of a scene's live nodes.
//
// Listeners are gathered in drawing order at each event and served topmost first (for one
// node, in the order they were added). A touch goes to each listener's onBegan until one that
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
    void reset() { claimers_.clear(); }

private:
    struct Bound {
        std::weak_ptr<Node> node;
        std::shared_ptr<TouchListener> listener;
    };

    Touch touch_;
    std::vector<Bound> claimers_;
    std::vector<Bound> scratch_;   // keeps its capacity between events
    struct BoundKey {
        std::weak_ptr<Node> node;
        std::shared_ptr<KeyListener> listener;
    };
    std::vector<BoundKey> keyScratch_;
};

}  // namespace eng
