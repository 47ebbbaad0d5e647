// What the GL ES renderer's textures share with it: whether the context their GL names live in is
// still the current one. A texture freed after a loss, or after the renderer, must not touch GL;
// one drawn after a loss is uploaded again.
#pragma once

#include <cstdint>

namespace eng::gles {

struct GlesState {
    bool ready = false;             // a context is current and the renderer's program is made
    std::uint64_t generation = 1;   // counts the contexts; a name is good in the one it was made in
};

}   // namespace eng::gles
