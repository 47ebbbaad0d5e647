// The layers above the mode backdrop that the Learn and Count scenes hand to it: the character
// layer, kept in the scene's process-wide reference. The setting panel joins them once its layer
// is part of the game.
#pragma once

#include <memory>

#include "characters/animation_common_class.h"
#include "kit/mode_backdrop.h"

namespace learn {

inline kit::BackdropLayers sceneLayers(std::weak_ptr<Animation_Common_Class>& charactersReference) {
    return {.makePanel = {}, .makeCharacters = [&charactersReference]() -> eng::LayerPtr {
                auto characters = Animation_Common_Class::create();
                charactersReference = characters;
                return characters;
            }};
}

}  // namespace learn
