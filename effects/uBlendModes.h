// Mixes one picture into another by a blend mode given as text; the soft glow blends
// its blurred copy back into the photo this way.
#pragma once

#include <QString>

#include "Bitmap32.h"

namespace zant {

// Combines every pixel of dst with the pixel of src at the same place by the mode
// "additive", "subtract", "multiply", "divide", "darkest", "lightest", "average" or
// "difference" (any case); the result is opaque. A name that is none of these changes no
// pixel. dst keeps master alpha 255 and the blending draw mode afterwards. Pictures of
// different sizes are refused: nothing changes and the result is false.
bool BlendByName(const TBitmap32& src, TBitmap32& dst, const QString& modeName);

}  // namespace zant
