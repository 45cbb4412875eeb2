/*
 * Warps a picture with brush strokes. Each move adds a brush-weighted push to a per-pixel
 * displacement field, and only the brush's square is re-rendered from the source. SetPicture sets
 * the brush's pressure, pinch and feather, sizes the field and rebuilds the stamps. BeginStroke
 * and MoveStroke then feed ApplyBrush, and CopyResult blends the result onto another bitmap.
 */
#include "uWarping.h"

#include <algorithm>
#include <cmath>

namespace zant {

void TWarping::SetPicture(const TBitmap32& picture) {
  // The border is drawn on the source only; the result starts as the unchanged picture.
  FSource.Assign(picture);
  // A transparent border: what is pulled in from beyond the picture fades out instead
  // of smearing the edge pixels.
  const int32_t w = FSource.Width(), h = FSource.Height();
  if (w > 0 && h > 0) {
    FSource.HorzLine(0, 0, w - 1, 0);
    FSource.HorzLine(0, h - 1, w - 1, 0);
    FSource.VertLine(0, 0, h - 1, 0);
    FSource.VertLine(w - 1, 0, h - 1, 0);
  }
  FResult.Assign(picture);
  FRemap.SetSize(w, h);
  FBrush.SetPressure(0.5f);
  FBrush.SetPinch(0.0f);
  FBrush.SetFeather(0.12f);
  // Any stroke in progress ends.
  FStroking = false;
  SetBrushSize(FBrushSize);
}

void TWarping::SetBrushSize(int size) {
  // For example, 3 becomes 5 and 800 becomes 500.
  FBrushSize = std::clamp(size, 5, 500);
  for (TVectorMap& m : FBrushMaps) m.SetSize(FBrushSize, FBrushSize);
  FTemp.SetSize(FBrushSize, FBrushSize);
  BuildBrushMaps();
}

void TWarping::BuildBrushMaps() {
  const int s = FBrushSize;
  TVectorMap& stamp = FBrushMaps[0];
  for (int r = 0; r < s; ++r)
    for (int c = 0; c < s; ++c) {
      // Maps column 0 to -1 and column s-1 to +1, so a size of 5 puts column 2 at 0. Because s is
      // at least 5, s-1 is never zero.
      const float x = float(c) * 2 / float(s - 1) - 1, y = float(r) * 2 / float(s - 1) - 1;
      // The weight is stored in 16.16 fixed point, so 0.5 becomes 32768.
      const TFixed v = TFixed(std::lround(FBrush.Weight(x, y) * 65536.0f));
      stamp.At(c, r) = {v, v};
    }
  FBrushMaps[1].Clear();
}

void TWarping::BeginStroke(int stamp, int x, int y) {
  FStamp = stamp == 1 ? 1 : 0;
  FStroking = true;
  // Stores the top-left corner of the brush square. A size of 100 pressed at (300, 200) gives
  // (250, 150).
  FLastPos = Point(x - FBrushSize / 2, y - FBrushSize / 2);
  FLastDelta = {};
}

void TWarping::MoveStroke(int x, int y) {
  // A move without a press that started the stroke would push from a stale place.
  if (!FStroking) return;
  ApplyBrush(Point(x - FBrushSize / 2, y - FBrushSize / 2));
}

void TWarping::ApplyBrush(const TPoint& p) {
  const int s = FBrushSize;
  const int32_t w = FRemap.Width(), h = FRemap.Height();
  if (w <= 0 || h <= 0) return;
  // Clips the stamp to the picture. With p.X = -10, s = 100 and a width of 640, columns 10 to 99
  // are used.
  const int c0 = std::max(0, -p.X), c1 = std::min(p.X + s - 1, w - 1) - p.X;
  const int r0 = std::max(0, -p.Y), r1 = std::min(p.Y + s - 1, h - 1) - p.Y;
  // Half of this move plus half of the last: the picture follows the mouse smoothly.
  const TFixed dx = TFixed(std::nearbyint((double(FLastPos.X - p.X) * kFixedOne + FLastDelta.X) / 2));
  const TFixed dy = TFixed(std::nearbyint((double(FLastPos.Y - p.Y) * kFixedOne + FLastDelta.Y) / 2));
  FLastDelta = {dx, dy};
  const TVectorMap& stamp = FBrushMaps[size_t(FStamp)];
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const TFixedVector sv = stamp.At(c, r);
      const TFixedVector v{FixedMul(sv.X, dx), FixedMul(sv.Y, dy)};
      // Reads the existing field at the pushed position and adds the new push, so strokes build on
      // each other.
      const TFixedVector d = FRemap.Interpolated((p.X + c) * kFixedOne + v.X, (p.Y + r) * kFixedOne + v.Y);
      // Results go to FTemp first. Writing straight into FRemap would change the neighbours that
      // later reads in this loop interpolate from.
      FTemp.At(c, r) = {d.X + v.X, d.Y + v.Y};
    }
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) FRemap.At(p.X + c, p.Y + r) = FTemp.At(c, r);
  const TRect square = Rect(p.X, p.Y, p.X + s, p.Y + s);
  // The square is cleared to transparent before rendering.
  FResult.FillRect(square.Left, square.Top, square.Right, square.Bottom, 0);
  RenderRemap(FSource, FRemap, FResult, square);
  FLastPos = p;
}

void TWarping::Reset() {
  FRemap.Clear();
  // Renders the whole picture again from the source through the cleared field.
  RenderRemap(FSource, FRemap, FResult, Rect(0, 0, FResult.Width(), FResult.Height()));
}

void TWarping::CopyResult(TBitmap32& target) const {
  // Only the area the two bitmaps share is drawn, blended by the result's alpha.
  for (int32_t y = 0; y < std::min(FResult.Height(), target.Height()); ++y) {
    const TColor32* src = FResult.ScanLine(y);
    TColor32* dst = target.ScanLine(y);
    for (int32_t x = 0; x < std::min(FResult.Width(), target.Width()); ++x) dst[x] = BlendColor32(src[x], dst[x], AlphaComponent(src[x]));
  }
  target.Changed();
}

}  // namespace zant
