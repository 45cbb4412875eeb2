/*
 * Tests the area-selection helpers on plainly filled pictures. The cases move a rectangle inside a
 * picture, paste an area through each selection shape's mask, copy an area that runs off the
 * picture, and lower red inside an elliptical selection. Rectangles exclude their right and bottom
 * edges, so Rect(5, 5, 15, 25) covers pixels 5 to 14 across.
 */
#include <gtest/gtest.h>

#include "uAreaSelection.h"

using namespace zant;

namespace {

TBitmap32 Filled(int w, int h, TColor32 c) {
  TBitmap32 b(w, h);
  b.Clear(c);
  return b;
}

TEST(AreaSelection, SnapMovesInsideWithoutResizing) {
  struct Row {
    TRect in, out;
  } rows[] = {
      {Rect(-20, 10, 30, 40), Rect(0, 10, 50, 40)},        // off the left edge
      {Rect(10, -5, 40, 25), Rect(10, 0, 40, 30)},         // off the top
      {Rect(80, 70, 120, 110), Rect(60, 60, 100, 100)},    // off the right and bottom
      {Rect(10, 10, 40, 40), Rect(10, 10, 40, 40)},        // inside: unchanged
      {Rect(-10, -10, 150, 50), Rect(0, 0, 100, 60)},      // wider than the picture: cut to it
  };
  // Rect(80, 70, 120, 110) is 40 wide, so it shifts to end at 100, which gives left 60. The
  // 160-wide rectangle keeps only the picture's width, from 0 to 100, and its height of 60 from
  // the top.
  for (const Row& r : rows) EXPECT_EQ(SnapRectInside(r.in, 100, 100), r.out) << r.in.Left << "," << r.in.Top;
}

TEST(AreaSelection, ShapeMasksAtCornersAndCentre) {
  const TRect r = Rect(10, 20, 70, 80);
  // Only shape 0 reaches the rectangle's corners; every other shape leaves them black while still
  // covering the centre.
  for (int shape = 0; shape < kSelectShapeCount; ++shape) {
    TBitmap32 picture = Filled(100, 100, clBlack32);
    ASSERT_TRUE(PasteArea(picture, Filled(5, 5, clWhite32), r, SelectShapeOf(shape))) << shape;
    EXPECT_EQ(picture.Pixel(40, 50), clWhite32) << "centre, shape " << shape;
    EXPECT_EQ(picture.Pixel(9, 50), clBlack32) << "outside, shape " << shape;
    EXPECT_EQ(picture.Pixel(10, 20) == clWhite32, shape == 0) << "top-left corner, shape " << shape;
    EXPECT_EQ(picture.Pixel(69, 79) == clWhite32, shape == 0) << "bottom-right corner, shape " << shape;
  }
  // The rounded rectangle's frame and clip agree: the path's corner is a sixth of each side.
  const QRectF corner = SelectionShapePath(TSelectShape::RoundRectangle, Rect(0, 0, 60, 120)).boundingRect();
  EXPECT_EQ(corner, QRectF(0, 0, 60, 120));
  // Near the left edge, a point close to the top falls in the cut-off corner, and a point further
  // down is inside.
  EXPECT_FALSE(SelectionShapePath(TSelectShape::RoundRectangle, Rect(0, 0, 60, 120)).contains(QPointF(0.2, 6)));
  EXPECT_TRUE(SelectionShapePath(TSelectShape::RoundRectangle, Rect(0, 0, 60, 120)).contains(QPointF(0.2, 11)));
}

TEST(AreaSelection, PasteNeedsTenPixelsAndCopyPadsOutsideBlack) {
  TBitmap32 picture = Filled(50, 50, clBlack32);
  // A width of 9 is refused and draws nothing; a width of 10 is accepted.
  EXPECT_FALSE(PasteArea(picture, Filled(9, 20, clWhite32), Rect(5, 5, 14, 25), TSelectShape::Rectangle));
  EXPECT_EQ(picture.Pixel(6, 6), clBlack32);
  EXPECT_TRUE(PasteArea(picture, Filled(10, 20, clWhite32), Rect(5, 5, 15, 25), TSelectShape::Rectangle));
  EXPECT_EQ(picture.Pixel(14, 24), clWhite32);
  EXPECT_EQ(picture.Pixel(15, 24), clBlack32);

  TBitmap32 area;
  // The rectangle starts 5 pixels left of the picture, so area columns 0 to 4 are black and column
  // 5 is the picture's column 0.
  CopyArea(Filled(20, 20, clWhite32), Rect(-5, 0, 5, 10), area);
  ASSERT_EQ(area.Width(), 10);
  EXPECT_EQ(area.Pixel(4, 0), clBlack32);
  EXPECT_EQ(area.Pixel(5, 0), clWhite32);
}

TEST(AreaSelection, RedEyeLowersRedDiscKeepsGreyAndOutside) {
  const TColor32 red = Color32(220, 40, 50), grey = Color32(200, 200, 200), skin = Color32(220, 170, 140);
  TBitmap32 picture = Filled(60, 40, skin);
  // Draws a red disc of radius under 6 round (20, 20), inside the selection Rect(10, 10, 30, 30).
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 30; ++x)
      if ((x - 20) * (x - 20) + (y - 20) * (y - 20) < 36) picture.SetPixel(x, y, red);
  picture.SetPixel(20, 12, grey);
  picture.SetPixel(55, 20, red);  // a red pixel outside the selection
  ASSERT_TRUE(RemoveRedEye(picture, Rect(10, 10, 30, 30)));
  // Red drops from 220 to (40 + 50) / 2 = 45, and green and blue are left alone.
  EXPECT_EQ(picture.Pixel(20, 20), Color32(45, 40, 50));  // red down to the mean of green and blue
  EXPECT_EQ(picture.Pixel(20, 12), grey);
  EXPECT_EQ(picture.Pixel(12, 20), skin);
  EXPECT_EQ(picture.Pixel(55, 20), red);
  // Near the ellipse's edge the change fades.
  TBitmap32 edge = Filled(20, 20, red);
  // The selection's ellipse fills the 20 x 20 picture: (10, 1) lies just inside its edge and gets
  // part of the change, while the corner (0, 0) lies outside it.
  RemoveRedEye(edge, Rect(0, 0, 20, 20));
  EXPECT_GT(RedComponent(edge.Pixel(10, 1)), 45);
  EXPECT_LT(RedComponent(edge.Pixel(10, 1)), 220);
  EXPECT_EQ(edge.Pixel(0, 0), red);
  // An empty selection changes nothing.
  EXPECT_FALSE(RemoveRedEye(edge, Rect(5, 5, 5, 5)));
  EXPECT_FALSE(RemoveRedEye(edge, Rect(30, 30, 40, 40)));
}

}  // namespace
