// Answering the grown-ups' gate as a parent would: finds the gate open on a layer and taps, in
// window units, the digits it asks for (or a wrong first digit).
#pragma once

#include "engine/headless/harness.h"
#include "kit/parent_gate.h"

namespace gametest {

// The gate open on `layer`, or null.
inline kit::ParentGate* openGateOn(const eng::Node& layer) {
    for (const eng::NodePtr& child : layer.getChildren())
        if (auto* gate = dynamic_cast<kit::ParentGate*>(child.get()); gate != nullptr && gate->isOpen()) return gate;
    return nullptr;
}

inline void tapGateKey(eng::headless::Harness& harness, const kit::ParentGate& gate, int digit) {
    harness.tap(gate.getParent()->convertToWorldSpace(gate.keyPlace(digit)));
    harness.frames(1);
}

// Taps the three digits asked for; false when no gate is open on `layer`.
inline bool answerGate(eng::headless::Harness& harness, const eng::Node& layer) {
    const kit::ParentGate* gate = openGateOn(layer);
    if (gate == nullptr) return false;
    for (int i = 0; i < 3; ++i) tapGateKey(harness, *gate, gate->question()[i]);
    return true;
}

// Taps a digit that is not the first one asked for.
inline bool answerGateWrongly(eng::headless::Harness& harness, const eng::Node& layer) {
    const kit::ParentGate* gate = openGateOn(layer);
    if (gate == nullptr) return false;
    tapGateKey(harness, *gate, gate->question()[0] % 9 + 1);
    return true;
}

}   // namespace gametest
