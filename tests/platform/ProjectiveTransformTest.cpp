// Perspective drawing: straight mappings reproduce the picture pixel for pixel, corners
// land where they were asked to, and a quad without area draws nothing.
#include <gtest/gtest.h>

#include "ProjectiveTransform.h"

using namespace zant;

namespace {

// Every pixel names its own place: red = x, green = y.
TBitmap32 Numbered(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), 0));
  return b;
}

TProjectiveTransformation Corners(const TBitmap32& src, double x0, double y0, double x1, double y1, double x2,
                                  double y2, double x3, double y3) {
  TProjectiveTransformation t;
  t.SrcRect = FloatRect(0, 0, src.Width() - 1, src.Height() - 1);
  t.X0 = x0; t.Y0 = y0; t.X1 = x1; t.Y1 = y1; t.X2 = x2; t.Y2 = y2; t.X3 = x3; t.Y3 = y3;
  return t;
}

}  // namespace

TEST(ProjectiveTransform, StraightMappingsCopyAndMirror) {
  const TBitmap32 src = Numbered(8, 6);
  TBitmap32 dst(8, 6);
  Transform(dst, src, Corners(src, 0, 0, 7, 0, 7, 5, 0, 5));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.Pixel(x, y), src.Pixel(x, y)) << x << "," << y;
  // Left and right swapped: a mirror image.
  dst.Clear(0);
  Transform(dst, src, Corners(src, 7, 0, 0, 0, 0, 5, 7, 5));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.Pixel(x, y), src.Pixel(7 - x, y)) << x << "," << y;
  // Twice the size, offset, with the linear resampler: the corners keep their colours.
  TBitmap32 big(30, 20);
  TBitmap32 smooth = src;
  smooth.Resampler = TResamplerKind::Linear;
  Transform(big, smooth, Corners(src, 2, 3, 16, 3, 16, 13, 2, 13));
  EXPECT_EQ(big.Pixel(2, 3), src.Pixel(0, 0));
  EXPECT_EQ(big.Pixel(16, 13), src.Pixel(7, 5));
  EXPECT_EQ(big.Pixel(1, 3), 0u);
  EXPECT_EQ(big.Pixel(17, 13), 0u);
}

TEST(ProjectiveTransform, TrapezoidCornersLandWhereAsked) {
  const TBitmap32 src = Numbered(10, 10);
  // A page seen in perspective: the right edge shorter and raised.
  const TProjectiveTransformation t = Corners(src, 0, 10, 30, 0, 30, 40, 0, 50);
  ASSERT_TRUE(t.IsValid());
  const TFloatPoint corners[4] = {{0, 10}, {30, 0}, {30, 40}, {0, 50}};
  const TFloatPoint sources[4] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};
  for (int i = 0; i < 4; ++i) {
    const TFloatPoint p = t.Transform(sources[i]);
    EXPECT_NEAR(p.X, corners[i].X, 1e-9);
    EXPECT_NEAR(p.Y, corners[i].Y, 1e-9);
    TFloatPoint back;
    ASSERT_TRUE(t.ReverseTransform(corners[i], back));
    EXPECT_NEAR(back.X, sources[i].X, 1e-9);
    EXPECT_NEAR(back.Y, sources[i].Y, 1e-9);
  }
  TFloatPoint outside;
  EXPECT_FALSE(t.ReverseTransform({27, 0}, outside));  // above the raised edge
  TBitmap32 dst(40, 60);
  Transform(dst, src, t);
  EXPECT_EQ(dst.Pixel(0, 10), src.Pixel(0, 0));
  EXPECT_EQ(dst.Pixel(30, 40), src.Pixel(9, 9));
  EXPECT_EQ(dst.Pixel(27, 0), 0u);
  EXPECT_EQ(dst.Pixel(0, 9), 0u);
}

TEST(ProjectiveTransform, QuadWithoutAreaOrOutsideDrawsNothing) {
  const TBitmap32 src = Numbered(10, 10);
  TBitmap32 dst(20, 20);
  dst.Clear(clWhite32);
  struct { double c[8]; } cases[] = {
      {{5, 0, 5, 2, 5, 18, 5, 16}},   // folded against the spine: all corners on x = 5
      {{0, 0, 10, 10, 20, 20, 5, 5}},  // all on one diagonal
      {{3, 3, 3, 3, 3, 3, 3, 3}},      // one point
  };
  for (const auto& k : cases) {
    const TProjectiveTransformation t = Corners(src, k.c[0], k.c[1], k.c[2], k.c[3], k.c[4], k.c[5], k.c[6], k.c[7]);
    EXPECT_FALSE(t.IsValid());
    Transform(dst, src, t);
  }
  // Far outside the target, and an empty source rectangle.
  Transform(dst, src, Corners(src, -1e9, -1e9, -1e9 + 5, -1e9, -1e9 + 5, -1e9 + 5, -1e9, -1e9 + 5));
  TProjectiveTransformation empty = Corners(src, 0, 0, 10, 0, 10, 10, 0, 10);
  empty.SrcRect = FloatRect(0, 0, 0, 9);
  Transform(dst, src, empty);
  for (int i = 0; i < 400; ++i) ASSERT_EQ(dst.Bits()[i], clWhite32);
}

TEST(ProjectiveTransform, BlendModeKeepsTheTargetUnderClearPixels) {
  TBitmap32 src(4, 4);
  src.Clear(0);  // fully transparent
  src.SetPixel(0, 0, clBlack32);
  src.DrawMode = TDrawMode::dmBlend;
  TBitmap32 dst(4, 4);
  dst.Clear(clWhite32);
  Transform(dst, src, Corners(src, 0, 0, 3, 0, 3, 3, 0, 3));
  EXPECT_EQ(dst.Pixel(0, 0), clBlack32);
  EXPECT_EQ(dst.Pixel(2, 2), clWhite32);
}
