// Drawing on the editor's painter layers: pen strokes, the eraser, lines with a start
// dot and an arrow head, rectangles and ellipses. The layers hide the key colour, so
// everything is drawn without antialiasing (no half-magenta fringe) and writes its
// pixels exactly, alpha included.
#pragma once

#include "Bitmap32.h"
#include "Types.h"

namespace zant {

// The fill of rectangles and ellipses, numbered as the painter page's buttons: none (the
// outline only), solid, then hatches in the brush colour over what is there.
enum class TBrushStyle : uint8_t {
  None = 0,
  Solid = 1,
  Horizontal = 2,
  Vertical = 3,
  ForwardDiagonal = 4,
  BackwardDiagonal = 5,
  Cross = 6,
  DiagonalCross = 7,
};

class TCanvasPen {
 public:
  explicit TCanvasPen(TBitmap32& bitmap) : FBitmap(bitmap) {}

  TColor32 PenColor = clBlack32;
  int PenWidth = 1;
  TColor32 BrushColor = clWhite32;
  TBrushStyle BrushStyle = TBrushStyle::Solid;

  TPoint PenPos;
  void MoveTo(const TPoint& p) { PenPos = p; }
  // A stroke from the pen position to p, which becomes the pen position.
  void LineTo(const TPoint& p);
  // Corners in any order give the same shape.
  void Rectangle(const TPoint& a, const TPoint& b);
  void Ellipse(const TPoint& a, const TPoint& b);
  // A filled circle of the brush colour with a one-pixel outline, around centre.
  void Dot(const TPoint& centre, int radius);
  // Two strokes of the pen at `to`, pointing back along the line from `from`.
  void ArrowHead(const TPoint& from, const TPoint& to);

 private:
  TBitmap32& FBitmap;
};

// What the line tool changes on a pen and puts back afterwards.
struct TCanvasState {
  TColor32 PenColor = clBlack32;
  int PenWidth = 1;
  TColor32 BrushColor = clWhite32;
  TBrushStyle BrushStyle = TBrushStyle::Solid;
};
TCanvasState SaveCanvasState(const TCanvasPen& pen);
void RestoreCanvasState(TCanvasPen& pen, const TCanvasState& state);
// The line tool's start point: a circle of radius around centre with a one-pixel
// outline and brushStyle, the pen's own settings kept.
void DrawDot(TCanvasPen& pen, const TPoint& centre, int radius, TBrushStyle brushStyle);
// The line tool's arrow head at `to`, pointing back along the line from `from`.
inline void DrawArrowHead(TCanvasPen& pen, const TPoint& from, const TPoint& to) { pen.ArrowHead(from, to); }

// A colour the painter may use: the key colour itself would vanish, so it becomes the
// nearest colour that is not the key. Alpha is made opaque.
TColor32 PainterColor(TColor color);

}  // namespace zant
