// How the Count scene lays out its countable objects: for each number n (1 … 10), where the n
// objects float beside the number bubble, and how large they grow (a factor of the uniform design
// scale: fewer objects are drawn larger). Constant data, read by the scene's layout step only.
#pragma once

#include <span>

#include "engine/geometry.h"

namespace learn {

inline constexpr int kMaxCountObjects = 10;

// The design positions of objects 1 … n; empty (and a log line) when n is not 1 … 10.
std::span<const eng::Vec2> countObjectPositions(int n);
// The factor of designScaleMean the n objects grow to; 0 (and a log line) when n is not 1 … 10.
float countObjectGrowth(int n);

}   // namespace learn
