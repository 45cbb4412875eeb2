// The two-colour gradient patterns offered for the canvas background. A pattern is a
// small bitmap (at most 362 x 362) that callers stretch over the area they fill; the
// style numbers 0..22 and the two colours are what settings files store.
#pragma once

#include "Bitmap32.h"

namespace zant {

constexpr int kGradientStyleCount = 23;

class TGradient {
 public:
  // Gives bitmap the pattern size of style and paints the pattern with a ramp from
  // colorFrom (ramp entry 0) to colorTo (entry 255); system colours are resolved.
  // A style outside 0..22 leaves bitmap as it was.
  void PaintPattern(TBitmap32& bitmap, int style, TColor colorFrom, TColor colorTo) const;
};

}  // namespace zant
