// Whole-bitmap resizing: shrinking averages what it covers, enlarging matches the stretch.
#include <gtest/gtest.h>

#include "Bitmap32.h"

namespace zant {
namespace {

// Colour follows the parity of x + y, so (0,0) is black and any two neighbours differ; every block
// of 5 x 5 pixels holds 13 of one colour and 12 of the other.
TBitmap32 Checkerboard(int32_t w, int32_t h) {
  TBitmap32 b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b.SetPixel(x, y, ((x + y) & 1) ? clWhite32 : clBlack32);
  return b;
}

class ShrinkWithoutAliasing : public ::testing::TestWithParam<TResamplerKind> {};

// Each of the 40 x 30 output pixels covers 5 x 5 source pixels, so a plain average gives 13/25 or
// 12/25 of 255 (about 133 or 122); the tolerance of 14 around 128 allows for the kernel's
// weighting, and two pixels at each edge are left unchecked.
TEST_P(ShrinkWithoutAliasing, AOnePixelCheckerboardBecomesEvenGrey) {
  // Reduced by 5 (odd, so nearest-style sampling would land on one colour only).
  const TBitmap32 board = Checkerboard(200, 150);
  TBitmap32 small;
  ResampleBitmap(board, small, 40, 30, GetParam());
  ASSERT_EQ(small.Width(), 40);
  ASSERT_EQ(small.Height(), 30);
  for (int32_t y = 2; y < 28; ++y)
    for (int32_t x = 2; x < 38; ++x) {
      const int g = GreenComponent(small.Pixel(x, y));
      EXPECT_NEAR(g, 128, 14) << x << "," << y;
      EXPECT_EQ(AlphaComponent(small.Pixel(x, y)), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, ShrinkWithoutAliasing,
                         ::testing::Values(TResamplerKind::Linear, TResamplerKind::Bicubic));

// Every kernel must give back a flat colour exactly, with no rounding drift, even at unrelated
// ratios such as 97 to 13 and 61 to 45. Nearest must copy a source pixel rather than blend two.
TEST(Resample, FlatColourStaysExactAndNearestPicksPixels) {
  TBitmap32 flat(97, 61);
  flat.Clear(Color32(10, 200, 77));
  for (TResamplerKind k : {TResamplerKind::Nearest, TResamplerKind::Linear, TResamplerKind::Bicubic}) {
    TBitmap32 out;
    ResampleBitmap(flat, out, 13, 45, k);
    for (int32_t i = 0; i < 13 * 45; ++i) ASSERT_EQ(out.Bits()[i], Color32(10, 200, 77));
  }
  TBitmap32 out;
  ResampleBitmap(Checkerboard(200, 150), out, 40, 30, TResamplerKind::Nearest);
  const TColor32 c = out.Pixel(3, 3);
  EXPECT_TRUE(c == clWhite32 || c == clBlack32);
}

// Each source pixel has its own colour, so a result shifted or weighted differently from DrawTo's
// stretch onto the whole 23 x 17 target fails the byte-for-byte comparison.
TEST(Resample, EnlargingMatchesTheStretchOfDrawTo) {
  TBitmap32 src(7, 5);
  for (int32_t i = 0; i < 35; ++i) src.Bits()[i] = Color32(uint8_t(i * 7), uint8_t(255 - i * 5), uint8_t(i * 3));
  for (TResamplerKind k : {TResamplerKind::Linear, TResamplerKind::Bicubic}) {
    TBitmap32 a, b(23, 17);
    ResampleBitmap(src, a, 23, 17, k);
    TBitmap32 s(src);
    s.Resampler = k;
    s.DrawTo(b, b.BoundsRect());
    ASSERT_EQ(a.Width(), 23);
    EXPECT_TRUE(std::equal(a.Bits(), a.Bits() + 23 * 17, b.Bits()));
  }
}

// A zero width empties the output even though the height is 5. The last call passes one bitmap as
// both source and target.
TEST(Resample, ZeroSizeEmptiesAndSameSizeCopies) {
  const TBitmap32 src = Checkerboard(4, 4);
  TBitmap32 out(3, 3);
  ResampleBitmap(src, out, 0, 5, TResamplerKind::Bicubic);
  EXPECT_TRUE(out.Empty());
  ResampleBitmap(src, out, 4, 4, TResamplerKind::Bicubic);
  EXPECT_TRUE(std::equal(out.Bits(), out.Bits() + 16, src.Bits()));
  ResampleBitmap(out, out, 2, 2, TResamplerKind::Linear);  // into itself
  EXPECT_EQ(out.Width(), 2);
}

}  // namespace
}  // namespace zant
