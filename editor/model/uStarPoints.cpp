/*
 * Computes the corner points of a regular polygon or a star from a rectangle's height and
 * horizontal centre. Each call builds a fresh list and keeps nothing.
 */
#include "editor/model/uStarPoints.h"

#include <cmath>
#include <numbers>

#include "Arith.h"

namespace zant {

std::vector<TPoint> MakeStarPoints(bool Star, int Corners, const TRect& R) {
  std::vector<TPoint> points;
  if (Corners <= 0) return points;
  const int count = Star ? 2 * Corners : Corners;
  const int32_t r = (R.Bottom - R.Top) / 2;
  const int32_t cx = R.Left + (R.Right - R.Left) / 2;
  points.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    // Screen y grows downward, so the sine is subtracted. For a pentagon the angles are 54, 126,
    // 198, 270 and 342 degrees, and 270 puts one corner at the middle of the bottom edge.
    const double angle = (360.0 / count * i + 54.0) * std::numbers::pi / 180.0;
    const double radius = (Star && i % 2 == 0) ? double(Round(r / 2.0)) : double(r);
    points.push_back(TPoint{cx + int32_t(Round(std::cos(angle) * radius)),
                            R.Top + r - int32_t(Round(std::sin(angle) * radius))});
  }
  return points;
}

}  // namespace zant
