/*
 * Divides each window axis by the matching side of a 768 by 1024 frame turned the way the window
 * is. The forms without a size read the engine's window on each call.
 */
#include "shell/metrics.h"

#include "engine/engine.h"

float designScaleX(eng::Size win) { return win.width / (win.width < win.height ? 768.0f : 1024.0f); }
// Both comparisons are strict, so a square window gets 1024 on both axes.
float designScaleY(eng::Size win) { return win.height / (win.width > win.height ? 768.0f : 1024.0f); }
float designScaleMean(eng::Size win) { return (designScaleX(win) + designScaleY(win)) / 2; }

float designScaleX() { return designScaleX(eng::director().getWinSize()); }
float designScaleY() { return designScaleY(eng::director().getWinSize()); }
float designScaleMean() { return designScaleMean(eng::director().getWinSize()); }

namespace shell {

eng::Vec2 designPoint(float x, float y) {
    const eng::Size win = eng::director().getWinSize();
    return {x * designScaleX(win), y * designScaleY(win)};
}

void setDesignScale(eng::Node& node, float factor) {
    const eng::Size win = eng::director().getWinSize();
    node.setScale(designScaleX(win) * factor, designScaleY(win) * factor);
}

}   // namespace shell
