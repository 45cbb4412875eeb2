// The noise reducer of the effects menu: a selective Gaussian blur that smooths each
// colour channel but leaves edges sharp. The effect commands and the batch editor's
// filter call it.
#pragma once

#include <cstdint>
#include <vector>

#include "Bitmap32.h"

namespace zant {

// Gaussian weights for i = -radius..radius at index radius + i, scaled to 255 at the
// centre, followed by four zero entries (2 * radius + 5 entries). Radius 0 or less gives
// no weights.
std::vector<uint16_t> MakeGaussianWeights(int radius);
// Smooths each colour channel with a Gaussian of the radius, counting only neighbours
// whose value is strictly within maxDelta of the pixel's own, so edges stay sharp. dst
// gets src's size and may be src; dst's alpha is kept (taken from src when dst is resized).
// A radius or maxDelta of 0 or less leaves the picture as src has it.
void ReduceNoise(const TBitmap32& src, TBitmap32& dst, int radius, int maxDelta);

}  // namespace zant
