// The corner points of a regular polygon or star inscribed in a rectangle, for the star
// selection shape. Stateless.
#pragma once

#include <vector>

#include "Types.h"

namespace zant {

// Vertices of a regular polygon (Corners points) or star (2 * Corners points, inner
// radius half the outer) inscribed in R, first vertex at 54 degrees.
std::vector<TPoint> MakeStarPoints(bool Star, int Corners, const TRect& R);

}  // namespace zant
