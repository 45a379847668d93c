#pragma once
// The link geometry the graph control shares between the screen, its pictures and the graph
// window's legend.
#include <cstdint>

namespace codrovan {

// How far along the target's left edge a link ends: 0 for a horizontal or vertical line, towards
// -1 or 1 as the line gets steep (the sign of the slope times its angle's share of a right angle,
// squared). Whole-number coordinates.
float SlopeFactor(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The angle, radians, from an arrow's tip back along its line of run (dx, dy), y downwards.
float ArrowAngle(int32_t dx, int32_t dy);

}  // namespace codrovan
