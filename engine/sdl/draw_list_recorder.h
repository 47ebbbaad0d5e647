// Writes one frame's draw list as text, for replaying it outside the game (bench/floor_sdl.cpp
// draws it through plain SDL calls to measure what the frame costs without the engine).
//
// Format, one item a line, numbers in plain decimal:
//   drawlist 1 DESIGN_WIDTH DESIGN_HEIGHT
//   texture INDEX OPAQUE "FILE"        an image (absolute path; rendered texts are written as
//                                      PNG files beside the list, FILE.text-N.png, and pictures
//                                      decoded from memory as FILE.image-N)
//   quad TEXTURE BLEND AXIS R G B A X Y U V X Y U V X Y U V X Y U V
//                                      TEXTURE −1 for a solid quad; BLEND 0 normal, 1 additive,
//                                      2 multiply, 3 screen; AXIS 1 when unrotated; the corners
//                                      bottom-left, bottom-right, top-right, top-left in window units
//   triangles TEXTURE BLEND PMA R G B A N X Y U V ... M I ...
//                                      a mesh: N vertices, then M indices (each three one
//                                      triangle); PMA 1 for premultiplied alpha
//   iris CX CY RADIUS                  black outside the circle
// Textures are listed before the first quad that uses them.
#pragma once

#include <string>

#include "engine/draw_list.h"

namespace eng::sdl {

class SdlRender;

// False (and a log line) when the file cannot be written.
bool recordDrawList(const DrawList& list, Size design, SdlRender& render, const std::string& path);

}   // namespace eng::sdl
