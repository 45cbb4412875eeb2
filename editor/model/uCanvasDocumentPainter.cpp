// TCanvasDocument's painter: the tools and their settings, the drag that draws a stroke
// or a shape on the painter layer, and wiping it.
#include <algorithm>
#include <atomic>

#include "Arith.h"
#include "CanvasPainter.h"
#include "SplitRows.h"
#include "uCanvasDocument.h"

namespace zant {

void TCanvasDocument::ResetPainter(const TPainterSettings& settings) {
  FPainter = settings;
  FPaintTool = TPaintTool::Pen;
  FLastDrawTool = TPaintTool::Pen;
  FLastShapeTool = TPaintTool::Line;
}

void TCanvasDocument::ShowToolPage(bool shapes) {
  if (shapes && !IsShapeTool(FPaintTool)) {
    FLastDrawTool = FPaintTool;
    FPaintTool = FLastShapeTool;
  } else if (!shapes && IsShapeTool(FPaintTool)) {
    FLastShapeTool = FPaintTool;
    FPaintTool = FLastDrawTool;
  }
  FShapeLayer->SetVisible(shapes);
}

void TCanvasDocument::PaintBegin(const TPoint& p) {
  FPainting = FEditMode == TEditMode::Painter && HasCanvas();
  FStartPoint = p;
}

void TCanvasDocument::PaintMove(const TPoint& p) {
  if (!FPainting || FEditMode != TEditMode::Painter || !HasCanvas()) return;
  if (!IsShapeTool(FPaintTool)) {
    TCanvasPen pen(FPainterLayer->Bitmap);
    pen.PenPos = FStartPoint;
    pen.PenColor = FPaintTool == TPaintTool::Pen ? PainterColor(FPainter.PenColor) : kPainterKeyColor;
    pen.PenWidth = FPaintTool == TPaintTool::Pen ? FPainter.PenWidth : FPainter.EraserWidth;
    pen.LineTo(p);
    FStartPoint = p;  // the pen position follows the mouse
    FPainterLayer->Changed();
    return;
  }
  FShapeLayer->Bitmap.Clear(kPainterKeyColor);
  PaintShape(FShapeLayer->Bitmap, true, p);
  FShapeLayer->Changed();
}

void TCanvasDocument::PaintEnd(const TPoint& p) {
  const bool painting = FPainting;
  FPainting = false;
  if (!painting || !HasCanvas() || FEditMode != TEditMode::Painter) return;
  if (!IsShapeTool(FPaintTool)) return;
  // The drag began on the canvas; the shape ends wherever the mouse is.
  PaintShape(FPainterLayer->Bitmap, false, p);
  FPainterLayer->Changed();
  FShapeLayer->Bitmap.Clear(kPainterKeyColor);
  FShapeLayer->Changed();
}

void TCanvasDocument::PaintShape(TBitmap32& target, bool preview, const TPoint& p) {
  TCanvasPen pen(target);
  pen.PenColor = PainterColor(FPainter.ShapePenColor);
  pen.PenWidth = FPainter.ShapePenWidth;
  if (FPaintTool == TPaintTool::Line) {
    pen.BrushColor = pen.PenColor;
    const bool moved = !(p == FStartPoint);
    if (preview || moved) DrawDot(pen, FStartPoint, int(Trunc(1.5 * FPainter.ShapePenWidth)), TBrushStyle::Solid);
    pen.MoveTo(FStartPoint);
    pen.LineTo(p);
    if (preview || moved) DrawArrowHead(pen, FStartPoint, p);
    return;
  }
  pen.BrushColor = PainterColor(FPainter.ShapeBrushColor);
  pen.BrushStyle = FPainter.BrushStyle;
  if (FPaintTool == TPaintTool::Rectangle)
    pen.Rectangle(FStartPoint, p);
  else if (FPaintTool == TPaintTool::Ellipse)
    pen.Ellipse(FStartPoint, p);
}

void TCanvasDocument::ClearPainter() {
  for (TBitmapLayer* layer : {FPainterLayer, FShapeLayer}) {
    layer->Bitmap.OuterColor = kPainterKeyColor;
    if (!layer->Bitmap.Empty()) layer->Bitmap.Clear(kPainterKeyColor);
    layer->Changed();
  }
}

bool TCanvasDocument::HasStrokes() const {
  const TBitmap32& painter = FPainterLayer->Bitmap;
  const int32_t w = std::max(painter.Width(), 0), h = std::max(painter.Height(), 0);
  const TColor32 key = kPainterKeyColor & 0xFFFFFFu;
  // Every switch scans the whole photo-sized painter: on all cores, each stripe checked
  // a block at a time, which the compiler turns into vector code.
  std::atomic<bool> found{false};
  SplitRows(h, w, [&](int32_t first, int32_t last) {
    const TColor32* p = painter.ScanLine(first);
    const size_t n = size_t(w) * size_t(last - first);
    constexpr size_t kBlock = 256;
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
      TColor32 differ = 0;
      for (size_t j = 0; j < kBlock; ++j) differ |= p[i + j] ^ key;
      if (differ & 0xFFFFFFu) {
        found.store(true, std::memory_order_relaxed);
        return;
      }
      if ((i & 0xFFFF) == 0 && found.load(std::memory_order_relaxed)) return;
    }
    for (; i < n; ++i)
      if ((p[i] & 0xFFFFFFu) != key) {
        found.store(true, std::memory_order_relaxed);
        return;
      }
  });
  return found.load();
}

}  // namespace zant
