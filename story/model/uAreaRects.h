// Rectangle fitting for the story page's photo areas. These truncate, unlike the
// editor's rounding ones, so page geometry matches layouts made for this program.
// Rectangles are changed in place; w and h are R's width and height. A rectangle with
// no width or height is left as it is (there is no ratio to keep).
#pragma once

#include <cstdint>

#include "Types.h"

namespace zant::story {

// Moves R, size kept, to the centre of (left, top, right, bottom); the offset is
// halved toward zero, so a larger R lies half out on each side.
void CenterRectIn(TRect& R, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Keeps R when it already fits W x H; otherwise scales it down like ScaleRectToFit.
void ShrinkRectToFit(TRect& R, int32_t W, int32_t H);
// f = min(W / w, H / h); Right = trunc(Left + w f), Bottom = trunc(Top + h f).
void ScaleRectToFit(TRect& R, int32_t W, int32_t H);
// The cover scale: f = max(W / w, H / h), truncated the same way.
void ScaleRectToFill(TRect& R, int32_t W, int32_t H);

}  // namespace zant::story
