// The next and previous buttons of the Learn and Count scenes. The walk does not wrap, so a button
// at its end of the walk is dimmed (opacity 120) and the other one lit; a served step pulses the
// pressed button. The buttons only show the walk: the scene decides when a press is served and
// what a step does.
//
//   buttons.addTo(*this);
//   if (int direction = buttons.directionAt(point); direction != 0 && sequence.step(direction))
//       buttons.showStep(direction, direction > 0 ? sequence.atLast() : sequence.atFirst());
#pragma once

#include <cstdint>

#include "engine/node.h"
#include "engine/sprite.h"

namespace learn {

class StepButtons {
public:
    static constexpr std::uint8_t kDimmed = 120;
    static constexpr std::uint8_t kLit = 255;

    // Adds both buttons to the layer at their places, scaled; the walk starts at its first
    // position, so the previous button starts dimmed.
    void addTo(eng::Node& layer);

    // +1 when the point (the layer's space) is on the next button, −1 on the previous button, 0
    // elsewhere.
    int directionAt(eng::Vec2 point) const;

    // A step was taken in `direction`: the button behind is lit again, the press sounds, the
    // pressed button pulses, and it is dimmed when the step reached the end of the walk.
    void showStep(int direction, bool reachedEnd);

    eng::Sprite* next() const { return next_.get(); }
    eng::Sprite* previous() const { return previous_.get(); }

private:
    eng::SpritePtr next_, previous_;
};

}   // namespace learn
