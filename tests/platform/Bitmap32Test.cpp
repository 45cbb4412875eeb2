#include <gtest/gtest.h>

#include "Bitmap32.h"
#include "Errors.h"

using namespace zant;

TEST(Bitmap32, SetSizeClearsAndRefusesHugeSizes) {
  TBitmap32 b(3, 2);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Pixel(2, 1), 0u);
  EXPECT_THROW(b.SetSize(30001, 1), EBitmapSize);
  EXPECT_THROW(b.SetSize(20000, 20000), EBitmapSize);
  b.SetSize(0, 5);
  EXPECT_TRUE(b.Empty());
}

struct BlendCase { TColor32 f, b; uint32_t a; TColor32 expected; };
class BlendTable : public ::testing::TestWithParam<BlendCase> {};
TEST_P(BlendTable, MixesEveryChannelByEffectiveAlpha) {
  EXPECT_EQ(BlendColor32(GetParam().f, GetParam().b, GetParam().a), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, BlendTable, ::testing::Values(
  BlendCase{0xFFFFFFFF, 0xFF000000, 255, 0xFFFFFFFF},
  BlendCase{0xFFFFFFFF, 0xFF000000, 0, 0xFF000000},
  BlendCase{0xFFFFFFFF, 0xFF000000, 128, 0xFF808080},
  BlendCase{0x80FF0000, 0x01010101, 128, 0x41800000}));

TEST(Bitmap32, DrawModesOnTarget) {
  TBitmap32 dst(2, 1);
  dst.Clear(0xFF000000);
  TBitmap32 src(2, 1);
  src.SetPixel(0, 0, 0x80FFFFFF);
  src.SetPixel(1, 0, 0xFFFF00FF);

  TBitmap32 d1(dst);
  src.DrawMode = TDrawMode::dmOpaque;
  src.DrawTo(d1, 0, 0);
  EXPECT_EQ(d1.Pixel(0, 0), 0x80FFFFFFu);

  TBitmap32 d2(dst);
  src.DrawMode = TDrawMode::dmBlend;
  src.MasterAlpha = 255;
  src.DrawTo(d2, 0, 0);
  EXPECT_EQ(d2.Pixel(0, 0), BlendColor32(0x80FFFFFF, 0xFF000000, 0x80));
  EXPECT_EQ(d2.Pixel(1, 0), 0xFFFF00FFu);

  TBitmap32 d3(dst);
  src.DrawMode = TDrawMode::dmTransparent;
  src.OuterColor = 0xFFFF00FF;
  src.DrawTo(d3, 0, 0);
  EXPECT_EQ(d3.Pixel(0, 0), 0x80FFFFFFu);
  EXPECT_EQ(d3.Pixel(1, 0), 0xFF000000u);
}

TEST(Bitmap32, DrawingIsClippedOnBothSides) {
  TBitmap32 dst(4, 4);
  TBitmap32 src(3, 3);
  src.Clear(0xFF112233);
  src.DrawTo(dst, -2, -2);
  EXPECT_EQ(dst.Pixel(0, 0), 0xFF112233u);
  EXPECT_EQ(dst.Pixel(1, 0), 0u);
  src.DrawTo(dst, 3, 3, Rect(-5, -5, 10, 10));
  EXPECT_EQ(dst.Pixel(3, 3), 0u);  // source rect starts outside: moved by the cut
  for (auto kind : {TResamplerKind::Nearest, TResamplerKind::Linear, TResamplerKind::Bicubic}) {
    src.Resampler = kind;
    src.DrawTo(dst, Rect(-100, -100, 100, 100));
    EXPECT_EQ(dst.Pixel(2, 2), 0xFF112233u);
  }
}

TEST(Bitmap32, TurnsAndFlips) {
  TBitmap32 b(2, 1);
  b.SetPixel(0, 0, 1);
  b.SetPixel(1, 0, 2);
  TBitmap32 r;
  b.RotateClockwise90(&r);
  ASSERT_EQ(r.Width(), 1);
  EXPECT_EQ(r.Pixel(0, 0), 1u);
  EXPECT_EQ(r.Pixel(0, 1), 2u);
  b.RotateCounterClockwise90(&r);
  EXPECT_EQ(r.Pixel(0, 0), 2u);
  b.FlipHorz();
  EXPECT_EQ(b.Pixel(0, 0), 2u);
}
