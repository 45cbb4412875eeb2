// Pictures with see-through parts (PNG logos, cut-outs) on pages that are one flat
// picture: the photo attach page and the story page lay them on their own colour
// rather than on black.
#pragma once

#include "Bitmap32.h"

namespace zant {

// True when some pixel of the bitmap lets what lies beneath show (alpha below 255).
bool HasSeeThrough(const TBitmap32& bitmap);
// Lays a picture's see-through parts on an opaque background, as a page would show
// them: each pixel becomes BlendColor32(pixel, background, its alpha), fully opaque.
void FlattenOnto(TBitmap32& bitmap, TColor32 background);
// FlattenOnto for pictures read from the user's files: one that would let everything
// through (no pixel with any alpha) carries an alpha channel that means nothing, as
// 32-bit BMPs are often written, and is made opaque in its own colours instead.
void FlattenFileOnto(TBitmap32& bitmap, TColor32 background);

}  // namespace zant
