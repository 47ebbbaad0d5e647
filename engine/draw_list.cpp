/*
 * Turns a local rectangle into one quad command by sending its four corners through the world
 * transform.
 */
#include "engine/draw_list.h"

namespace eng {

void DrawList::addQuad(const Texture* texture, const Rect& localRect, const Affine& world, Color4B color,
                       Vec2 uv0, Vec2 uv1, BlendMode blend) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawCommand::Kind::Quad;
    c.texture = texture;
    c.color = color;
    c.blend = blend;
    // Corners bottom-left, bottom-right, top-right, top-left; v = 0 is the top of the image.
    c.corners[0] = {world.apply({localRect.minX(), localRect.minY()}), uv0.x, uv1.y};
    c.corners[1] = {world.apply({localRect.maxX(), localRect.minY()}), uv1.x, uv1.y};
    c.corners[2] = {world.apply({localRect.maxX(), localRect.maxY()}), uv1.x, uv0.y};
    c.corners[3] = {world.apply({localRect.minX(), localRect.maxY()}), uv0.x, uv0.y};
    // Scaling by -1 on both axes leaves b and c at zero yet flips the image, so the sign tests
    // keep it out of the plain-copy case.
    c.axisAligned = world.b == 0 && world.c == 0 && world.a > 0 && world.d > 0;
}

}  // namespace eng
