// The application delegate: the object the platform calls at the points of an app's life.
#pragma once

#include "engine/director.h"

namespace eng {

class Application {
public:
    virtual ~Application() = default;
    virtual ContextAttributes contextAttributes() const { return {}; }
    virtual bool launchFinished() = 0;
    virtual void enteredBackground() = 0;
    virtual void willEnterForeground() = 0;
};

}   // namespace eng
