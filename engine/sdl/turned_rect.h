// Whether a quad on the output is an upright image turned about its centre, and the rotated copy
// (SDL_RenderCopyExF) that draws it. On the software renderer a rotated copy costs about a third
// of the triangles that would draw the same pixels, so every quad that is a true rectangle on the
// output takes it; what is sheared or deformed stays with the triangles.
#pragma once

#include <SDL.h>

#include <optional>

namespace eng::sdl {

struct TurnedRect {
    SDL_FRect dst;                          // the unturned rectangle, centred where the quad is
    double degrees = 0;                     // clockwise on the output, as SDL turns it
    SDL_RendererFlip flip = SDL_FLIP_NONE;  // a mirrored image is flipped, then turned
};

// `corners` are the image's bottom-left, bottom-right, top-right and top-left on the output
// (pixels, y down). Empty when they do not form a rectangle (within a thousandth of its size).
std::optional<TurnedRect> turnedRectOf(const SDL_FPoint (&corners)[4]);

}  // namespace eng::sdl
