// Shared steps of the layout tests: the fixed window's design factors, the check that a node
// stands where a layout table puts it, at its scale and depth, and the layers a screen carries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/node.h"

namespace screentest {

inline constexpr float kDsx = 746.0f / 768;   // designScaleX of the fixed window; designScaleY is 1
inline constexpr float kMean = (kDsx + 1) / 2;

struct Placement {
    const char* file;
    eng::Vec2 position;   // the parent's units
    eng::Vec2 scale;
    int z;
    int nth = 0;   // which of the children showing `file`, in arrival order
};

inline void expectPlaced(const eng::Node* node, const Placement& p) {
    SCOPED_TRACE(testing::Message() << p.file << " #" << p.nth);
    ASSERT_NE(node, nullptr) << "nothing shows " << p.file;
    EXPECT_NEAR(node->getPosition().x, p.position.x, 1e-3);
    EXPECT_NEAR(node->getPosition().y, p.position.y, 1e-3);
    EXPECT_NEAR(node->getScaleX(), p.scale.x, 1e-5);
    EXPECT_NEAR(node->getScaleY(), p.scale.y, 1e-5);
    EXPECT_EQ(node->getLocalZOrder(), p.z);
}

// The game's own layers among the children (those with a class name), with their depths, in
// drawing order.
inline std::vector<std::pair<std::string, int>> layersOf(const eng::Node& screen) {
    std::vector<std::pair<std::string, int>> layers;
    for (const eng::NodePtr& child : screen.getChildren())
        if (!child->className().empty()) layers.emplace_back(child->className(), child->getLocalZOrder());
    return layers;
}

}   // namespace screentest
