// The pictures one launcher sends, reused from launch to launch, and the test of whether a tap
// pops one.
//
// A launch shows one Item picture (with its "Bubbles.png" bubble as a child) and flies it along
// the launcher's track. A right-track flight lasts about 15.8 s, longer than the 15 s between two
// launches of the same launcher, so the previous picture may still be finishing its flight when
// the next one leaves: each launcher keeps two pictures and sends them in turn. Only the picture
// sent last can be popped; the other one flies on untouchable, as a replaced bubble should. The
// layer so holds a fixed number of pictures however long the scene runs.
#pragma once

#include <array>

#include "engine/geometry.h"
#include "engine/sprite.h"
#include "pop/bubble_tracks.h"

namespace pop {

// A picture whose fade-in has not reached this opacity cannot be popped yet.
inline constexpr int kPoppableOpacity = 241;

class LauncherPictures {
public:
    // Sends the Item picture of (category, slot) from the track's start, as a child of `layer`
    // at the track's z-order, drawn above the bubbles of the track sent before it. Returns it.
    eng::Sprite& send(eng::Node& layer, int category, int slot, const Track& track);

    eng::Sprite* current() const;                      // the picture sent last; null before the first launch
    int currentSlot() const { return currentSlot_; }   // 0 before the first launch
    // How many pictures this launcher has made (two at most).
    int pictureCount() const;

private:
    struct Picture {
        eng::SpritePtr item;
        eng::SpritePtr bubble;
        int slot = 0;   // the Item the picture shows
    };
    Picture& makePicture(int category, int slot);

    std::array<Picture, 2> pictures_;
    int current_ = -1;
    int currentSlot_ = 0;
};

// Whether a tap at `point` (in the picture's parent's space) pops the picture: it runs exactly one
// action (its flight: not a pop that is still under way, not a flight that has ended), it has
// faded in, and the point lies inside the picture or inside its bubble. The bubble's box is taken
// through the picture's own transform, so it is compared in the same space as the point wherever
// the bubble flies; a popped picture (scale 0) covers nothing.
bool isPoppable(const eng::Sprite& picture, eng::Vec2 point);

// Pops the picture: it shrinks to nothing at once while its flight goes on unseen.
void popPicture(eng::Sprite& picture);

}   // namespace pop
