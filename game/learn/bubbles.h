// The bubbles of the Learn and Count scenes and the motions they share: a soap bubble holding a
// picture, the think cloud popping up above it and being put away, the bubbles' slow
// back-and-forth (the wobble, and the Learn scene's wander), and the pop of a bubble (its picture
// copy spins while the bubble is gone, then the bubble grows back).
//
// Positions are design units unless said otherwise; each motion stops nothing but what it says, so
// a scene stops a sprite's actions first where it wants one action running.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace learn {

inline constexpr const char* kBubblePicture = "Bubbles.png";
inline constexpr const char* kPopSound = "bubble pop.mp3";

// --- pieces -----------------------------------------------------------------------------------------

// A soap bubble at `at` (window units), at scale 0 until it grows in, added to `layer`.
eng::SpritePtr addBubble(eng::Node& layer, eng::Vec2 at);
// A picture of `file` inside the bubble, at the middle of the bubble's picture.
eng::SpritePtr addPictureInside(eng::Sprite& bubble, const std::string& file);
// The copy of a bubble's picture that spins in its place while it is popped: at `at`, scaled,
// hidden, added to `layer`.
eng::SpritePtr addSpinningCopy(eng::Node& layer, const std::string& file, eng::Vec2 at);

// --- think cloud ------------------------------------------------------------------------------------

// Shows the cloud at its place above the bubble; one second from now it snaps to its full size.
// Until then it runs an action, which is also what keeps a tap on it from being served.
void popUpThinkCloud(eng::Node& cloud);
// Plays "think pop up.mp3" for 0.5 s, one second from now (as the cloud pops up), on `layer`.
void playThinkPopUpSound(eng::Node& layer);
// Parks the cloud out of sight at scale 0 while the next Item is on its way.
void putAwayThinkCloud(eng::Node& cloud);

// --- bubble motion ----------------------------------------------------------------------------------

// The full size of the Item bubble (and the Count scene's number bubble), in scale units.
eng::Vec2 itemBubbleScale();

// Draws the wobble direction of a display: 1 … 4 (the low two bits of the random source, plus 1).
int drawMoveDirection();
// The wobble's offset for a direction 1 … 4, in design units: (+45, +35), (−45, +35), (−45, 0),
// (0, +35). Out of range: no offset.
eng::Vec2 wobbleOffset(int moveDirection);

// From where the node is now, for ever: a 0.1 s pause, `seconds` to `target` (window units),
// `seconds` back. The wobble and the wander are this with different targets and pace.
void shuttle(eng::Node& node, eng::Vec2 target, double seconds);
// The wobble: shuttle by the design offset, one second each way.
void wobble(eng::Node& node, eng::Vec2 designOffset);

// --- pops -------------------------------------------------------------------------------------------

inline constexpr double kGrowBackDelay = 0.45;   // from the pop to the bubble growing back

// Grows the node to `scale` in `seconds`: a bubble's entry, its grow-back, the Count objects. The
// grow is tagged, so that a pop can stop it.
void grow(eng::Node& node, double seconds, eng::Vec2 scale);
// A bubble or object popped: gone at once, and a grow still under way does not bring it back.
// Other motions (the wobble) go on.
void pop(eng::Node& node);

// Shows the picture copy of a popped bubble and spins it once round in 0.4 s.
void spinCopy(eng::Node& copy);
// Grows the popped bubble back to `scale` in 0.9 s and puts the spun copy away.
void growBack(eng::Node& bubble, eng::Vec2 scale, eng::Node& copy);

// The Learn and Count layers' timer keys, so the steps that cancel them name the same timers.
inline constexpr const char* kEntryTimer = "bubbleEntryEffect";   // the bubbles come in
inline constexpr const char* kMoveTimer = "bubbleMoveEffect";     // the bubbles move to their places
inline constexpr const char* kItemTapTimer = "bubbleObjTap";      // a popped picture bubble grows back
inline constexpr const char* kWordTapTimer = "bubbleAlphaTap";    // a popped word (or number) bubble grows back
inline constexpr const char* kNameTimer = "sndName";              // the Item's name is spoken
inline constexpr const char* kSwapTimer = "changeBubbleEff";      // the bubbles swap
inline constexpr const char* kNextItemTimer = "displayNextObj";   // the next Item comes in

// --- steps ------------------------------------------------------------------------------------------

// A step leaves nothing of the Item (or number) it leaves behind under way: the layer's timers of
// that Item, the pop-up sound still to come, and every motion of its sprites (a grow would bring
// a bubble or an object back; a pending move would say the next name over the old picture).
void cancelUnderWay(eng::Node& layer, std::initializer_list<const char*> timers,
                    std::initializer_list<eng::Node*> sprites);

}   // namespace learn
