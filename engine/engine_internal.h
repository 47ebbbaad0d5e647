// The engine's private state: the action manager, the scheduler and the input dispatcher. The
// one that exists is reachable through Engine::Internal::live() even while the Engine itself is
// being torn down, so nodes released late can still unregister themselves.
#pragma once

#include "engine/action_manager.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/scheduler.h"

namespace eng {

struct Engine::Internal {
    Internal();
    ~Internal();
    Internal(const Internal&) = delete;
    Internal& operator=(const Internal&) = delete;

    // Null when no engine exists.
    static Internal* live();

    ActionManager actions;
    Scheduler scheduler;
    EventDispatcher input;
};

}   // namespace eng
