/*
 * Tests CutPolygon, which returns the polygon's bounding box with pixels outside the even-odd fill
 * set to 0, and ClampToPicture.
 */
#include <gtest/gtest.h>

#include "uLassoCut.h"

using namespace zant;

namespace {

// Each pixel's colour holds its own x and y, so a cut pixel shows where it came from.
TBitmap32 Picture(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(x, y, 7));
  return b;
}

TEST(LassoCut, WholePictureKeepsSizeAndPixels) {
  const TBitmap32 p = Picture(40, 30);
  const TBitmap32 cut = CutPolygon(p, {{0, 0}, {39, 0}, {39, 29}, {0, 29}});
  ASSERT_EQ(cut.Width(), 40);
  ASSERT_EQ(cut.Height(), 30);
  for (const TPoint q : {Point(0, 0), Point(39, 29), Point(20, 15), Point(39, 0)})
    EXPECT_EQ(cut.Pixel(q.X, q.Y), p.Pixel(q.X, q.Y)) << q.X << "," << q.Y;
}

TEST(LassoCut, OutsideTransparentAndCrossingPathEvenOdd) {
  const TBitmap32 p = Picture(40, 40);
  // A triangle: the corner opposite the hypotenuse is outside.
  const TBitmap32 tri = CutPolygon(p, {{10, 10}, {30, 10}, {10, 30}});
  // The bounding box 10..30 gives 21 columns. Cut pixel (20, 20) is picture (30, 30), past the
  // hypotenuse, while (3, 3) is picture (13, 13).
  ASSERT_EQ(tri.Width(), 21);
  EXPECT_EQ(tri.Pixel(20, 20), 0u);
  EXPECT_EQ(tri.Pixel(3, 3), p.Pixel(13, 13));
  // A star drawn in one stroke crosses itself; its centre is wound twice and left out.
  const TBitmap32 star = CutPolygon(p, {{20, 0}, {32, 39}, {0, 14}, {39, 14}, {8, 39}});
  ASSERT_EQ(star.Width(), 40);
  EXPECT_EQ(star.Pixel(20, 22), 0u);
  EXPECT_EQ(star.Pixel(20, 5), p.Pixel(20, 5));
  EXPECT_TRUE(CutPolygon(p, {}).Empty());
}

TEST(LassoCut, PointsArePulledOntoThePicture) {
  // Points are pulled to the nearest valid index, x 0 and y 29 in a 40 x 30 picture.
  EXPECT_EQ(ClampToPicture(Point(-5, 50), 40, 30), Point(0, 29));
  EXPECT_EQ(ClampToPicture(Point(12, 7), 40, 30), Point(12, 7));
}

}  // namespace
