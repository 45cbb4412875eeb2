/*
 * Cuts a lasso polygon out of a picture: a greyscale mask of the polygon is painted with QPainter,
 * then each masked pixel that lies within the picture is copied into a transparent picture of the
 * polygon's bounding size.
 */
#include "uLassoCut.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

#include "QtPictureMade.h"

namespace zant {

TPoint ClampToPicture(const TPoint& p, int32_t width, int32_t height) {
  // The max with 0 keeps the clamp range valid when a side is 0, where width - 1 would fall below
  // the lower bound.
  return Point(std::clamp(p.X, 0, std::max(width - 1, 0)), std::clamp(p.Y, 0, std::max(height - 1, 0)));
}

TBitmap32 CutPolygon(const TBitmap32& picture, const std::vector<TPoint>& points) {
  TBitmap32 cut;
  if (points.empty() || picture.Empty()) return cut;
  int32_t left = points[0].X, top = points[0].Y, right = left, bottom = top;
  for (const TPoint& p : points) {
    left = std::min(left, p.X);
    top = std::min(top, p.Y);
    right = std::max(right, p.X);
    bottom = std::max(bottom, p.Y);
  }
  // Bounds are inclusive: points from x 10 to 20 give width 11.
  const int32_t w = right - left + 1, h = bottom - top + 1;
  if (!cut.SetSize(w, h)) return cut;
  cut.Clear(0);  // transparent outside the polygon
  // The mask works on pixel centres: the polygon runs through the clicked pixels'
  // centres, its inside filled even-odd and its edges drawn so they belong to the cut.
  QImage mask = NewPicture(w, h, QImage::Format_Grayscale8);
  mask.fill(0);
  {
    QPolygonF polygon;
    for (const TPoint& p : points) polygon << QPointF(p.X - left + 0.5, p.Y - top + 0.5);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painter.setPen(QPen(QColor(255, 255, 255), 0));
    painter.setBrush(Qt::NoBrush);
    // Closing the polyline draws the last edge back to the first point.
    polygon << polygon.first();
    painter.drawPolyline(polygon);
  }
  for (int32_t y = 0; y < h; ++y) {
    const int32_t py = top + y;
    // Rows and columns of the box that lie outside the picture stay transparent.
    if (py < 0 || py >= picture.Height()) continue;
    const uchar* m = mask.constScanLine(y);
    const TColor32* src = picture.ScanLine(py);
    TColor32* dst = cut.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const int32_t px = left + x;
      if (m[x] && px >= 0 && px < picture.Width()) dst[x] = src[px];
    }
  }
  return cut;
}

}  // namespace zant
