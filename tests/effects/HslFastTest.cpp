// The HSL adjustment's eight-at-a-time arithmetic against the two conversions it stands
// for, where the whole-colour-cube test cannot reach: every lightness and saturation the
// way back can start from, rows that end between groups of eight, and far-out offsets.
#include <gtest/gtest.h>

#include <climits>

#include "Arith.h"
#include "uColorAdjust.h"

namespace zant {
namespace {

TColor32 Expected(TColor32 c, int dH, int dS, int dL) {
  uint8_t h, s, l;
  Color32ToHSL(c, h, s, l);
  return HSLToColor32(h + dH, Clamp255(s + dS), Clamp255(l + dL)) | 0xFF000000u;
}

// Checks every pixel of a copy of the picture after the adjustment; false on the first
// difference, which it reports.
bool AdjustsLikeTheConversions(const TBitmap32& picture, int dH, int dS, int dL) {
  TBitmap32 b(picture);
  AdjustHSL(b, dH, dS, dL);
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) {
      const TColor32 expected = Expected(picture.Pixel(x, y), dH, dS, dL);
      if (b.Pixel(x, y) != expected) {
        ADD_FAILURE() << std::hex << "colour " << picture.Pixel(x, y) << " gave " << b.Pixel(x, y) << " not "
                      << expected << std::dec << " at offsets " << dH << ", " << dS << ", " << dL;
        return false;
      }
    }
  return true;
}

// Scattered colours and alphas: consecutive indices times a large odd number.
TBitmap32 ScatteredColours(int32_t w, int32_t h, uint32_t seed) {
  TBitmap32 b(w, h);
  for (int32_t i = 0; i < w * h; ++i) b.Bits()[i] = (uint32_t(i) + seed * 7919u) * 2654435761u;
  return b;
}

// A grey of lightness 128 takes every (lightness, saturation) pair to the way back
// through the offsets alone; the hue offset turns it through every sector and fraction.
// Eleven pixels: a group of eight and a padded rest.
TEST(HslFast, EveryLightnessAndSaturationComesBackAsTheConversionsGiveIt) {
  TBitmap32 picture(11, 1);
  const TColor32 colours[11] = {Color32(128, 128, 128), Color32(129, 128, 128), Color32(200, 100, 50),
                                Color32(50, 100, 200),  Color32(100, 200, 50),  Color32(255, 0, 25),
                                Color32(1, 0, 0),       Color32(255, 254, 255), Color32(128, 127, 128),
                                Color32(0, 0, 0),       Color32(255, 255, 255)};
  for (int32_t x = 0; x < 11; ++x) picture.SetPixel(x, 0, colours[x]);
#if defined(ZANT_PORTABLE_EFFECTS)
  // The plain form looks every step up in tables built for the offsets of a call, which
  // the whole-colour-cube test checks; here a spread of offsets is enough, as building
  // the tables 65536 times would take minutes.
  constexpr int kStride = 7;
#else
  constexpr int kStride = 1;
#endif
  for (int dL = -128; dL < 128; dL += kStride)
    for (int dS = 0; dS < 256; dS += kStride)
      ASSERT_TRUE(AdjustsLikeTheConversions(picture, (dL * 7 + dS * 3) & 0xFF, dS, dL));
}

TEST(HslFast, RowsOfEveryWidthEndAtTheirOwnLastPixel) {
  for (int32_t w = 1; w <= 17; ++w) ASSERT_TRUE(AdjustsLikeTheConversions(ScatteredColours(w, 3, uint32_t(w)), 77, -40, 25));
}

TEST(HslFast, OffsetsFarOutsideTheRangeWrapOrLimit) {
  const TBitmap32 picture = ScatteredColours(64, 8, 99);
  const struct {
    int h, s, l;
  } offsets[] = {{INT_MIN, -100000, 100000}, {1000003, 100000, -100000}, {-256, 255, -255}, {256, -256, 256}};
  for (const auto& o : offsets) EXPECT_TRUE(AdjustsLikeTheConversions(picture, o.h, o.s, o.l));
}

}  // namespace
}  // namespace zant
