// Screen metrics: the rule by which every scene places and scales its sprites.
//
// The game draws into a fixed design window of 746 × 1024 units (exact fit, each axis stretched
// on its own), but scene layouts are written in design units of a 768- or 1024-wide frame. These
// factors map one onto the other: a design position (x, y) goes to (x · designScaleX, y ·
// designScaleY); "design scale" on a sprite is scale (designScaleX, designScaleY), and the
// uniform design scale of buttons and particles is designScaleMean. With the fixed window they
// are 0.97135, 1.0 and 0.98568.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"

// The factors for a given window size.
float designScaleX(eng::Size win);
float designScaleY(eng::Size win);
float designScaleMean(eng::Size win);

// The factors for the running engine's window (the window size never changes after launch).
float designScaleX();
float designScaleY();
float designScaleMean();

namespace shell {

inline constexpr float kDesignWidth = 746;
inline constexpr float kDesignHeight = 1024;

// A design position in window units: (x · designScaleX, y · designScaleY).
eng::Vec2 designPoint(float x, float y);
// Gives a node the design scale, scale X = designScaleX · factor and Y = designScaleY · factor.
void setDesignScale(eng::Node& node, float factor = 1);

}   // namespace shell
