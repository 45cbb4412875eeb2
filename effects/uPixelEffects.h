// The parametrised pixel effects of the filter dialog's mosaic and filters pages, also
// the blur stage of the soft glow. Every routine works in place and leaves an empty
// bitmap alone; where an effect runs, every alpha becomes 255.
#pragma once

#include <cstdint>

#include "Arith.h"
#include "Bitmap32.h"
#include "uWarpEffects.h"  // Twist and FishEye, which the filters page offers too

namespace zant {

// Blocks of size x size pixels from the top-left corner take the colour of their
// top-left pixel. Size 0 or 1 only makes the picture opaque.
void Mosaic(TBitmap32& bitmap, int size);
// Adds one random offset per pixel (Random(range) - range div 2, negative draws add
// nothing) to red, green and blue; draws from the program's random generator.
void AddNoise(TBitmap32& bitmap, uint32_t range);
// passes + 1 rounds of SplitBlur(bitmap, 1).
void Blur(TBitmap32& bitmap, int passes);
// Every pixel becomes the mean of four samples at +-distance in both directions, read
// from the picture as it is being rewritten (rows top first). A sample that would fall
// before the first row or column is the pixel's own; one past the last is taken from
// the row or column mirrored at the far edge (size - i), kept inside the picture.
// Distance 0 does nothing.
void SplitBlur(TBitmap32& bitmap, int distance);
// Each channel to the nearest multiple of step (halves to even), at most 255. Step 0
// does nothing.
void Posterize(TBitmap32& bitmap, int step);
// Inverts the colour of pixels whose channel mean (div 3) is above threshold.
void Solarize(TBitmap32& bitmap, int threshold);

// The effects of the filter dialog's filters page, numbered as the editor's filter
// commands have always numbered them.
enum class TFilterKind : int { Noise = 0, Blur = 1, SplitBlur = 2, Posterize = 3, Solarize = 4, Twist = 5, FishEye = 6 };

// The filters page's effect of the given kind with its value. The dialog's preview and
// the editor's command both go through here, so the preview shows what OK will do. A
// value outside the kinds does nothing; a negative noise range adds no noise.
void ApplyFilterKind(TBitmap32& bitmap, TFilterKind kind, int value);

}  // namespace zant
