// TCanvasDocument's painter: the tools and their settings, the drag that draws a stroke
// or a shape on the painter layer, and wiping it.
#include <algorithm>
#include <atomic>
#include <new>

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
  FPreviewRefused = false;
}

void TCanvasDocument::PaintCancel() {
  FPainting = false;
  DropShapePreview();
}

// The shape layer is a canvas-sized picture that shows only while a shape is dragged:
// made for the drag, so that an open photo holds no such block it does not use.
bool TCanvasDocument::MakeShapePreview() {
  TBitmap32& preview = FShapeLayer->Bitmap;
  if (preview.Width() == FCanvas.Width() && preview.Height() == FCanvas.Height()) return true;
  if (FPreviewRefused) return false;
  try {
    preview.SetSizeUninitialized(FCanvas.Width(), FCanvas.Height());
  } catch (const std::bad_alloc&) {
    // The drag goes on without its preview; the release draws the shape all the same.
    preview.Delete();
    FPreviewRefused = true;
    return false;
  }
  preview.OuterColor = kPainterKeyColor;
  preview.DrawMode = TDrawMode::dmTransparent;
  return true;
}

void TCanvasDocument::DropShapePreview() {
  if (FShapeLayer->Bitmap.Empty()) return;
  FShapeLayer->Bitmap.Delete();
  FShapeLayer->Changed();
}

// The painter layer holds a picture only once something is drawn on it: a photo opened
// and never painted on takes no canvas-sized block for it.
TBitmap32& TCanvasDocument::MakePainter() {
  TBitmap32& painter = FPainterLayer->Bitmap;
  if (painter.Width() == FCanvas.Width() && painter.Height() == FCanvas.Height()) return painter;
  painter.SetSizeUninitialized(FCanvas.Width(), FCanvas.Height());
  painter.Clear(kPainterKeyColor);
  painter.OuterColor = kPainterKeyColor;
  painter.DrawMode = TDrawMode::dmTransparent;
  return painter;
}

TBitmap32& TCanvasDocument::PainterForDrag() {
  try {
    return MakePainter();
  } catch (const std::bad_alloc&) {
    FPainting = false;
    throw;
  }
}

void TCanvasDocument::PaintMove(const TPoint& p) {
  if (!FPainting || FEditMode != TEditMode::Painter || !HasCanvas()) return;
  if (!IsShapeTool(FPaintTool)) {
    if (FPaintTool == TPaintTool::Eraser && FPainterLayer->Bitmap.Empty()) {
      FStartPoint = p;  // nothing drawn yet: nothing to rub out
      return;
    }
    TCanvasPen pen(PainterForDrag());
    pen.PenPos = FStartPoint;
    pen.PenColor = FPaintTool == TPaintTool::Pen ? PainterColor(FPainter.PenColor) : kPainterKeyColor;
    pen.PenWidth = FPaintTool == TPaintTool::Pen ? FPainter.PenWidth : FPainter.EraserWidth;
    pen.LineTo(p);
    FStartPoint = p;  // the pen position follows the mouse
    FPainterLayer->Changed();
    return;
  }
  if (!MakeShapePreview()) return;
  FShapeLayer->Bitmap.Clear(kPainterKeyColor);
  PaintShape(FShapeLayer->Bitmap, true, p);
  FShapeLayer->Changed();
}

void TCanvasDocument::PaintEnd(const TPoint& p) {
  const bool painting = FPainting;
  FPainting = false;
  // The preview goes first: its block can take the strokes when they have none yet.
  DropShapePreview();
  if (painting && HasCanvas() && FEditMode == TEditMode::Painter && IsShapeTool(FPaintTool)) {
    // The drag began on the canvas; the shape ends wherever the mouse is.
    PaintShape(MakePainter(), false, p);
    FPainterLayer->Changed();
  }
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
  if (!FPainterLayer->Bitmap.Empty()) FPainterLayer->Bitmap.Delete();
  FPainterLayer->Bitmap.OuterColor = kPainterKeyColor;
  FPainterLayer->Changed();
  DropShapePreview();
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
