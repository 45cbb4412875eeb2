/*
 * Detects see-through pixels, blends every pixel onto an opaque background, and handles files
 * whose alpha channel is all zero by making them opaque without blending.
 */
#include "SeeThrough.h"

#include <algorithm>

namespace zant {

bool HasSeeThrough(const TBitmap32& bitmap) {
  const TColor32* p = bitmap.Bits();
  const size_t count = size_t(bitmap.Width()) * size_t(bitmap.Height());
  return std::any_of(p, p + count, [](TColor32 c) { return AlphaComponent(c) != 255; });
}

void FlattenOnto(TBitmap32& bitmap, TColor32 background) {
  TColor32* p = bitmap.Bits();
  const size_t count = size_t(bitmap.Width()) * size_t(bitmap.Height());
  background |= 0xFF000000u;
  for (size_t i = 0; i < count; ++i) p[i] = BlendColor32(p[i], background, AlphaComponent(p[i])) | 0xFF000000u;
}

void FlattenFileOnto(TBitmap32& bitmap, TColor32 background) {
  const TColor32* p = bitmap.Bits();
  const size_t count = size_t(bitmap.Width()) * size_t(bitmap.Height());
  // A picture whose alpha is all zero would blend into plain background, so it keeps its own
  // colours with alpha set to 255.
  if (std::none_of(p, p + count, [](TColor32 c) { return AlphaComponent(c) != 0; }))
    bitmap.ResetAlpha(255);
  else
    FlattenOnto(bitmap, background);
}

}  // namespace zant
