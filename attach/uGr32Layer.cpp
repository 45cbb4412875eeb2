#include "attach/uGr32Layer.h"

#include <algorithm>
#include <cmath>

#include "SeeThrough.h"
#include "uAttachJPEG.h"
#include "uRects.h"

namespace zant::attach {

TImageLayer::TImageLayer(TLayerCollection* owner) : TBitmapLayer(owner) {
  SetScaled(true);
  Cropped = true;
}

bool TImageLayer::LoadSource(const QString& file, bool* damaged, TLoadFailure* failure) {
  FSourceFile = file;
  try {
    if (!LoadPictureFile(file, FSource, false, 0, 0, damaged, failure)) FSourceFile.clear();
    FSource.DrawMode = TDrawMode::dmOpaque;
    FSeeThrough = HasSeeThrough(FSource);
  } catch (...) {
    FSourceFile.clear();
    throw;
  }
  return !FSourceFile.isEmpty();
}

TRect TImageLayer::PlacedRect(const TRect& laidOut, const TRect& cell) const {
  return FFitMode == fmStretch || FFitMode == fmPaperFull ? cell : laidOut;
}

void TImageLayer::RenderInto(TBitmap32& target, const TRect& location) const {
  const TRect d{0, 0, RectWidth(location), RectHeight(location)};
  const int32_t w = FSource.Width(), h = FSource.Height();
  TRect s{0, 0, w, h};
  if (FFitMode == fmPaperFull && !d.IsEmpty()) {
    // The largest part of the photo with the cell's shape, taken from its centre.
    s = d;
    ScaleRectToFit(s, w, h);
    CenterRectIn(s, TRect{0, 0, w, h});
  }
  s.Left = std::max(s.Left, 0);
  s.Top = std::max(s.Top, 0);
  s.Right = std::min(s.Right, w);
  s.Bottom = std::min(s.Bottom, h);

  TBitmap32 rendered(d.Width(), d.Height());
  // FSource keeps the opaque draw mode it loads with: its pixels are copied as they are.
  if (!rendered.Empty() && !FSource.Empty() && !s.IsEmpty()) FSource.DrawTo(rendered, d, s);
  // The page is one flat picture: what the photo lets through is the page's colour.
  if (FSeeThrough) FlattenOnto(rendered, Color32FromColor(FRoundColor));
  if (FRound > 0) ApplyRoundMask(rendered);
  target = std::move(rendered);
}

void TImageLayer::LayoutSource(bool render) {
  const TRect location = PlacedRect(Rounded(Location()), FCellRect);
  SetLocation(FloatRect(location));
  if (render) {
    RenderInto(Bitmap, location);
    Bitmap.Changed();
  } else if (FRound > 0) {
    ApplyRoundMask(Bitmap);
    Bitmap.Changed();
  }
}

void TImageLayer::ApplyRoundMask(TBitmap32& b) const {
  const int32_t w = b.Width(), h = b.Height();
  if (FRound <= 0 || b.Empty()) return;
  // Corner ellipses larger than the picture are cut to it, so a rounding at least as
  // large as both sides leaves the inscribed ellipse.
  const double a = std::min(FRound, w) / 2.0, e = std::min(FRound, h) / 2.0;
  const TColor32 color = Color32FromColor(FRoundColor);
  const int32_t rows = std::min(int32_t(std::ceil(e)), h);
  for (int32_t y = 0; y < rows; ++y) {
    // A pixel belongs to the corner when its centre lies outside the corner ellipse.
    const double dy = (e - (y + 0.5)) / e;
    const double room = 1.0 - dy * dy;
    const double inside = room > 0 ? a * std::sqrt(room) : 0.0;  // from the ellipse's centre
    const int32_t n = std::clamp(int32_t(std::ceil(a - inside - 0.5)), 0, w);
    if (n == 0) continue;
    for (int32_t row : {y, h - 1 - y}) {
      TColor32* line = b.ScanLine(row);
      std::fill(line, line + n, color);
      std::fill(line + (w - n), line + w, color);
    }
  }
}

}  // namespace zant::attach
