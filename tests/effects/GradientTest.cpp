#include "uGradient.h"

#include <gtest/gtest.h>

namespace zant {
namespace {

TBitmap32 Paint(int style, TColor from, TColor to) {
  TBitmap32 b;
  TGradient().PaintPattern(b, TGradientStyle(style), from, to);
  return b;
}

struct SizeCase {
  int style, w, h;
};
class GradientSize : public ::testing::TestWithParam<SizeCase> {};

// Every style, swept pixel by pixel: the pattern has its size and, painted from black to
// white, every pixel is an opaque grey (a ramp entry). The sanitizer build catches an
// index outside the ramp.
TEST_P(GradientSize, HasItsSizeAndOnlyRampColours) {
  const TBitmap32 b = Paint(GetParam().style, clBlack, clWhite);
  ASSERT_EQ(b.Width(), GetParam().w);
  ASSERT_EQ(b.Height(), GetParam().h);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TColor32 c = b.Pixel(x, y);
      ASSERT_EQ(c, Color32(RedComponent(c), RedComponent(c), RedComponent(c))) << x << "," << y;
    }
  // One colour at both ends gives a uniform pattern.
  const TBitmap32 flat = Paint(GetParam().style, clTeal, clTeal);
  for (int i = 0; i < flat.Width() * flat.Height(); ++i) ASSERT_EQ(flat.Bits()[i], Color32(0, 128, 128));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, GradientSize,
    ::testing::Values(SizeCase{0, 362, 362}, SizeCase{1, 362, 181}, SizeCase{2, 362, 181}, SizeCase{3, 181, 362},
                      SizeCase{4, 181, 362}, SizeCase{5, 181, 181}, SizeCase{6, 181, 181}, SizeCase{7, 181, 181},
                      SizeCase{8, 181, 181}, SizeCase{9, 256, 1}, SizeCase{10, 1, 256}, SizeCase{11, 1, 512},
                      SizeCase{12, 512, 1}, SizeCase{13, 128, 129}, SizeCase{14, 128, 129}, SizeCase{15, 256, 256},
                      SizeCase{16, 256, 256}, SizeCase{17, 129, 256}, SizeCase{18, 129, 256}, SizeCase{19, 256, 129},
                      SizeCase{20, 256, 129}, SizeCase{21, 256, 256}, SizeCase{22, 256, 256}));

struct SpotCase {
  int style, x, y, index;
};
class GradientSpot : public ::testing::TestWithParam<SpotCase> {};

// From black to white ramp entry i is grey i, so a pixel shows its ramp index.
TEST_P(GradientSpot, PixelHasItsRampEntry) {
  const SpotCase c = GetParam();
  const TBitmap32 b = Paint(c.style, clBlack, clWhite);
  EXPECT_EQ(RedComponent(b.Pixel(c.x, c.y)), c.index);
}

INSTANTIATE_TEST_SUITE_P(
    Spots, GradientSpot,
    ::testing::Values(
        // Radial: both middle lines are distance 0; the far corner is Round(254.56).
        SpotCase{0, 180, 180, 0}, SpotCase{0, 181, 181, 0}, SpotCase{0, 180, 181, 0}, SpotCase{0, 0, 0, 255},
        SpotCase{0, 361, 361, 255}, SpotCase{0, 0, 180, 180}, SpotCase{1, 180, 0, 0}, SpotCase{1, 0, 180, 255},
        SpotCase{2, 180, 180, 0}, SpotCase{3, 0, 180, 0}, SpotCase{4, 180, 181, 0}, SpotCase{5, 0, 0, 0},
        SpotCase{5, 3, 4, 5}, SpotCase{5, 180, 180, 255}, SpotCase{6, 180, 0, 0}, SpotCase{7, 0, 180, 0},
        SpotCase{8, 180, 180, 0}, SpotCase{8, 0, 0, 255},
        // Straight and reflected.
        SpotCase{9, 77, 0, 77}, SpotCase{10, 0, 77, 77}, SpotCase{11, 0, 0, 255}, SpotCase{11, 0, 255, 0},
        SpotCase{11, 0, 256, 0}, SpotCase{11, 0, 511, 255}, SpotCase{12, 0, 0, 255}, SpotCase{12, 256, 0, 0},
        SpotCase{12, 511, 0, 255},
        // Diagonals.
        SpotCase{13, 0, 0, 0}, SpotCase{13, 127, 128, 255}, SpotCase{14, 127, 0, 0}, SpotCase{14, 0, 128, 255},
        SpotCase{15, 0, 0, 255}, SpotCase{15, 127, 127, 1}, SpotCase{15, 128, 127, 0}, SpotCase{15, 255, 255, 255},
        SpotCase{16, 9, 9, 0}, SpotCase{16, 255, 0, 255}, SpotCase{16, 0, 255, 255},
        // Arrows.
        SpotCase{17, 0, 0, 255}, SpotCase{17, 128, 127, 0}, SpotCase{17, 128, 128, 0}, SpotCase{17, 0, 255, 255},
        SpotCase{18, 0, 127, 0}, SpotCase{18, 128, 0, 255}, SpotCase{18, 0, 128, 0}, SpotCase{18, 128, 255, 255},
        SpotCase{19, 0, 0, 255}, SpotCase{19, 127, 128, 0}, SpotCase{19, 128, 128, 0}, SpotCase{19, 255, 0, 255},
        SpotCase{20, 127, 0, 0}, SpotCase{20, 0, 128, 255}, SpotCase{20, 128, 0, 0}, SpotCase{20, 255, 128, 255},
        // Diamond and butterfly.
        SpotCase{21, 0, 0, 255}, SpotCase{21, 255, 0, 255}, SpotCase{21, 0, 255, 255}, SpotCase{21, 255, 255, 255},
        SpotCase{21, 127, 127, 1}, SpotCase{21, 128, 128, 1}, SpotCase{22, 0, 127, 1}, SpotCase{22, 127, 0, 255},
        SpotCase{22, 128, 0, 255}, SpotCase{22, 0, 128, 0}, SpotCase{22, 128, 255, 255}));

TEST(GradientRamp, RunsPerChannelAndTruncatesTowardZero) {
  // White to black falls at once: entry 1 is 255 + (-255 div 255) = 254.
  const TBitmap32 down = Paint(9, clWhite, clBlack);
  EXPECT_EQ(down.Pixel(1, 0), Color32(254, 254, 254));
  EXPECT_EQ(down.Pixel(255, 0), Color32(0, 0, 0));
  // Red to blue: TColor keeps red in its low byte.
  const TBitmap32 rb = Paint(9, clRed, clBlue);
  EXPECT_EQ(rb.Pixel(0, 0), Color32(255, 0, 0));
  EXPECT_EQ(rb.Pixel(255, 0), Color32(0, 0, 255));
  // 100 x (0 - 255) div 255 + 255 = 155; 100 x 255 div 255 = 100.
  EXPECT_EQ(rb.Pixel(100, 0), Color32(155, 0, 100));
  // System colours are resolved first.
  const TBitmap32 face = Paint(9, clBtnFace, clBtnFace);
  EXPECT_EQ(face.Pixel(0, 0), Color32FromColor(clBtnFace));
}

TEST(GradientRamp, StylesOutsideTheListLeaveTheBitmap) {
  for (int style : {-1, 23, 1000}) {
    TBitmap32 b(3, 2);
    b.Clear(Color32(1, 2, 3));
    TGradient().PaintPattern(b, TGradientStyle(style), clBlack, clWhite);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Pixel(2, 1), Color32(1, 2, 3));
  }
}

}  // namespace
}  // namespace zant
