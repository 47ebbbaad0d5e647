#include "engine/scene.h"


#include "engine/engine.h"

namespace eng {

namespace {
// Scenes and layers fill the design window, are placed by their corner and pivot about the centre.
void fillWindow(Node& n) {
    Engine* e = Engine::current();
    n.setContentSize(e ? e->director().getWinSize() : Size{});
    n.setIgnoreAnchorForPosition(true);
    n.setAnchorPoint({0.5f, 0.5f});
}
}   // namespace

bool Scene::init() {
    fillWindow(*this);
    return true;
}

std::string Scene::mainLayerClass() const {
    const Node* first = nullptr;
    for (const auto& c : getChildren())
        if (!c->className().empty() && (!first || c->arrivalOrder() < first->arrivalOrder())) first = c.get();
    return first ? std::string(first->className()) : std::string();
}

bool Layer::init() {
    fillWindow(*this);
    return true;
}

}   // namespace eng
