#include "kit/board_label.h"

#include <algorithm>

namespace kit {

void fitOnBoard(eng::Node& label, const eng::Node& board, eng::Vec2 restScale) {
    label.setScale(restScale.x, restScale.y);
    const eng::Rect box = label.getBoundingBox();
    const eng::Rect room = board.getBoundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) return;
    const float rim = room.size.height * kBoardRim;
    const eng::Vec2 centre{box.minX() + box.size.width / 2, box.minY() + box.size.height / 2};
    // Half the width and height the label may take about its centre.
    const float halfWidth = std::min(centre.x - (room.minX() + rim), (room.maxX() - rim) - centre.x);
    const float halfHeight = std::min(centre.y - room.minY(), room.maxY() - centre.y);
    const float factor = std::min({1.0f, halfWidth / (box.size.width / 2), halfHeight / (box.size.height / 2)});
    if (factor >= 1.0f) return;
    label.setScale(restScale.x * std::max(factor, 0.0f), restScale.y * std::max(factor, 0.0f));
    // Scaling turns about the anchor point; put the box's centre back where it was.
    const eng::Rect scaled = label.getBoundingBox();
    const eng::Vec2 moved{scaled.minX() + scaled.size.width / 2, scaled.minY() + scaled.size.height / 2};
    const eng::Vec2 at = label.getPosition();
    label.setPosition(at.x + centre.x - moved.x, at.y + centre.y - moved.y);
}

}   // namespace kit
