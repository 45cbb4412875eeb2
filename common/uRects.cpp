#include "uRects.h"

#include <algorithm>
#include <cstdlib>

#include "Arith.h"

namespace zant {

namespace {

// Right and bottom edges of R scaled by f from its top-left corner; the result is kept
// inside the 32-bit range so a huge factor cannot wrap the edges around.
void ScaleFromTopLeft(TRect& R, int32_t w, int32_t h, double f) {
  const double limit = 2147483647.0;
  R.Right = int32_t(std::clamp(R.Left + double(Round(w * f)), -limit, limit));
  R.Bottom = int32_t(std::clamp(R.Top + double(Round(h * f)), -limit, limit));
}

}  // namespace

int32_t RectWidth(const TRect& R) { return std::abs(R.Right - R.Left); }
int32_t RectHeight(const TRect& R) { return std::abs(R.Bottom - R.Top); }

void ScaleRectToFit(TRect& R, int32_t W, int32_t H) {
  const int32_t w = RectWidth(R), h = RectHeight(R);
  if (w == 0 || h == 0) return;
  ScaleFromTopLeft(R, w, h, std::min(double(W) / w, double(H) / h));
}

void ShrinkRectToFit(TRect& R, int32_t W, int32_t H) {
  if (W >= RectWidth(R) && H >= RectHeight(R)) return;
  ScaleRectToFit(R, W, H);
}

void ScaleRectToFill(TRect& R, int32_t W, int32_t H) {
  const int32_t w = RectWidth(R), h = RectHeight(R);
  if (w == 0 || h == 0) return;
  ScaleFromTopLeft(R, w, h, std::max(double(W) / w, double(H) / h));
}

void CenterRectIn(TRect& R, const TRect& Outer) {
  const int32_t w = RectWidth(R), h = RectHeight(R);
  R.Left = Outer.Left + (RectWidth(Outer) - w) / 2;
  R.Top = Outer.Top + (RectHeight(Outer) - h) / 2;
  R.Right = R.Left + w;
  R.Bottom = R.Top + h;
}

}  // namespace zant
