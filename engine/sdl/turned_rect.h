// Whether a quad on the output is an upright image turned about its centre, and the rotated copy
// (SDL_RenderCopyExF) that draws it. On the software renderer a rotated copy costs about a third
// of the triangles that would draw the same pixels, so every quad that is a true rectangle on the
// output takes it; what is sheared or deformed stays with the triangles.
#pragma once

#include <SDL.h>

#include <optional>

namespace eng::sdl {

inline constexpr float kTurnedRectTolerance = 0.75f;

struct TurnedRect {
    SDL_FRect dst;                          // the unturned rectangle, centred where the quad is
    double degrees = 0;                     // clockwise on the output, as SDL turns it
    SDL_RendererFlip flip = SDL_FLIP_NONE;  // a mirrored image is flipped, then turned
};

// `corners` are the image's bottom-left, bottom-right, top-right and top-left on the output
// (pixels, y down). Empty unless some turned rectangle has every corner within `tolerance` pixels
// of the quad's: a part turned inside a slightly uneven scale (the design scale is 0.97 across and
// 1 up) is drawn as the rectangle nearest to it, an error below what nearest-pixel sampling makes
// anyway, while a visibly sheared or bent quad stays with the triangles.
std::optional<TurnedRect> turnedRectOf(const SDL_FPoint (&corners)[4], float tolerance = kTurnedRectTolerance);

}  // namespace eng::sdl
