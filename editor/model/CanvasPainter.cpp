/*
 * Draws through QPainter on the bitmap's image view in replace mode with antialiasing off. Each
 * shape method opens its own painter and draws nothing when the view is null. Rectangles and
 * ellipses are filled first and outlined afterwards. DrawDot changes the pen only for the length
 * of one call.
 */
#include "CanvasPainter.h"

#include <QPainter>
#include <cmath>
#include <functional>

#include "Arith.h"

namespace zant {

namespace {

QColor ToQColor(TColor32 c) {
  return QColor(RedComponent(c), GreenComponent(c), BlueComponent(c), AlphaComponent(c));
}

// A painter that replaces pixels instead of blending them, without antialiasing.
void Prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
}

// The fill of a brush style; hatches leave the pixels between their lines alone.
void FillShape(QPainter& painter, TBrushStyle style, const QColor& colour, const std::function<void()>& draw) {
  // By style, from Horizontal on.
  static const Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                            Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  // None, or any value outside the enum, draws no fill, but the caller still draws its outline.
  if (style < TBrushStyle::Solid || style > TBrushStyle::DiagonalCross) return;
  painter.setPen(Qt::NoPen);
  if (style == TBrushStyle::Solid) {
    painter.setBrush(colour);
  } else {
    // Source mode would write the gaps as transparent; over an opaque colour the lines
    // are exact and the gaps keep what is there.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The hatch index is the style minus Horizontal, so Cross (6) picks kHatches[4], CrossPattern.
    painter.setBrush(QBrush(colour, kHatches[int(style) - int(TBrushStyle::Horizontal)]));
  }
  draw();
  // Puts back replace mode and no brush, because the caller draws its outline next with the same
  // painter.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setBrush(Qt::NoBrush);
}

QRect Normalised(const TPoint& a, const TPoint& b) {
  const int l = std::min(a.X, b.X), t = std::min(a.Y, b.Y), r = std::max(a.X, b.X), bo = std::max(a.Y, b.Y);
  // Width and height are at least 1, so equal corners give a 1x1 rectangle; corners (5,2) and
  // (1,8) give left 1, top 2, 4 by 6.
  return QRect(l, t, std::max(r - l, 1), std::max(bo - t, 1));
}

}  // namespace

void TCanvasPen::LineTo(const TPoint& p) {
  QImage view = FBitmap.View();
  if (!view.isNull()) {
    QPainter painter(&view);
    Prepare(painter);
    painter.setPen(QPen(ToQColor(PenColor), std::max(PenWidth, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (PenPos == p)
      painter.drawPoint(QPoint(p.X, p.Y));  // a click leaves a spot of the pen's size
    else
      painter.drawLine(QPoint(PenPos.X, PenPos.Y), QPoint(p.X, p.Y));
  }
  // The pen moves even when the view is null, so the next stroke starts from p.
  PenPos = p;
}

void TCanvasPen::Rectangle(const TPoint& a, const TPoint& b) {
  QImage view = FBitmap.View();
  if (view.isNull()) return;
  QPainter painter(&view);
  Prepare(painter);
  const QRect r = Normalised(a, b);
  FillShape(painter, BrushStyle, ToQColor(BrushColor), [&] { painter.drawRect(r); });
  // The outline lies inside the corners: one-pixel frames, the pen width deep.
  painter.setPen(QPen(ToQColor(PenColor), 0));
  painter.setBrush(Qt::NoBrush);
  // Ring i is inset by i pixels, and the loop stops at the pen width or where the rings would
  // meet. With width 5 and pen 4, rings 0 to 2 are drawn.
  for (int i = 0; i < std::max(PenWidth, 1) && 2 * i < std::min(r.width(), r.height()); ++i)
    painter.drawRect(r.adjusted(i, i, -i - 1, -i - 1));
}

void TCanvasPen::Ellipse(const TPoint& a, const TPoint& b) {
  QImage view = FBitmap.View();
  if (view.isNull()) return;
  QPainter painter(&view);
  Prepare(painter);
  const QRect r = Normalised(a, b);
  FillShape(painter, BrushStyle, ToQColor(BrushColor), [&] { painter.drawEllipse(r.adjusted(0, 0, -1, -1)); });
  painter.setPen(QPen(ToQColor(PenColor), std::max(PenWidth, 1)));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(r.adjusted(0, 0, -1, -1));
}

void TCanvasPen::Dot(const TPoint& centre, int radius) {
  QImage view = FBitmap.View();
  if (view.isNull()) return;
  QPainter painter(&view);
  Prepare(painter);
  painter.setPen(QPen(ToQColor(PenColor), 1));
  painter.setBrush(ToQColor(BrushColor));
  // The box starts at centre - radius with side 2 * radius - 1, so radius 3 gives a width of 5.
  painter.drawEllipse(QRect(centre.X - radius, centre.Y - radius, 2 * radius - 1, 2 * radius - 1));
}

void TCanvasPen::ArrowHead(const TPoint& from, const TPoint& to) {
  const int w = PenWidth;
  TPoint first, second;
  if (from.X == to.X) {
    const int d = to.Y < from.Y ? w : -w;
    first = Point(to.X + w, to.Y + d);
    second = Point(to.X - w, to.Y + d);
  } else {
    // Turns the line's direction by a quarter of pi, using 3 pi/4 when the line runs leftward. c
    // and s are the wing offsets for a length of 2 * PenWidth.
    const double a = (to.X < from.X ? 3 * M_PI / 4 : M_PI / 4) -
                     std::atan(double(from.Y - to.Y) / double(from.X - to.X));
    const int c = int(Trunc(2 * w * std::cos(a))), s = int(Trunc(2 * w * std::sin(a)));
    first = Point(to.X - c, to.Y + s);
    second = from.X > to.X ? Point(to.X + s, to.Y + c) : Point(to.X - s, to.Y - c);
  }
  MoveTo(to);
  LineTo(first);
  MoveTo(to);
  LineTo(second);
}

TColor32 PainterColor(TColor color) {
  TColor32 c = SetAlpha(Color32FromColor(color), 255);
  // Only the RGB bits are compared. An exact 0xFF00FF drops its first component to 0xFE, which
  // keeps it visible.
  if ((c & 0xFFFFFFu) == 0xFF00FFu) c = Color32(0xFE, 0x00, 0xFF);
  return c;
}

TCanvasState SaveCanvasState(const TCanvasPen& pen) {
  return {pen.PenColor, pen.PenWidth, pen.BrushColor, pen.BrushStyle};
}

void RestoreCanvasState(TCanvasPen& pen, const TCanvasState& state) {
  pen.PenColor = state.PenColor;
  pen.PenWidth = state.PenWidth;
  pen.BrushColor = state.BrushColor;
  pen.BrushStyle = state.BrushStyle;
}

void DrawDot(TCanvasPen& pen, const TPoint& centre, int radius, TBrushStyle brushStyle) {
  // Only the width and brush style change, and restoring all four saved fields gives the caller
  // its pen back unchanged.
  const TCanvasState saved = SaveCanvasState(pen);
  pen.PenWidth = 1;
  pen.BrushStyle = brushStyle;
  pen.Dot(centre, radius);
  RestoreCanvasState(pen, saved);
}

}  // namespace zant
