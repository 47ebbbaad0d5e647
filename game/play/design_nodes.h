// The way the Play and score screens lay out their pictures and texts: a node at a design
// position (x · designScaleX, y · designScaleY) with the design scale.
#pragma once

#include <string>

#include "engine/label.h"
#include "engine/sprite.h"

namespace play {

eng::SpritePtr designSprite(const std::string& file, eng::Vec2 designPos);
eng::LabelPtr designLabel(const std::string& text, const char* font, float size, eng::Color3B color,
                          eng::Vec2 designPos);

}   // namespace play
