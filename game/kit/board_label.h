// A label written on a board (a panel picture): the face that stands in for a display font may be
// wider than the board was drawn for, so the label is scaled down, never up, until its box lies
// inside the board's, clear of the board's rim, about the label's own centre (its position does
// not move). Both nodes are measured in their parent's space, so they must share a parent.
//
//   panelLabel_->setString("YOU DID IT!");
//   kit::fitOnBoard(*panelLabel_, *panelBoard_, designScale);
#pragma once

#include "engine/node.h"

namespace kit {

// The rim left free on every side, as a share of the board's height.
inline constexpr float kBoardRim = 0.15f;

// Sets the label's scale to `restScale` and then shrinks it, both axes alike, as far as needed.
void fitOnBoard(eng::Node& label, const eng::Node& board, eng::Vec2 restScale);

}   // namespace kit
