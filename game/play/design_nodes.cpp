/*
 * Builds sprites and labels from design coordinates, converting the position to the screen and
 * applying the design scale, so callers pass unscaled values. Neither helper adds its node to a
 * parent; that is left to the caller.
 */
#include "play/design_nodes.h"

#include "shell/metrics.h"

namespace play {

eng::SpritePtr designSprite(const std::string& file, eng::Vec2 designPos) {
    auto sprite = eng::Sprite::create(file);
    sprite->setPosition(shell::designPoint(designPos.x, designPos.y));
    shell::setDesignScale(*sprite);
    return sprite;
}

eng::LabelPtr designLabel(const std::string& text, const char* font, float size, eng::Color3B color,
                          eng::Vec2 designPos) {
    eng::TextStyle style;
    style.font = font;
    style.size = size;
    style.color = color;
    auto label = eng::create<eng::Label>(text, style);
    label->setPosition(shell::designPoint(designPos.x, designPos.y));
    shell::setDesignScale(*label);
    return label;
}

}   // namespace play
