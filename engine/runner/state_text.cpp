#include "engine/runner/state_text.h"

#include <string>

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/trace.h"

namespace eng {
namespace {
using trace::fixed3;

// Built by appending: GCC 12's optimiser warns (-Wrestrict, falsely) on "literal" + temporary.
std::string pair(float x, float y) {
    std::string text = "(";
    text += fixed3(x);
    text += ',';
    text += fixed3(y);
    text += ')';
    return text;
}

void dumpNode(const Node& node, int depth, std::string& out) {
    const Size size = node.getContentSize();
    const Vec2 anchor = node.getAnchorPoint();
    const Affine world = node.nodeToWorldTransform();
    const Vec2 anchorInWindow = world.apply({anchor.x * size.width, anchor.y * size.height});
    const Rect box = world.applyToRect(Rect{{0, 0}, size});

    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out.append(node.kind());
    out += " z=" + std::to_string(node.getLocalZOrder());
    out += " tag=" + std::to_string(node.getTag());
    out += " pos=" + pair(node.getPosition().x, node.getPosition().y);
    out += " anchor=" + pair(anchor.x, anchor.y);
    out += " scale=" + pair(node.getScaleX(), node.getScaleY());
    out += " rot=" + fixed3(node.getRotation());
    out += " opacity=" + std::to_string(node.getOpacity());
    out += node.isVisible() ? " visible=1" : " visible=0";
    out += " actions=" + std::to_string(node.getNumberOfRunningActions());
    out += " world=" + pair(anchorInWindow.x, anchorInWindow.y);
    out += " box=(" + fixed3(box.minX()) + "," + fixed3(box.minY()) + "," + fixed3(box.maxX()) + "," +
           fixed3(box.maxY()) + ")";
    out += node.dumpExtra();
    if (const std::string_view cls = node.className(); !cls.empty()) out.append(" class=").append(cls);
    out += '\n';
    for (const Node* child : node.sortedChildren()) dumpNode(*child, depth + 1, out);
}
}   // namespace

std::string dumpTree(const Node& root) {
    std::string out;
    dumpNode(root, 0, out);
    return out;
}

std::string dumpScene(Engine& engine) {
    std::string out = "dump begin\n";
    if (const Scene* scene = engine.director().getRunningScene()) out += dumpTree(*scene);
    out += "dump end\n";
    return out;
}

std::string storeListing(const SettingsStore& store) {
    std::string out;
    for (const auto& entry : store.entries()) {
        out += "store " + trace::quoted(entry.key) + " " + SettingsStore::typeName(entry.type) + " " +
               SettingsStore::formatValue(entry.value) + "\n";
    }
    return out;
}

}   // namespace eng
