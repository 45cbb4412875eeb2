// Whole-picture comparison for tests: same size and the same bytes in every pixel.
#pragma once

#include <cstring>

#include "Bitmap32.h"

namespace zant::test {

inline bool SamePixels(const TBitmap32& a, const TBitmap32& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::memcmp(a.Bits(), b.Bits(), a.PixelCount() * sizeof(TColor32)) == 0;
}

}  // namespace zant::test
