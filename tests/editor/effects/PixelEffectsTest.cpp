/*
 * Tests the pixel effects on small bitmaps whose expected values can be worked out by hand.
 * Results are read back through the helpers below, either as a row-major list of pixels or as a
 * list of red components. Most inputs carry alpha 0, so AllOpaque shows that an effect sets alpha
 * 255 over the whole picture. Cases with an amount, size or step of 0 show an effect leaving the
 * bitmap as it was. AddNoise is checked against the shared random generator by seeding it twice
 * with the same value, so the test's own draws replay the effect's draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "EffectsFixtures.h"
#include "Random.h"
#include "uPixelEffects.h"

namespace zant {
namespace {

using test::FromPixels;
using test::Greys;
using test::Red;

// Copies Width times Height pixels starting at Bits, so rows are taken to follow each other with
// no padding; the product is formed in size_t.
std::vector<TColor32> PixelsOf(const TBitmap32& b) {
  return std::vector<TColor32>(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
}

std::vector<int> RedsOf(const TBitmap32& b) {
  std::vector<int> reds;
  for (TColor32 c : PixelsOf(b)) reds.push_back(RedComponent(c));
  return reds;
}

bool AllOpaque(const TBitmap32& b) {
  const auto pixels = PixelsOf(b);
  return std::all_of(pixels.begin(), pixels.end(), [](TColor32 c) { return AlphaComponent(c) == 255; });
}

// 5 x 4 greys 10y + x, alpha 0.
TBitmap32 Numbered() {
  // Pixel (x, y) gets the value 10y + x, so (3, 2) reads 23 and every value names the pixel it
  // came from.
  TBitmap32 b(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) b.SetPixel(x, y, Color32(uint8_t(10 * y + x), uint8_t(10 * y + x), uint8_t(10 * y + x), 0));
  return b;
}

TEST(PixelEffects, MosaicTakesEachBlocksTopLeftPixel) {
  TBitmap32 b = Numbered();
  // With blocks of 3 on a 5 x 4 picture, columns 0 to 2 copy column 0 and columns 3 and 4 copy
  // column 3. Rows 0 to 2 copy row 0 and row 3 copies itself, which gives 0,0,0,3,3 three times
  // and then 30,30,30,33,33.
  Mosaic(b, 3);  // the last block column and row are cut by the edge
  EXPECT_EQ(RedsOf(b), (std::vector<int>{0, 0, 0, 3, 3, 0, 0, 0, 3, 3, 0, 0, 0, 3, 3, 30, 30, 30, 33, 33}));
  EXPECT_TRUE(AllOpaque(b));
  // Sizes 0 and 1 keep every value, but each pixel still becomes opaque.
  for (int size : {0, 1}) {
    TBitmap32 same = Numbered();
    Mosaic(same, size);
    EXPECT_EQ(RedsOf(same), RedsOf(Numbered())) << size;
    EXPECT_TRUE(AllOpaque(same)) << size;
  }
}

TEST(PixelEffects, AddNoiseDrawsOneOffsetPerPixelAndAddsOnlyPositiveOnes) {
  // These ranges leave every value as it was, while alpha still becomes 255.
  for (uint32_t range : {0u, 1u}) {
    TBitmap32 b = Greys(3, 1, {0, 100, 255}, 0);
    AddNoise(b, range);
    EXPECT_EQ(RedsOf(b), (std::vector<int>{0, 100, 255}));
    EXPECT_TRUE(AllOpaque(b));
  }
  TBitmap32 b(20, 20);
  b.Clear(Color32(100, 200, 0, 0));
  // Draws the same 400 numbers that AddNoise draws after the reseed, one per pixel in row order,
  // and turns each into the offset it adds: a draw of 700 gives 200, and any draw under 500 gives
  // 0.
  RandSeed(99);
  std::vector<int> offsets;
  for (int i = 0; i < 400; ++i) offsets.push_back(std::clamp(Random(1000) - 500, 0, 255));
  RandSeed(99);
  AddNoise(b, 1000);
  int unchanged = 0;
  for (int i = 0; i < 400; ++i) {
    const int n = offsets[size_t(i)];
    unchanged += n == 0;
    // Blue starts at 0, so it equals the offset, and green is capped at 255: an offset of 80 turns
    // (100, 200, 0) into (180, 255, 80).
    ASSERT_EQ(b.Bits()[i], Color32(uint8_t(std::min(100 + n, 255)), uint8_t(std::min(200 + n, 255)), uint8_t(n))) << i;
  }
  EXPECT_GT(unchanged, 150);  // negative draws (about half) add nothing
  EXPECT_LT(unchanged, 250);
}

TEST(PixelEffects, SplitBlurReadsRewrittenPixelsAboveAndLeft) {
  TBitmap32 b = Greys(3, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90}, 0);
  SplitBlur(b, 1);
  EXPECT_EQ(RedsOf(b), (std::vector<int>{30, 40, 45, 55, 58, 60, 56, 57, 58}));
  EXPECT_TRUE(AllOpaque(b));
}

TEST(PixelEffects, SplitBlurKeepsSamplesInsideWhenTheDistanceReachesTheSize) {
  // One pixel wide: the right-hand fallback W - x points past the picture for x = 0.
  TBitmap32 column = Greys(1, 3, {10, 20, 30});
  // A picture one pixel wide at distance 1 has no neighbour on either side, yet every sample must
  // stay inside the picture.
  SplitBlur(column, 1);
  EXPECT_EQ(RedsOf(column), (std::vector<int>{15, 22, 22}));
  // Distance beyond both sides, in colour so each channel is checked on its own.
  TBitmap32 b = FromPixels(2, 2, {Color32(0, 255, 10), Color32(40, 215, 20), Color32(80, 175, 30), Color32(120, 135, 40)});
  // Distance 5 runs past both sides of a 2 x 2 picture; the channels rise and fall in different
  // directions, so a mix-up between them would show.
  SplitBlur(b, 5);
  EXPECT_EQ(PixelsOf(b), (std::vector<TColor32>{Color32(60, 195, 25), Color32(80, 175, 30), Color32(100, 155, 35),
                                                Color32(120, 135, 40)}));
  TBitmap32 untouched = Greys(2, 1, {1, 2}, 0);
  // Distance 0 leaves the pixel as it was, alpha 0 included.
  SplitBlur(untouched, 0);
  EXPECT_EQ(untouched.Pixel(0, 0), Color32(1, 1, 1, 0));
}

TEST(PixelEffects, BlurRunsOneSplitBlurMoreThanItsPasses) {
  for (int passes : {0, 2}) {
    TBitmap32 expected = Numbered();
    // The reference is passes + 1 split blurs at distance 1, so 0 passes still blur once.
    for (int i = 0; i <= passes; ++i) SplitBlur(expected, 1);
    TBitmap32 b = Numbered();
    Blur(b, passes);
    EXPECT_EQ(PixelsOf(b), PixelsOf(expected)) << passes;
  }
}

// One case for a parameterised suite: the effect's parameter, the input values and the values
// expected back.
struct LevelCase {
  int parameter;
  std::vector<int> in, out;
};

class PosterizeCases : public ::testing::TestWithParam<LevelCase> {};
TEST_P(PosterizeCases, RoundsToMultiplesWithHalvesToEven) {
  const LevelCase& c = GetParam();
  TBitmap32 b(int32_t(c.in.size()), 1);
  // Red and blue carry the value and green stays 0, so the comparison also checks that green is
  // left alone and that alpha ends as the three-argument Color32 gives it.
  for (size_t i = 0; i < c.in.size(); ++i) b.Bits()[i] = Color32(uint8_t(c.in[i]), 0, uint8_t(c.in[i]), 0);
  Posterize(b, c.parameter);
  for (size_t i = 0; i < c.out.size(); ++i)
    EXPECT_EQ(b.Bits()[i], Color32(uint8_t(c.out[i]), 0, uint8_t(c.out[i]))) << "step " << c.parameter << " value " << c.in[i];
}
// Each value is divided by the step and rounded, a half going to the even multiple, then capped at
// 255. With step 2, both 3 and 5 give 4, and 255 (127.5, rounded to 128, so 256) gives 255. With
// step 100, 150 gives 200 and 50 gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, PosterizeCases, ::testing::Values(
    LevelCase{170, {84, 85, 86, 254, 255}, {0, 0, 170, 170, 255}},
    LevelCase{2, {1, 3, 5, 7, 255}, {0, 4, 4, 8, 255}},
    LevelCase{100, {49, 50, 150, 250}, {0, 0, 200, 200}},
    LevelCase{1, {0, 77, 255}, {0, 77, 255}}));

TEST(PixelEffects, PosterizeStepZeroChangesNothing) {
  TBitmap32 b = Greys(2, 1, {3, 200}, 0);
  Posterize(b, 0);
  EXPECT_EQ(PixelsOf(b), PixelsOf(Greys(2, 1, {3, 200}, 0)));
}

struct SolarizeCase {
  int threshold;
  TColor32 in, out;
};

class SolarizeCases : public ::testing::TestWithParam<SolarizeCase> {};
TEST_P(SolarizeCases, InvertsPixelsWhoseMeanIsAboveTheThreshold) {
  TBitmap32 b = FromPixels(1, 1, {GetParam().in});
  Solarize(b, GetParam().threshold);
  EXPECT_EQ(b.Pixel(0, 0), GetParam().out);
}
// The whole-number mean of the three channels must be strictly above the threshold for each
// channel to be inverted. (100, 101, 101) has mean 302 div 3 = 100 and stays, while (101, 101,
// 101) becomes 154 in each channel. (255, 0, 0) has mean 85 and is inverted at threshold 84.
INSTANTIATE_TEST_SUITE_P(Cases, SolarizeCases, ::testing::Values(
    SolarizeCase{255, Color32(255, 255, 255, 0), Color32(255, 255, 255)},
    SolarizeCase{0, Color32(1, 1, 1, 0), Color32(254, 254, 254)},
    SolarizeCase{0, Color32(0, 0, 2, 0), Color32(0, 0, 2)},  // mean 2 div 3 = 0
    SolarizeCase{100, Color32(100, 101, 101), Color32(100, 101, 101)},
    SolarizeCase{100, Color32(101, 101, 101), Color32(154, 154, 154)},
    SolarizeCase{84, Color32(255, 0, 0), Color32(0, 255, 255)}));

TEST(PixelEffects, TwistAndFishEyeWithAmountZeroChangeNothing) {
  TBitmap32 b = Numbered();
  Twist(b, 0);
  FishEye(b, 0);
  EXPECT_EQ(PixelsOf(b), PixelsOf(Numbered()));
}

TEST(PixelEffects, TwistTurnsByAQuarterPlusTheSwirl) {
  // 5 x 5 greys 10y + x; with a very large amount the swirl vanishes and the source of
  // (x, y) is the point a quarter turn back round the centre (2, 2).
  TBitmap32 b(5, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) b.SetPixel(x, y, Color32(uint8_t(10 * y + x), 0, 0, 0));
  // An amount of a million makes the swirl negligible, leaving only the quarter turn, which is
  // checked on the centre's four neighbours.
  Twist(b, 1000000);
  EXPECT_EQ(Red(b, 2, 2), 22);  // the centre
  EXPECT_EQ(Red(b, 3, 2), 32);  // from (2, 3)
  EXPECT_EQ(Red(b, 2, 1), 23);  // from (3, 2)
  EXPECT_EQ(Red(b, 1, 2), 12);  // from (2, 1)
  EXPECT_EQ(Red(b, 2, 3), 21);  // from (1, 2)
  EXPECT_TRUE(AllOpaque(b));

  // A flat picture looks the same under any mapping of its pixels, so only alpha can change.
  TBitmap32 flat = test::Uniform(6, 4, Color32(30, 60, 90, 0));
  Twist(flat, 3);
  EXPECT_EQ(PixelsOf(flat), PixelsOf(test::Uniform(6, 4, Color32(30, 60, 90))));
}

TEST(PixelEffects, FishEyeTurnsTheNearCentreInsideOut) {
  // 4 x 4, amount 10: k = 4, so a point at distance 1 from the centre (2, 2) maps to
  // distance 8 on the far side, which wraps round onto the centre's own row or column.
  TBitmap32 b(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) b.SetPixel(x, y, Color32(uint8_t(10 * y + x), 0, 0, 0));
  FishEye(b, 10);
  // The centre and its four neighbours all read the centre's value, 22.
  for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {1, 2}, {2, 3}, {2, 1}}) EXPECT_EQ(Red(b, x, y), 22) << x << "," << y;
  EXPECT_TRUE(AllOpaque(b));
}

TEST(PixelEffects, FishEyeFarPointsStayDefined) {
  // Large amounts put source points far beyond 32-bit coordinates; they still wrap onto
  // a pixel of the picture.
  for (Extended amount : {1e9L, 1e12L, 1e30L}) {
    TBitmap32 b(5, 3);
    for (int i = 0; i < 15; ++i) b.Bits()[i] = Color32(uint8_t(i * 17), uint8_t(255 - i), 7);
    // The 15 source colours are distinct, since red is i * 17; every result pixel must be one of
    // them, whatever the amount.
    const std::set<TColor32> sources(b.Bits(), b.Bits() + 15);
    FishEye(b, amount);
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(sources.count(b.Bits()[i])) << double(amount) << " pixel " << i;
  }
  // A 1 x 1 picture can only map onto its own pixel, yet its alpha still changes to the
  // three-argument Color32 value.
  TBitmap32 one = FromPixels(1, 1, {Color32(1, 2, 3, 0)});
  FishEye(one, 1e9L);
  EXPECT_EQ(one.Pixel(0, 0), Color32(1, 2, 3));
}

}  // namespace
}  // namespace zant
