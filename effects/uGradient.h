// The two-colour gradient patterns offered for the canvas background. A pattern is a
// small bitmap (at most 362 x 362) that callers stretch over the area they fill; the
// style numbers 0..22 and the two colours are what settings files store.
#pragma once

#include "Bitmap32.h"

namespace zant {

// The patterns in the order of the new-canvas page's list; the numbers are what settings
// files and basket records store.
enum class TGradientStyle : int {
  Circle = 0,
  HalfCircleTop = 1,
  HalfCircleBottom = 2,
  HalfCircleLeft = 3,
  HalfCircleRight = 4,
  CornerTopLeft = 5,
  CornerTopRight = 6,
  CornerBottomLeft = 7,
  CornerBottomRight = 8,
  Horizontal = 9,
  Vertical = 10,
  ReflectedHorizontal = 11,
  ReflectedVertical = 12,
  DiagonalForward = 13,
  DiagonalBackward = 14,
  ReflectedDiagonalForward = 15,
  ReflectedDiagonalBackward = 16,
  ArrowLeft = 17,
  ArrowRight = 18,
  ArrowUp = 19,
  ArrowDown = 20,
  Diamond = 21,
  Butterfly = 22,
};
constexpr int kGradientStyleCount = 23;

// The style a stored number names; false for a number outside 0..22 (a settings file
// edited by hand), which paints nothing.
inline bool GradientStyleOf(int number, TGradientStyle& style) {
  if (number < 0 || number >= kGradientStyleCount) return false;
  style = TGradientStyle(number);
  return true;
}

class TGradient {
 public:
  // Gives bitmap the pattern size of style and paints the pattern with a ramp from
  // colorFrom (ramp entry 0) to colorTo (entry 255); system colours are resolved.
  // A style outside the list (a number cast without GradientStyleOf) leaves bitmap as it was.
  void PaintPattern(TBitmap32& bitmap, TGradientStyle style, TColor colorFrom, TColor colorTo) const;
};

}  // namespace zant
