#include "kit/leave.h"

#include "engine/engine.h"

namespace kit {

void leaveTo(shell::Screen screen, eng::Transition transition) {
    eng::director().replaceScene(shell::openScreen(screen), transition);
}

bool takeExit(eng::Node& anyNodeOfTheScene) {
    // Only the running scene takes input, so one scene at a time holds a taken exit; it expires
    // with the scene.
    static std::weak_ptr<eng::Node> leaving;
    eng::Node* root = &anyNodeOfTheScene;
    while (root->getParent() != nullptr) root = root->getParent();
    if (leaving.lock().get() == root) return false;
    leaving = root->weak_from_this();
    return true;
}

}   // namespace kit
