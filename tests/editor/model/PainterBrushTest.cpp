#include <gtest/gtest.h>

#include <set>

#include "CanvasPainter.h"
#include "uCanvasDocument.h"

using namespace zant;

// Rectangles fill with none, a solid colour or one of six hatches. A hatch draws its
// lines in the brush colour exactly and leaves the pixels between them as they were,
// so the painter's see-through key shows through the gaps.
TEST(PainterBrush, HatchesDrawExactLinesAndKeepTheGaps) {
  const TColor32 brush = Color32(0, 128, 0);
  const TColor32 pen = Color32(255, 255, 0);
  for (int style = 0; style <= 7; ++style) {
    SCOPED_TRACE(style);
    TBitmap32 b(40, 40);
    b.Clear(kPainterKeyColor);
    TCanvasPen p(b);
    p.PenColor = pen;
    p.PenWidth = 1;
    p.BrushColor = brush;
    p.BrushStyle = TBrushStyle(style);
    p.Rectangle(Point(5, 5), Point(35, 35));
    std::set<TColor32> inside;
    for (int y = 8; y < 32; ++y)
      for (int x = 8; x < 32; ++x) inside.insert(b.Pixel(x, y));
    if (style == 0) {
      EXPECT_EQ(inside, std::set<TColor32>{kPainterKeyColor});
    } else if (style == 1) {
      EXPECT_EQ(inside, std::set<TColor32>{brush});
    } else {
      EXPECT_EQ(inside, (std::set<TColor32>{kPainterKeyColor, brush}));
    }
    EXPECT_EQ(b.Pixel(5, 20), pen);        // the outline
    EXPECT_EQ(b.Pixel(2, 2), kPainterKeyColor);  // outside untouched
  }
  // Horizontal lines run along rows: a row inside is all one colour.
  TBitmap32 b(40, 40);
  b.Clear(kPainterKeyColor);
  TCanvasPen p(b);
  p.BrushColor = brush;
  p.BrushStyle = TBrushStyle::Horizontal;
  p.Rectangle(Point(0, 0), Point(40, 40));
  for (int y = 2; y < 38; ++y) {
    std::set<TColor32> row;
    for (int x = 2; x < 38; ++x) row.insert(b.Pixel(x, y));
    EXPECT_EQ(row.size(), 1u) << y;
  }
}
