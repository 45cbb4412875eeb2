#include <gtest/gtest.h>

#include "EffectsFixtures.h"
#include "uBlendModes.h"

namespace zant {
namespace {

using test::FromPixels;

struct BlendCase {
  const char* mode;
  TColor32 out;
};

// One pixel carries three channel pairs: red d = 200, s = 100; green d = s = 255;
// blue d = 0, s = 50.
class BlendCases : public ::testing::TestWithParam<BlendCase> {};
TEST_P(BlendCases, CombinesEachChannelAndMakesItOpaque) {
  const TBitmap32 src = FromPixels(1, 1, {Color32(100, 255, 50, 0)});
  TBitmap32 dst = FromPixels(1, 1, {Color32(200, 255, 0, 9)});
  EXPECT_TRUE(BlendByName(src, dst, QString::fromLatin1(GetParam().mode)));
  EXPECT_EQ(dst.Pixel(0, 0), GetParam().out) << GetParam().mode;
}
INSTANTIATE_TEST_SUITE_P(Cases, BlendCases, ::testing::Values(
    BlendCase{"additive", Color32(255, 255, 50)},
    BlendCase{"SUBTRACT", Color32(44, 254, 0)},  // d + s - 256, not d - s
    BlendCase{"Multiply", Color32(78, 254, 0)},  // 255 x 255 shr 8 = 254
    BlendCase{"divide", Color32(128, 255, 0)},   // (s shl 8) div d, 0 where d is 0
    BlendCase{"darkest", Color32(100, 255, 0)},
    BlendCase{"lightest", Color32(200, 255, 50)},
    BlendCase{"AvErAgE", Color32(150, 255, 25)},
    BlendCase{"Difference", Color32(100, 0, 50)}));

TEST(BlendModes, AverageOfEveryChannelPair) {
  // Pixel (d, s) carries d and s in every channel pairing: red (d, s), green (s, d),
  // blue (d, 255 - s).
  TBitmap32 src(256, 256), dst(256, 256);
  for (int d = 0; d < 256; ++d)
    for (int s = 0; s < 256; ++s) {
      dst.SetPixel(s, d, Color32(uint8_t(d), uint8_t(s), uint8_t(d), 0));
      src.SetPixel(s, d, Color32(uint8_t(s), uint8_t(d), uint8_t(255 - s), 0));
    }
  BlendByName(src, dst, "average");
  for (int d = 0; d < 256; ++d)
    for (int s = 0; s < 256; ++s)
      ASSERT_EQ(dst.Pixel(s, d), Color32(uint8_t((d + s) / 2), uint8_t((d + s) / 2), uint8_t((d + 255 - s) / 2)))
          << d << " " << s;
}

TEST(BlendModes, AnUnknownNameChangesNoPixelButSetsTheDrawing) {
  const TBitmap32 src = FromPixels(1, 1, {Color32(1, 2, 3)});
  TBitmap32 dst = FromPixels(1, 1, {Color32(4, 5, 6, 7)});
  dst.MasterAlpha = 10;
  int changes = 0;
  dst.SetOnChange([&] { ++changes; });
  EXPECT_TRUE(BlendByName(src, dst, "overlay"));
  EXPECT_EQ(dst.Pixel(0, 0), Color32(4, 5, 6, 7));
  EXPECT_EQ(dst.MasterAlpha, 255);
  EXPECT_EQ(dst.DrawMode, TDrawMode::dmBlend);
  EXPECT_EQ(changes, 1);
}

TEST(BlendModes, PicturesOfDifferentSizesAreRefused) {
  const TBitmap32 src(2, 1);
  TBitmap32 dst = FromPixels(1, 2, {Color32(4, 5, 6, 7), Color32(8, 9, 10, 11)});
  dst.MasterAlpha = 10;
  EXPECT_FALSE(BlendByName(src, dst, "additive"));
  EXPECT_EQ(dst.Pixel(0, 0), Color32(4, 5, 6, 7));
  EXPECT_EQ(dst.Pixel(0, 1), Color32(8, 9, 10, 11));
  EXPECT_EQ(dst.MasterAlpha, 10);
  EXPECT_EQ(dst.DrawMode, TDrawMode::dmOpaque);
}

}  // namespace
}  // namespace zant
