// The catalogue of actions, as factory functions. All return a fresh, unstarted action.
//
//   auto a = act::sequence({act::delay(2.0), act::scaleTo(0.5, 1.2f), act::call([] { ... })});
//   sprite->runAction(act::repeatForever(a));
//
// Notes: moveTo/scaleTo/rotateTo/fadeIn read their start value when they start; rotateTo turns
// the short way round; jumpBy adds height·4·f·(1−f) per jump on top of the linear move (f the
// fraction within the current jump, 0 at the end); the eases are the standard back curves with
// s = 1.70158 (back-in-out with s·1.525). Sequence, spawn, repeat, repeatForever and speed carry
// leftover time. A spawn lasts as long as its longest part.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"

namespace eng::act {

using IntervalPtr = std::shared_ptr<IntervalAction>;

IntervalPtr moveTo(double d, Vec2 to);
IntervalPtr moveBy(double d, Vec2 by);
IntervalPtr scaleTo(double d, float s);
IntervalPtr scaleTo(double d, float sx, float sy);
IntervalPtr scaleBy(double d, float s);
IntervalPtr rotateTo(double d, float degrees);
IntervalPtr rotateBy(double d, float degrees);
IntervalPtr jumpBy(double d, Vec2 by, float height, int jumps);
IntervalPtr jumpTo(double d, Vec2 to, float height, int jumps);
IntervalPtr fadeIn(double d);
IntervalPtr fadeOut(double d);
IntervalPtr fadeTo(double d, std::uint8_t opacity);
IntervalPtr tintTo(double d, Color3B color);
IntervalPtr delay(double d);

IntervalPtr sequence(std::vector<ActionPtr> parts);   // empty: an instant no-op
IntervalPtr spawn(std::vector<ActionPtr> parts);
IntervalPtr repeat(ActionPtr inner, unsigned times);
ActionPtr repeatForever(ActionPtr inner);   // never done; count stays 1
ActionPtr speed(ActionPtr inner, float factor);

IntervalPtr easeBackIn(IntervalPtr inner);
IntervalPtr easeBackOut(IntervalPtr inner);
IntervalPtr easeBackInOut(IntervalPtr inner);

ActionPtr call(std::function<void()> fn);
ActionPtr callN(std::function<void(Node*)> fn);
ActionPtr callND(std::function<void(Node*, void*)> fn, void* data);
ActionPtr show();
ActionPtr hide();
ActionPtr place(Vec2 at);
ActionPtr removeSelf();

// The curves themselves, t in 0..1 (exposed for tests and custom actions).
float backIn(float t);
float backOut(float t);
float backInOut(float t);

}   // namespace eng::act
