// Scenes and layers. Both fill the window (content size = the design window), are placed by their
// bottom-left corner (position (0, 0) = the window's bottom-left) and scale and rotate about their
// anchor point, which is the centre (0.5, 0.5) by default: a scene scaled to 0.91 vertically shrinks
// about its centre.
#pragma once

#include "engine/node.h"

namespace eng {

class Scene : public Node {
public:
    bool init() override;
    std::string_view kind() const override { return "scene"; }
    // The class of the scene's main layer: the first child (in arrival order) that has a class
    // name. Used to name the scene in the event log.
    std::string mainLayerClass() const;
};
using ScenePtr = std::shared_ptr<Scene>;

class Layer : public Node {
public:
    bool init() override;
    std::string_view kind() const override { return "layer"; }
};
using LayerPtr = std::shared_ptr<Layer>;

}   // namespace eng
