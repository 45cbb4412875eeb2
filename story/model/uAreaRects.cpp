/*
 * Fits and centres photo-area rectangles by truncating arithmetic; both scale fits share one
 * helper that keeps Left and Top and moves only the far edges.
 */
#include "story/model/uAreaRects.h"

#include <algorithm>

#include "Arith.h"

namespace zant::story {

namespace {

// The truncating scale both fits share: edges move from Left/Top by w f and h f.
void ScaleRectBy(TRect& R, double f) {
  const int32_t w = R.Width(), h = R.Height();
  R.Right = int32_t(Trunc(R.Left + w * f));
  R.Bottom = int32_t(Trunc(R.Top + h * f));
}

bool HasSize(const TRect& R) { return R.Width() != 0 && R.Height() != 0; }

}  // namespace

void CenterRectIn(TRect& R, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t w = R.Width(), h = R.Height();
  // For example, R 100 wide centred in 0..50 gets Left = 0 + (50 - 100) / 2 = -25, so 25 hang out
  // on each side.
  R.Left = left + (right - left - w) / 2;
  R.Top = top + (bottom - top - h) / 2;
  R.Right = R.Left + w;
  R.Bottom = R.Top + h;
}

void ShrinkRectToFit(TRect& R, int32_t W, int32_t H) {
  // Only a fit on both sides keeps R unchanged; otherwise the min ratio is below 1, so
  // ScaleRectToFit shrinks it.
  if (W >= R.Width() && H >= R.Height()) return;
  ScaleRectToFit(R, W, H);
}

void ScaleRectToFit(TRect& R, int32_t W, int32_t H) {
  if (!HasSize(R)) return;
  ScaleRectBy(R, std::min(double(W) / R.Width(), double(H) / R.Height()));
}

void ScaleRectToFill(TRect& R, int32_t W, int32_t H) {
  if (!HasSize(R)) return;
  ScaleRectBy(R, std::max(double(W) / R.Width(), double(H) / R.Height()));
}

}  // namespace zant::story
