/*
 * Builds the target screen through the registry, then hands it to the director.
 */
#include "kit/leave.h"

#include "engine/engine.h"

namespace kit {

void leaveTo(shell::Screen screen, eng::Transition transition) {
    eng::director().replaceScene(shell::openScreen(screen), transition);
}

}  // namespace kit
