// Shared steps of the Play and score-screen tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/harness.h"

namespace playtest {

// The running scene's main layer as T (null when it is another class).
template <class T>
T* runningScreen() {
    eng::Scene* scene = eng::director().getRunningScene();
    if (scene == nullptr) return nullptr;
    for (const eng::NodePtr& child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    return nullptr;
}

// The log lines containing `needle`, in log order.
inline std::vector<std::string> linesWith(const eng::headless::Harness& harness, std::string_view needle) {
    std::vector<std::string> out;
    for (const std::string& line : harness.lines())
        if (line.find(needle) != std::string::npos) out.push_back(line);
    return out;
}

}  // namespace playtest
