#include "uOutlineMask.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <new>

#include "Arith.h"
#include "PictureFile.h"

namespace zant {

namespace {

// Every pixel of bitmap takes the intensity of the mask pixel at the same place as alpha.
void ApplyIntensityAsAlpha(TBitmap32& bitmap, const TBitmap32& mask) {
  const size_t n = size_t(bitmap.Width()) * size_t(bitmap.Height());
  TColor32* d = bitmap.Bits();
  const TColor32* m = mask.Bits();
  for (size_t i = 0; i < n; ++i) d[i] = SetAlpha(d[i], Intensity(m[i]));
}

// A shape drawn as a device canvas draws it, with pixels the mask tests pin: white
// brush, black pen of one pixel, no smoothing, on a transparent black mask of the
// bitmap's size.
template <typename DrawShape>
void ShapeMask(TBitmap32& bitmap, DrawShape draw) {
  if (bitmap.Empty()) return;
  TBitmap32 mask(bitmap.Width(), bitmap.Height());
  {
    QImage view = mask.View();
    QPainter painter(&view);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    // The shape's bounding box is (0, 0, width, height) with right and bottom exclusive.
    draw(painter, QRect(0, 0, bitmap.Width() - 1, bitmap.Height() - 1));
  }
  ApplyIntensityAsAlpha(bitmap, mask);
}

// The oval fade's ramp needs at least one ellipse: (width div 2) div 5 - 2 steps of it
// must leave room for the first one at step 2.
bool OvalFits(int32_t width) { return (width / 2) / 5 - 2 >= 3; }

}  // namespace

void RoundRectMaskBitmap(TBitmap32& bitmap, int corner) {
  ShapeMask(bitmap, [corner](QPainter& p, const QRect& r) {
    p.drawRoundedRect(r, corner / 2.0, corner / 2.0, Qt::AbsoluteSize);
  });
}

void EllipseMaskBitmap(TBitmap32& bitmap) {
  ShapeMask(bitmap, [](QPainter& p, const QRect& r) { p.drawEllipse(r); });
}

TLoadFailure FileMaskBitmap(TBitmap32& bitmap, const QString& fileName) {
  if (bitmap.Empty()) return TLoadFailure::None;
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return TLoadFailure::NoFile;
  TBitmap32 file;
  TLoadFailure failure = TLoadFailure::None;
  try {
    const TLoadResult result = LoadPicture(fileName, file);
    if (!result.Ok || file.Empty())
      failure = result.Ok || result.Failure == TLoadFailure::None ? TLoadFailure::Damaged : result.Failure;
  } catch (const std::exception& e) {
    failure = LoadFailureOf(e);
  }
  // A shortage is the picture's, as it is for the other outlines: the caller tells it so.
  if (failure == TLoadFailure::NoMemory) throw std::bad_alloc();
  if (failure != TLoadFailure::None) return failure;  // the picture stays as it is
  TBitmap32 mask(bitmap.Width(), bitmap.Height());
  file.DrawMode = TDrawMode::dmBlend;
  file.MasterAlpha = 255;
  file.DrawTo(mask, mask.BoundsRect());
  ApplyIntensityAsAlpha(bitmap, mask);
  return TLoadFailure::None;
}

void GradientFillRect(TBitmap32& canvas, const TRect& r, TColor start, TColor end, int mode) {
  const TRect area = IntersectRect(r, canvas.BoundsRect());
  if (area.IsEmpty()) return;
  const int32_t s = ColorToRGB(start), e = ColorToRGB(end);
  // 16-bit channel values as the gradient call takes them: c * 65280 div 255.
  int64_t s16[3], e16[3];
  for (int ch = 0; ch < 3; ++ch) {
    s16[ch] = int64_t((s >> (8 * ch)) & 0xFF) * 65280 / 255;
    e16[ch] = int64_t((e >> (8 * ch)) & 0xFF) * 65280 / 255;
  }
  const bool horizontal = mode == 0;
  const int64_t span = horizontal ? r.Width() : r.Height();
  const auto colourAt = [&](int64_t i) {
    uint8_t c[3];
    for (int ch = 0; ch < 3; ++ch) c[ch] = uint8_t((s16[ch] + (e16[ch] - s16[ch]) * i / span) >> 8);
    return Color32(c[0], c[1], c[2], 0);  // red is the low byte of a TColor
  };
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    TColor32* row = canvas.ScanLine(y);
    if (horizontal) {
      for (int32_t x = area.Left; x < area.Right; ++x) row[x] = colourAt(x - r.Left);
    } else {
      std::fill(row + area.Left, row + area.Right, colourAt(y - r.Top));
    }
  }
}

void RadialGradientEllipses(TBitmap32& canvas, const TRect& r, TColor inner, TColor outer) {
  const int32_t in = ColorToRGB(inner), out = ColorToRGB(outer);
  QColor ramp[256];
  int channel[3];
  for (int k = 255; k >= 0; --k) {
    for (int ch = 0; ch < 3; ++ch) {
      const int i = (in >> (8 * ch)) & 0xFF;
      const int d = ((out >> (8 * ch)) & 0xFF) - i;
      channel[ch] = k >= 254 ? i : i + int(Round(Extended(d) / 255 * (254 - k)));
    }
    ramp[k] = QColor(Clamp255(channel[0]), Clamp255(channel[1]), Clamp255(channel[2]));
  }

  canvas.FillRect(r.Left, r.Top, r.Right, r.Bottom, clBlack32);
  const int32_t w = r.Width(), h = r.Height();
  const int32_t n = w / 5 - 2;
  if (n < 3 || h <= 0 || canvas.Empty()) return;  // not one ellipse fits
  const Extended step = Extended(255) / n;
  const Extended ratio = Extended(h) / w;

  QImage view = canvas.View();
  QPainter painter(&view);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  for (int32_t i = 2; i < n; ++i) {
    const int32_t x = i == 2 ? r.Left + 1 : r.Left + i - 1;
    const int32_t y = i == 2 ? r.Top + 1 : r.Top + int32_t(Trunc((i - 1) * ratio));
    const int32_t right = w - x, bottom = h - y;
    if (right <= x || bottom <= y) break;  // the ellipses only shrink from here
    painter.setBrush(ramp[Trunc(i * step)]);
    painter.drawEllipse(QRectF(x, y, right - x, bottom - y));
  }
}

void FadeBitmapEdges(TBitmap32& bitmap, int kind) {
  if (bitmap.Empty()) return;
  const int32_t W = bitmap.Width(), H = bitmap.Height(), q = W / 4, p = H / 4;

  TBitmap32 mask(W, H);
  mask.Clear(clWhite32);
  TBitmap32 composed(W, H);
  bitmap.DrawTo(composed, 0, 0);

  const auto left = [&] { GradientFillRect(mask, Rect(0, 0, q, H), clBlack, clWhite, 0); };
  const auto top = [&] { GradientFillRect(mask, Rect(0, 0, W, p), clBlack, clWhite, 1); };
  const auto right = [&] { GradientFillRect(mask, Rect(W - q, 0, W, H), clWhite, clBlack, 0); };
  const auto bottom = [&] { GradientFillRect(mask, Rect(0, H - p, W, H), clWhite, clBlack, 1); };
  switch (kind) {
    case 0: left(); break;
    case 1: top(); break;
    case 2: right(); break;
    case 3: bottom(); break;
    case 4: left(); right(); break;
    case 5: top(); bottom(); break;
    case 6: {
      // Too narrow for a single ellipse the picture would turn wholly transparent (or
      // the ramp would have no steps at all): such pictures stay opaque.
      TBitmap32 oval(W / 2, H / 2);
      if (oval.Empty() || !OvalFits(W)) break;
      RadialGradientEllipses(oval, oval.BoundsRect(), clWhite, clBlack);
      oval.DrawMode = TDrawMode::dmOpaque;
      oval.Resampler = TResamplerKind::Nearest;
      oval.DrawTo(mask, mask.BoundsRect());
      break;
    }
    default: break;
  }

  const size_t n = size_t(W) * size_t(H);
  TColor32* s = composed.Bits();
  const TColor32* m = mask.Bits();
  for (size_t i = 0; i < n; ++i) s[i] = SetAlpha(s[i], BlueComponent(m[i]));
  std::copy_n(composed.Bits(), n, bitmap.Bits());
}

}  // namespace zant
