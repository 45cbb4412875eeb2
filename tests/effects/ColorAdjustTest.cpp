/*
 * Tests the colour adjustment routines (RGB, HSL and CMYK offsets, brightness, contrast, gamma,
 * lookup tables, auto levels and a glow effect) on tiny bitmaps and on the 256-pixel grey ramp,
 * with exact expected colours. Most suites are parameterised: OffsetCase serves both the RGB and
 * the HSL offsets, and TableCase pairs a routine pointer with its argument and the ramp entries to
 * check. The last tests rebuild ApplyBBoshasy from AdjustBrightness, SplitBlur, average blending
 * and AdjustContrast, and compare it pixel for pixel.
 */
#include <gtest/gtest.h>

#include <map>

#include "EffectsFixtures.h"
#include "uBlendModes.h"
#include "uColorAdjust.h"
#include "uPixelEffects.h"

namespace zant {
namespace {

using test::FromPixels;
using test::GreyRamp;

// The change callback counts notifications, so each routine must neither resize an empty bitmap
// nor report a change to it.
TEST(ColorAdjust, EveryRoutineLeavesAnEmptyBitmapAlone) {
  TBitmap32 b;
  int changes = 0;
  b.SetOnChange([&] { ++changes; });
  AdjustRGB(b, 10, 10, 10);
  AdjustHSL(b, 10, 10, 10);
  AdjustCMYK(b, 10, 10, 10, 10);
  AdjustBrightness(b, 0.5);
  AdjustContrast(b, 0.5);
  AdjustGamma(b, 2);
  AutoLevels(b);
  AutoContrast(b);
  ApplyBBoshasy(b, 100, 0);
  TLookupTable t{};
  ApplyChannelLUTs(b, b, t, t, t);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(changes, 0);
}

// d1, d2 and d3 are the per-channel offsets: red, green and blue for AdjustRGB, and hue,
// saturation and lightness for AdjustHSL.
struct OffsetCase {
  TColor32 in;
  int d1, d2, d3;
  TColor32 out;
};

class AdjustRGBCases : public ::testing::TestWithParam<OffsetCase> {};
// Zero offsets still set alpha to 255. In the last case 250 + 10 is limited to 255, 5 - 10 to 0,
// and 128 + 127 lands exactly on 255.
TEST_P(AdjustRGBCases, AddsOffsetsLimitedAndOpaque) {
  TBitmap32 b = FromPixels(1, 1, {GetParam().in});
  AdjustRGB(b, GetParam().d1, GetParam().d2, GetParam().d3);
  EXPECT_EQ(b.Pixel(0, 0), GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(Cases, AdjustRGBCases, ::testing::Values(
    OffsetCase{Color32(10, 20, 30, 0), 0, 0, 0, Color32(10, 20, 30, 255)},
    OffsetCase{Color32(10, 20, 30, 9), 5, -5, 100, Color32(15, 15, 130)},
    OffsetCase{Color32(250, 5, 128), 10, -10, 127, Color32(255, 0, 255)}));

struct HSLCase {
  TColor32 color;
  uint8_t h, s, l;
};

class ColorToHSLCases : public ::testing::TestWithParam<HSLCase> {};
TEST_P(ColorToHSLCases, Converts) {
  // The outputs start at 99, so a component the conversion fails to write shows up as a mismatch.
  uint8_t h = 99, s = 99, l = 99;
  Color32ToHSL(GetParam().color, h, s, l);
  EXPECT_EQ(h, GetParam().h);
  EXPECT_EQ(s, GetParam().s);
  EXPECT_EQ(l, GetParam().l);
}
// All three outputs use a 0..255 scale. For (200, 100, 50), L = (200 + 50) / 2 = 125, and S = (200
// - 50) x 255 / 250 = 153 because L is below half.
INSTANTIATE_TEST_SUITE_P(Cases, ColorToHSLCases, ::testing::Values(
    HSLCase{Color32(255, 0, 0), 0, 255, 127},
    HSLCase{Color32(90, 90, 90), 0, 0, 90},
    HSLCase{Color32(200, 100, 50), 14, 153, 125},
    HSLCase{Color32(200, 50, 100), 240, 153, 125},  // hue -14 wraps through +510
    HSLCase{Color32(100, 200, 50), 71, 153, 125},
    HSLCase{Color32(50, 100, 200), 156, 153, 125},
    HSLCase{Color32(250, 200, 180), 12, 223, 215},  // light: S over 510 - Max - Min
    HSLCase{Color32(255, 0, 25), 250, 255, 127}));

struct HSLToColorCase {
  int h, s, l;
  TColor32 color;
};

class HSLToColorCases : public ::testing::TestWithParam<HSLToColorCase> {};
// The results keep alpha 0. Pure red comes back as (253, 1, 1) rather than exactly (255, 0, 0).
// Hue 85 + 256 gives the same colour as 85, so hue wraps modulo 256.
TEST_P(HSLToColorCases, ConvertsWithAlphaZero) {
  EXPECT_EQ(HSLToColor32(GetParam().h, GetParam().s, GetParam().l), GetParam().color);
}
INSTANTIATE_TEST_SUITE_P(Cases, HSLToColorCases, ::testing::Values(
    HSLToColorCase{0, 255, 127, Color32(253, 1, 1, 0)},
    HSLToColorCase{85, 255, 127, Color32(3, 253, 1, 0)},
    HSLToColorCase{170, 255, 127, Color32(1, 5, 253, 0)},
    HSLToColorCase{0, 0, 200, Color32(200, 200, 200, 0)},
    HSLToColorCase{0, 0, 0, 0},
    HSLToColorCase{0, 255, 200, Color32(255, 145, 145, 0)},
    HSLToColorCase{60, 100, 150, Color32(158, 192, 108, 0)},
    HSLToColorCase{85 + 256, 255, 127, Color32(3, 253, 1, 0)}));

class AdjustHSLCases : public ::testing::TestWithParam<OffsetCase> {};
// Grey 90 with saturation +100 turns reddish (hue 0), and lightness +200 saturates to white.
TEST_P(AdjustHSLCases, OffsetsInHSLAndKeepsThePhotoOpaque) {
  TBitmap32 b = FromPixels(1, 1, {GetParam().in});
  AdjustHSL(b, GetParam().d1, GetParam().d2, GetParam().d3);
  EXPECT_EQ(b.Pixel(0, 0), GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(Cases, AdjustHSLCases, ::testing::Values(
    OffsetCase{Color32(255, 0, 0), 0, 0, 0, Color32(253, 1, 1)},
    OffsetCase{Color32(90, 90, 90, 0), 0, 0, 0, Color32(90, 90, 90)},  // grey kept, made opaque
    OffsetCase{Color32(255, 0, 25), 10, 0, 0, Color32(253, 24, 1)},    // hue 250 + 10 wraps to 4
    OffsetCase{Color32(255, 0, 0), -10, 0, 0, Color32(253, 1, 61)},    // hue 0 - 10 wraps to 246
    OffsetCase{Color32(90, 90, 90), 0, 100, 0, Color32(125, 55, 55)},
    OffsetCase{Color32(255, 0, 0), 0, 0, 200, Color32(255, 255, 255)}));

// K is 255 minus the largest channel. For (200, 100, 50), K = 55, so C = 255 - 200 - 55 = 0, M =
// 100 and Y = 150.
TEST(ColorAdjust, CMYKConversions) {
  uint8_t c, m, y, k;
  RGBToCMYK(255, 255, 255, c, m, y, k);
  EXPECT_EQ((std::array<int, 4>{c, m, y, k}), (std::array<int, 4>{0, 0, 0, 0}));
  RGBToCMYK(0, 0, 0, c, m, y, k);
  EXPECT_EQ((std::array<int, 4>{c, m, y, k}), (std::array<int, 4>{0, 0, 0, 255}));
  RGBToCMYK(200, 100, 50, c, m, y, k);
  EXPECT_EQ((std::array<int, 4>{c, m, y, k}), (std::array<int, 4>{0, 100, 150, 55}));
  uint8_t r, g, b;
  CMYKToRGB(20, 200, 0, 55, r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{180, 0, 200}));  // M + K over 254 gives 0
}

struct CMYKCase {
  TColor32 in;
  int dC, dM, dK, dY;
  TColor32 out;
};

class AdjustCMYKCases : public ::testing::TestWithParam<CMYKCase> {};
// The parameter order dC, dM, dK, dY follows AdjustCMYK's own argument order. In the last case, C
// 0, M 100, Y 150 and K 55 become C 20, M 105, Y 180 and K 65. That gives R = 255 - 20 - 65 = 170,
// G = 85 and B = 10.
TEST_P(AdjustCMYKCases, OffsetsInTheOrderCyanMagentaBlackYellow) {
  const CMYKCase& t = GetParam();
  TBitmap32 b = FromPixels(1, 1, {t.in});
  AdjustCMYK(b, t.dC, t.dM, t.dK, t.dY);
  EXPECT_EQ(b.Pixel(0, 0), t.out);
}
INSTANTIATE_TEST_SUITE_P(Cases, AdjustCMYKCases, ::testing::Values(
    CMYKCase{Color32(255, 255, 255, 0), 0, 0, 0, 0, Color32(255, 255, 255)},
    CMYKCase{Color32(255, 255, 255, 0), 0, 0, 100, 0, Color32(155, 155, 155)},
    CMYKCase{Color32(0, 0, 0), 50, 50, 0, 50, Color32(0, 0, 0)},  // black stays black
    CMYKCase{Color32(200, 100, 50), 20, 5, 10, 30, Color32(170, 85, 10)}));

// Table routines on the 256-level ramp: the entries that depend on the 32-bit float steps
// and on halves going to even.
struct TableCase {
  // name labels failure messages.
  const char* name;
  void (*apply)(TBitmap32&, double);
  double value;
  // Ramp index to the expected level. Indices not listed are only checked for being grey and
  // opaque.
  std::map<int, int> entries;
};

class TableCases : public ::testing::TestWithParam<TableCase> {};
TEST_P(TableCases, MapsTheRampAndMakesItOpaque) {
  TBitmap32 ramp = GreyRamp();
  GetParam().apply(ramp, GetParam().value);
  for (int i = 0; i < 256; ++i) {
    const TColor32 p = ramp.Pixel(i, 0);
    ASSERT_EQ(AlphaComponent(p), 255) << i;
    ASSERT_TRUE(RedComponent(p) == GreenComponent(p) && GreenComponent(p) == BlueComponent(p)) << i;
    const auto it = GetParam().entries.find(i);
    if (it != GetParam().entries.end()) {
      EXPECT_EQ(RedComponent(p), it->second) << GetParam().name << " entry " << i;
    }
  }
}
// Builds a map that expects the same value at all 256 ramp indices, for tables that collapse to
// one level.
std::map<int, int> Everything(int value) {
  std::map<int, int> m;
  for (int i = 0; i < 256; ++i) m[i] = value;
  return m;
}
// Builds a map expecting every entry unchanged.
std::map<int, int> Identity() {
  std::map<int, int> m;
  for (int i = 0; i < 256; ++i) m[i] = i;
  return m;
}
// The listed edges include those where rounding a half to even changes the result, for example
// brightness 0.1 at indices 106 and 107 and contrast 1 at 63 and 64. Contrast -1 collapses
// everything to 128, and gamma 0 collapses everything to 255.
INSTANTIATE_TEST_SUITE_P(Cases, TableCases, ::testing::Values(
    TableCase{"brightness 0.1", AdjustBrightness, 0.1,
              {{0, 26}, {7, 33}, {11, 37}, {106, 131}, {107, 132}, {128, 154}, {200, 226}, {227, 253},
               {228, 254}, {229, 255}, {255, 255}}},
    TableCase{"brightness 1", AdjustBrightness, 1.0, Everything(255)},
    TableCase{"brightness -0.3", AdjustBrightness, -0.3, {{0, 0}, {76, 0}, {77, 1}, {89, 13}}},
    TableCase{"contrast -1", AdjustContrast, -1.0, Everything(128)},
    TableCase{"contrast 0", AdjustContrast, 0.0, Identity()},
    TableCase{"contrast 1", AdjustContrast, 1.0,
              {{0, 0}, {63, 0}, {64, 1}, {65, 3}, {127, 127}, {128, 129}, {129, 131}, {187, 247}, {191, 255}}},
    TableCase{"contrast -0.5", AdjustContrast, -0.5, {{0, 64}, {1, 64}, {2, 65}, {127, 127}, {128, 128}}},
    TableCase{"gamma 1", AdjustGamma, 1.0, Identity()},
    TableCase{"gamma 0", AdjustGamma, 0.0, Everything(255)},
    TableCase{"gamma 2.2", AdjustGamma, 2.2, {{10, 0}, {64, 12}, {128, 56}, {200, 149}, {254, 253}, {255, 255}}},
    TableCase{"gamma 0.5", AdjustGamma, 0.5, {{0, 0}, {1, 16}, {2, 23}, {10, 50}, {64, 128}, {128, 181}}},
    TableCase{"gamma 7 acts as 5", AdjustGamma, 7.0, {{128, 8}, {200, 76}}}));

struct RampCase {
  int loIndex, loValue, hiIndex, hiValue;
  std::map<int, int> entries;  // every other entry keeps its 7
};

class FillLevelRampCases : public ::testing::TestWithParam<RampCase> {};
// Entries outside the ramp must keep the prefilled 7. Ramp entries that are not listed are not
// checked.
TEST_P(FillLevelRampCases, WritesOnlyTheRamp) {
  TLookupTable t;
  t.fill(7);
  const RampCase& c = GetParam();
  FillLevelRamp(t, uint8_t(c.loIndex), uint8_t(c.loValue), uint8_t(c.hiIndex), uint8_t(c.hiValue));
  for (int i = 0; i < 256; ++i) {
    const auto it = c.entries.find(i);
    const bool inRamp = c.loIndex < c.hiIndex && i >= c.loIndex && i <= c.hiIndex;
    if (it != c.entries.end()) {
      EXPECT_EQ(t[i], it->second) << "entry " << i;
    } else if (!inRamp) {
      EXPECT_EQ(t[i], 7) << "entry " << i;
    }
  }
}
// Mapping 10..20 onto 0..255 steps by 25.5 per index. Index 11 gets 25.5 and 13 gets 76.5, which
// go to even as 25 and 76, while 19 gets 229.5, which goes to 230.
INSTANTIATE_TEST_SUITE_P(Cases, FillLevelRampCases, ::testing::Values(
    RampCase{0, 0, 255, 255, Identity()},
    RampCase{10, 0, 20, 255, {{9, 7}, {10, 0}, {11, 25}, {12, 51}, {13, 76}, {19, 230}, {20, 255}, {21, 7}}},
    RampCase{0, 255, 255, 0, {{0, 255}, {1, 254}, {128, 127}, {254, 1}, {255, 0}}},
    RampCase{30, 0, 30, 255, {{30, 7}}},             // one index: nothing written
    RampCase{20, 0, 10, 99, {{10, 99}, {20, 7}}}));  // reversed: only the top entry

// The 1 x 1 target is resized to the source's 2 x 1. Each channel goes through its own table, so
// red 10 becomes 245, and the output is opaque whatever the source alpha.
TEST(ColorAdjust, ApplyChannelLUTsMapsEachChannelAndSizesASmallerTarget) {
  TLookupTable red, green, blue;
  for (int i = 0; i < 256; ++i) {
    red[i] = uint8_t(255 - i);
    green[i] = 0;
    blue[i] = uint8_t(i);
  }
  const TBitmap32 src = FromPixels(2, 1, {Color32(10, 20, 30, 0), Color32(200, 100, 50, 9)});
  TBitmap32 dst(1, 1);
  ApplyChannelLUTs(dst, src, red, green, blue);
  ASSERT_EQ(dst.Width(), 2);
  EXPECT_EQ(dst.Pixel(0, 0), Color32(245, 0, 30));
  EXPECT_EQ(dst.Pixel(1, 0), Color32(55, 0, 50));
}

// When every channel already spans 0..255 the picture is left untouched, even the alphas 0 and 3.
TEST(ColorAdjust, AutoLevelsLeavesAFullRangePictureAsItIs) {
  const TBitmap32 original = FromPixels(2, 1, {Color32(0, 255, 0, 0), Color32(255, 0, 255, 3)});
  TBitmap32 b = original;
  AutoLevels(b);
  EXPECT_EQ(b.Pixel(0, 0), original.Pixel(0, 0));
  EXPECT_EQ(b.Pixel(1, 0), original.Pixel(1, 0));
}

// Red 50..150 is stretched to 0..255, so 100 maps to 50 x 255 / 100 = 127.5, which becomes 127.
// The constant green 77 stays, and every pixel becomes opaque.
TEST(ColorAdjust, AutoLevelsStretchesEachChannelAndKeepsAConstantOne) {
  // Red spans 50..150, green is 77 everywhere, blue spans 0..255.
  TBitmap32 b = FromPixels(3, 1, {Color32(50, 77, 0, 0), Color32(100, 77, 128, 0), Color32(150, 77, 255, 0)});
  AutoLevels(b);
  EXPECT_EQ(b.Pixel(0, 0), Color32(0, 77, 0));
  EXPECT_EQ(b.Pixel(1, 0), Color32(127, 77, 128));
  EXPECT_EQ(b.Pixel(2, 0), Color32(255, 77, 255));
}

// Each level drops by 10 and stops at 0, so 11 becomes 1 and 255 becomes 245. All pixels become
// opaque.
TEST(ColorAdjust, AutoContrastDarkensByTen) {
  TBitmap32 ramp = GreyRamp();
  AutoContrast(ramp);
  for (int i : {0, 5, 10}) EXPECT_EQ(ramp.Pixel(i, 0), Color32(0, 0, 0)) << i;
  EXPECT_EQ(ramp.Pixel(11, 0), Color32(1, 1, 1));
  EXPECT_EQ(ramp.Pixel(255, 0), Color32(245, 245, 245));
}

TEST(ColorAdjust, SoftGlowOnAFlatPictureIsItsThreeTables) {
  // Blurring and averaging a flat picture keep it flat, so only the brightening and
  // contrast tables show: 0.1 brighter, then 0.05, then contrast 0.1.
  for (int level : {0, 100, 200, 255}) {
    TBitmap32 flat = test::Greys(3, 3, {level, level, level, level, level, level, level, level, level});
    ApplyBBoshasy(flat, 30, 0);
    // The expected levels are the flat picture's result after the three tables: 0 becomes 30, 100
    // becomes 140, 200 becomes 250, and 255 stays 255.
    const int expected = level == 0 ? 30 : level == 100 ? 140 : level == 200 ? 250 : 255;
    EXPECT_EQ(flat.Pixel(1, 1), Color32(uint8_t(expected), uint8_t(expected), uint8_t(expected))) << level;
  }
}

TEST(ColorAdjust, SoftGlowBlursAmountDivFivePlusOneTimes) {
  const TBitmap32 original = test::Greys(4, 4, {0, 255, 0, 255, 255, 0, 255, 0, 0, 0, 255, 255, 90, 180, 30, 60});
  // The blur loop runs amount / 5 + 1 times, so amounts 4, 5 and 14 give 1, 2 and 3 passes.
  for (int amount : {4, 5, 14}) {
    TBitmap32 expected = original;
    AdjustBrightness(expected, 0.1);
    TBitmap32 glow = expected;
    for (int pass = 0; pass <= amount / 5; ++pass) SplitBlur(glow, 1);
    BlendByName(glow, expected, "average");
    AdjustBrightness(expected, 0.05);
    AdjustContrast(expected, 0.1);
    TBitmap32 b = original;
    ApplyBBoshasy(b, amount, 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(b.Bits()[i], expected.Bits()[i]) << "amount " << amount << " pixel " << i;
  }
  // An amount of 0 must leave the picture as it was.
  TBitmap32 unchanged = original;
  ApplyBBoshasy(unchanged, 0, 0);
  EXPECT_EQ(unchanged.Pixel(0, 0), original.Pixel(0, 0));
}

}  // namespace
}  // namespace zant
