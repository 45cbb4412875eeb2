// The filters page's two warps, Twist and FishEye, which move every pixel to a point of
// the picture elsewhere. They share one sampler, kept to the last bit by a step-by-step
// form beside its fast vector forms; the other pixel effects (uPixelEffects.h) need none
// of it.
#pragma once

#include "Arith.h"
#include "Bitmap32.h"

namespace zant {

// Swirls the picture round its centre; a smaller amount swirls more. 0 does nothing. An
// empty bitmap is left alone; otherwise every alpha becomes 255.
void Twist(TBitmap32& bitmap, int amount);
// Turns the picture inside out round its centre, like a fish-eye lens. 0 does nothing. An
// empty bitmap is left alone; otherwise every alpha becomes 255.
void FishEye(TBitmap32& bitmap, Extended amount);

}  // namespace zant
