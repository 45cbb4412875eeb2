// Rectangle fitting that every program of the suite shares: sizing a picture's rectangle
// to fit inside, or to cover, a box, and centring it there. Reversed edges count by their
// absolute width and height. Results are rounded half to even.
#pragma once
#include <cstdint>

#include "Types.h"

namespace zant {

int32_t RectWidth(const TRect& R);
int32_t RectHeight(const TRect& R);

// Scales R down (never up) to fit W x H, keeping Left/Top and the aspect ratio.
void ShrinkRectToFit(TRect& R, int32_t W, int32_t H);

// Scales R up or down until it touches W or H, keeping Left/Top and the aspect ratio.
// An empty R is left alone.
void ScaleRectToFit(TRect& R, int32_t W, int32_t H);

// Scales R up or down until it covers W x H (the larger of the two ratios), keeping
// Left/Top and the aspect ratio: the "fill the page, crop the rest" placement. An empty R
// is left alone.
void ScaleRectToFill(TRect& R, int32_t W, int32_t H);

// Moves R (size kept) to the centre of Outer; a larger R gets a negative offset.
void CenterRectIn(TRect& R, const TRect& Outer);

}  // namespace zant
