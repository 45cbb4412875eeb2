/*
 * Geometry and pixel routines for area selections on a 32-bit picture. ClampRectToPicture gives
 * the part of a rectangle that lies on the picture, and CopyArea and RemoveRedEye work only within
 * it. SelectionShapePath builds the outline of a shape, and PasteArea paints that outline into a
 * one-bit mask to choose which stretched pixels replace the picture's. Every routine that writes
 * pixels calls Changed on the picture afterwards.
 */
#include "uAreaSelection.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "editor/model/uStarPoints.h"
#include "uRects.h"
#include "Bitmap32.h"
#include "QtPictureMade.h"

namespace zant {

TRect SnapRectInside(TRect r, int32_t width, int32_t height) {
  if (r.Width() > width) r.Right = r.Left + std::max(width, 0);
  if (r.Height() > height) r.Bottom = r.Top + std::max(height, 0);
  auto shift = [&](int32_t dx, int32_t dy) {
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
  };
  // Example: r = (-5,10,45,30) on a 100x20 picture moves right 5 to (0,10,50,30), then up 10 to
  // (0,0,50,20).
  shift(std::max(0, -r.Left), std::max(0, -r.Top));
  shift(-std::max(0, r.Right - width), -std::max(0, r.Bottom - height));
  return r;
}

TRect ClampRectToPicture(const TRect& r, int32_t width, int32_t height) {
  TRect c = Rect(std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width), std::min(r.Bottom, height));
  // When nothing overlaps, a default rectangle is returned rather than an inverted one.
  if (c.IsEmpty()) return TRect{};
  return c;
}

QPainterPath SelectionShapePath(TSelectShape shape, const TRect& r) {
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom, W = r.Width(), H = r.Height();
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  auto polygon = [&](std::initializer_list<QPointF> pts) {
    path.addPolygon(QPolygonF(QList<QPointF>(pts)));
    path.closeSubpath();
  };
  switch (shape) {
    case TSelectShape::RoundRectangle:
      // One corner size (a sixth of each side) for the frame and the clip alike, so the
      // pasted area is exactly what the frame shows.
      path.addRoundedRect(QRectF(L, T, W, H), W / 6 / 2.0, H / 6 / 2.0);
      break;
    case TSelectShape::Ellipse:
      path.addEllipse(QRectF(L, T, W, H));
      break;
    case TSelectShape::Triangle:
      // The triangle and the diamond reach only the last pixel column and row inside r (T+H-1,
      // L+W-1), while the pentagon uses R and B.
      polygon({QPointF(L + W / 2, T), QPointF(L, T + H - 1), QPointF(L + W - 1, T + H - 1)});
      break;
    case TSelectShape::Diamond:
      polygon({QPointF(L + W / 2, T), QPointF(L + W - 1, T + H / 2), QPointF(L + W / 2, T + H - 1),
               QPointF(L, T + H / 2)});
      break;
    case TSelectShape::Polygon:
      polygon({QPointF(L + W / 2, T), QPointF(L, T + H / 3), QPointF(L + W / 4, B), QPointF(R - W / 4, B),
               QPointF(R, T + H / 3)});
      break;
    case TSelectShape::Star: {
      // The star uses a square of side min(W,H) placed by CenterRectIn over r, so a long, narrow
      // frame does not stretch it.
      const int side = std::min(W, H);
      TRect square = Rect(0, 0, side, side);
      CenterRectIn(square, r);
      QPolygonF star;
      for (const TPoint& p : MakeStarPoints(true, 5, square)) star << QPointF(p.X, p.Y);
      path.addPolygon(star);
      path.closeSubpath();
      break;
    }
    case TSelectShape::Rectangle:
    default:
      path.addRect(QRectF(L, T, W, H));
  }
  return path;
}

void CopyArea(const TBitmap32& picture, const TRect& r, TBitmap32& area) {
  area.SetSize(std::max(r.Width(), 0), std::max(r.Height(), 0));
  if (area.Empty()) return;
  // Parts of r outside the picture stay opaque black. Example: r.Left = -10 puts picture column 0
  // at area column 10.
  area.Clear(clBlack32);
  const TRect inside = ClampRectToPicture(r, picture.Width(), picture.Height());
  if (inside.IsEmpty()) return;
  picture.DrawTo(area, inside.Left - r.Left, inside.Top - r.Top, inside);
}

bool PasteArea(TBitmap32& picture, const TBitmap32& area, const TRect& r, TSelectShape shape) {
  if (r.Width() < kMinPutAreaSide || r.Height() < kMinPutAreaSide || area.Empty() || picture.Empty()) return false;
  TBitmap32 stretched(r.Width(), r.Height());
  area.DrawTo(stretched, Rect(0, 0, r.Width(), r.Height()));
  // The shape as a one-bit mask over r: polygon edges decide by pixel centres, with no
  // blending, so the paste is exactly the area inside the frame.
  QImage mask = NewPicture(r.Width(), r.Height(), QImage::Format_Grayscale8);
  // A rectangle masks every pixel without painting. Other shapes start empty and are filled in
  // below.
  mask.fill(shape == TSelectShape::Rectangle ? 255 : 0);
  if (shape != TSelectShape::Rectangle) {
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The path is in picture coordinates, so shifting by -r puts r's corner at the mask's origin.
    p.translate(-r.Left, -r.Top);
    p.fillPath(SelectionShapePath(shape, r), QColor(255, 255, 255));
  }
  // Rows and columns of r that fall above, left of, right of or below the picture are skipped. The
  // mask and the stretched copy stay indexed from r's corner.
  for (int32_t y = std::max(0, -r.Top); y < r.Height() && r.Top + y < picture.Height(); ++y) {
    const uchar* m = mask.constScanLine(y);
    const TColor32* src = stretched.ScanLine(y);
    TColor32* dst = picture.ScanLine(r.Top + y);
    for (int32_t x = std::max(0, -r.Left); x < r.Width() && r.Left + x < picture.Width(); ++x)
      if (m[x]) dst[r.Left + x] = src[x];
  }
  picture.Changed();
  return true;
}

bool RemoveRedEye(TBitmap32& picture, const TRect& r) {
  const TRect box = ClampRectToPicture(r, picture.Width(), picture.Height());
  if (box.IsEmpty()) return false;
  const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
  // The centre uses integer halves, and pixels are tested at their centres (x+0.5).
  const double cx = box.Left + box.Width() / 2, cy = box.Top + box.Height() / 2;
  constexpr double kInner = 0.8;  // full strength inside, fading out to the ellipse's edge
  for (int32_t y = box.Top; y < box.Bottom; ++y) {
    TColor32* row = picture.ScanLine(y);
    for (int32_t x = box.Left; x < box.Right; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d >= 1) continue;
      const TColor32 c = row[x];
      const int red = RedComponent(c), green = GreenComponent(c), blue = BlueComponent(c);
      const int most = std::max(green, blue);
      // Red clearly ahead of both others; skin and grey are not.
      if (red < 40 || red * 2 < most * 3 + 40) continue;
      // The weight falls linearly from 1 at d = 0.8 to 0 at d = 1. d = 0.9 gives 0.5, and with a
      // green/blue mean of 55, red 200 becomes round(127.5) = 128.
      const double weight = d <= kInner ? 1.0 : (1 - d) / (1 - kInner);
      const double mean = (green + blue) / 2.0;
      const int newRed = int(std::lround(red - weight * (red - mean)));
      // Red sits in bits 16 to 23, so the mask keeps alpha, green and blue.
      row[x] = (c & 0xFF00FFFFu) | (TColor32(std::clamp(newRed, 0, 255)) << 16);
    }
  }
  picture.Changed();
  // True whenever the box overlaps the picture, even when no pixel passed the red test.
  return true;
}

}  // namespace zant
