#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <set>
#include <vector>

#include "EffectsFixtures.h"
#include "Random.h"
#include "uPixelEffects.h"

namespace zant {
namespace {

using test::PixelsOf;

using test::FromPixels;
using test::Greys;
using test::Red;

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
  TBitmap32 b(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) b.SetPixel(x, y, Color32(uint8_t(10 * y + x), uint8_t(10 * y + x), uint8_t(10 * y + x), 0));
  return b;
}

TEST(PixelEffects, MosaicTakesEachBlocksTopLeftPixel) {
  TBitmap32 b = Numbered();
  Mosaic(b, 3);  // the last block column and row are cut by the edge
  EXPECT_EQ(RedsOf(b), (std::vector<int>{0, 0, 0, 3, 3, 0, 0, 0, 3, 3, 0, 0, 0, 3, 3, 30, 30, 30, 33, 33}));
  EXPECT_TRUE(AllOpaque(b));
  for (int size : {0, 1}) {
    TBitmap32 same = Numbered();
    Mosaic(same, size);
    EXPECT_EQ(RedsOf(same), RedsOf(Numbered())) << size;
    EXPECT_TRUE(AllOpaque(same)) << size;
  }
}

TEST(PixelEffects, AddNoiseDrawsOneOffsetPerPixelAndAddsOnlyPositiveOnes) {
  for (uint32_t range : {0u, 1u}) {
    TBitmap32 b = Greys(3, 1, {0, 100, 255}, 0);
    AddNoise(b, range);
    EXPECT_EQ(RedsOf(b), (std::vector<int>{0, 100, 255}));
    EXPECT_TRUE(AllOpaque(b));
  }
  TBitmap32 b(20, 20);
  b.Clear(Color32(100, 200, 0, 0));
  RandSeed(99);
  std::vector<int> offsets;
  for (int i = 0; i < 400; ++i) offsets.push_back(std::clamp(Random(1000) - 500, 0, 255));
  RandSeed(99);
  AddNoise(b, 1000);
  int unchanged = 0;
  for (int i = 0; i < 400; ++i) {
    const int n = offsets[size_t(i)];
    unchanged += n == 0;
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
  SplitBlur(column, 1);
  EXPECT_EQ(RedsOf(column), (std::vector<int>{15, 22, 22}));
  // Distance beyond both sides, in colour so each channel is checked on its own.
  TBitmap32 b = FromPixels(2, 2, {Color32(0, 255, 10), Color32(40, 215, 20), Color32(80, 175, 30), Color32(120, 135, 40)});
  SplitBlur(b, 5);
  EXPECT_EQ(PixelsOf(b), (std::vector<TColor32>{Color32(60, 195, 25), Color32(80, 175, 30), Color32(100, 155, 35),
                                                Color32(120, 135, 40)}));
  TBitmap32 untouched = Greys(2, 1, {1, 2}, 0);
  SplitBlur(untouched, 0);
  EXPECT_EQ(untouched.Pixel(0, 0), Color32(1, 1, 1, 0));
}

TEST(PixelEffects, BlurRunsOneSplitBlurMoreThanItsPasses) {
  for (int passes : {0, 2}) {
    TBitmap32 expected = Numbered();
    for (int i = 0; i <= passes; ++i) SplitBlur(expected, 1);
    TBitmap32 b = Numbered();
    Blur(b, passes);
    EXPECT_EQ(PixelsOf(b), PixelsOf(expected)) << passes;
  }
}

struct LevelCase {
  int parameter;
  std::vector<int> in, out;
};

class PosterizeCases : public ::testing::TestWithParam<LevelCase> {};
TEST_P(PosterizeCases, RoundsToMultiplesWithHalvesToEven) {
  const LevelCase& c = GetParam();
  TBitmap32 b(int32_t(c.in.size()), 1);
  for (size_t i = 0; i < c.in.size(); ++i) b.Bits()[i] = Color32(uint8_t(c.in[i]), 0, uint8_t(c.in[i]), 0);
  Posterize(b, c.parameter);
  for (size_t i = 0; i < c.out.size(); ++i)
    EXPECT_EQ(b.Bits()[i], Color32(uint8_t(c.out[i]), 0, uint8_t(c.out[i]))) << "step " << c.parameter << " value " << c.in[i];
}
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
INSTANTIATE_TEST_SUITE_P(Cases, SolarizeCases, ::testing::Values(
    SolarizeCase{255, Color32(255, 255, 255, 0), Color32(255, 255, 255)},
    SolarizeCase{0, Color32(1, 1, 1, 0), Color32(254, 254, 254)},
    SolarizeCase{0, Color32(0, 0, 2, 0), Color32(0, 0, 2)},  // mean 2 div 3 = 0
    SolarizeCase{100, Color32(100, 101, 101), Color32(100, 101, 101)},
    SolarizeCase{100, Color32(101, 101, 101), Color32(154, 154, 154)},
    SolarizeCase{84, Color32(255, 0, 0), Color32(0, 255, 255)}));

// ---- Twist and FishEye against the effects written out step by step: the point from
// atan, cos and sin (Twist) or the extended-precision inversion (FishEye), then the
// bilinear sampler with its wrapping, each pixel on its own. The effects must give
// exactly these pixels.

double HeldPoint(double v) {
  if (std::isnan(v)) return 0;
  return std::clamp(v, -4.0e18, 4.0e18);
}

void WrappedIndex(int64_t i, int32_t size, int32_t& index, int32_t& next) {
  if (i < 0) i = size - ((-i) % size) - 1;
  else if (i > size - 1) i = i % size;
  index = int32_t(i);
  next = index + 1 < size ? index + 1 : size - index - 1;
}

TColor32 WrittenSample(const TBitmap32& src, double sx, double sy) {
  sx = HeldPoint(sx);
  sy = HeldPoint(sy);
  const int64_t ix = int64_t(sx), iy = int64_t(sy);
  double wx0, wx1, wy0, wy1;
  if (sx >= 0) {
    wx1 = sx - double(ix);
    wx0 = 1 - wx1;
  } else {
    wx0 = double(ix) - sx;
    wx1 = 1 - wx0;
  }
  if (sy >= 0) {
    wy1 = sy - double(iy);
    wy0 = 1 - wy1;
  } else {
    wy0 = double(iy) - sy;
    wy1 = 1 - wy0;
  }
  int32_t x0, x1, y0, y1;
  WrappedIndex(ix, src.Width(), x0, x1);
  WrappedIndex(iy, src.Height(), y0, y1);
  const double w00 = wx0 * wy0, w10 = wx1 * wy0, w01 = wx0 * wy1, w11 = wx1 * wy1;
  TColor32 result = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    auto c = [&](int32_t x, int32_t y) { return double((src.Pixel(x, y) >> shift) & 0xFF); };
    const double v = c(x0, y0) * w00 + c(x1, y0) * w10 + c(x0, y1) * w01 + c(x1, y1) * w11;
    result |= TColor32(std::clamp<int64_t>(Round(v), 0, 255)) << shift;
  }
  return result;
}

// Every pixel sampled from the point that mapOffset(dx, dy, r, sx, sy) gives for its offset
// from the centre; the centre itself samples the centre.
TBitmap32 WrittenWarp(const TBitmap32& src, float cx, float cy,
                      const std::function<void(double, double, double, double&, double&)>& mapOffset) {
  TBitmap32 out(src.Width(), src.Height());
  for (int32_t y = 0; y < src.Height(); ++y)
    for (int32_t x = 0; x < src.Width(); ++x) {
      const double dx = x - double(cx), dy = y - double(cy);
      const double r = std::sqrt(dx * dx + dy * dy);
      double sx = cx, sy = cy;
      if (r != 0) mapOffset(dx, dy, r, sx, sy);
      out.SetPixel(x, y, WrittenSample(src, sx, sy));
    }
  return out;
}

TBitmap32 WrittenTwist(const TBitmap32& src, int amount) {
  const double quarter = 1.5707964;
  const float cx = float(src.Width() - 1) / 2, cy = float(src.Height() - 1) / 2;
  return WrittenWarp(src, cx, cy, [&](double dx, double dy, double r, double& sx, double& sy) {
    double a;
    if (dx != 0) {
      a = std::atan(dy / dx);
      if (dx < 0) a = double(a + std::numbers::pi_v<Extended>);
    } else {
      a = dy > 0 ? quarter : -quarter;
    }
    const double b = a - r / amount + quarter;
    sx = cx + r * std::cos(b);
    sy = cy + r * std::sin(b);
  });
}

TBitmap32 WrittenFishEye(const TBitmap32& src, Extended amount) {
  constexpr Extended kFloatMax = std::numeric_limits<float>::max();
  const float cx = float(src.Width()) / 2, cy = float(src.Height()) / 2;
  float k = float(std::clamp(amount / 10 * src.Width(), -kFloatMax, kFloatMax));
  if (k == 0) k = 1;
  return WrittenWarp(src, cx, cy, [&](double dx, double dy, double r, double& sx, double& sy) {
    Extended o = (1 - Extended(r) / k) - 1;
    if (o == 0) o = 1;
    const float u = float(std::clamp((1 / o) * (Extended(k) / 2), -kFloatMax, kFloatMax));
    sx = cx + dx * u / r;
    sy = cy + dy * u / r;
  });
}

// Random colours (every channel difference occurs, so rounding ties are met at all
// distances) or the bench's kind of photo: a smooth ramp with a little grain.
TBitmap32 WarpFixture(int32_t w, int32_t h, bool smooth, uint32_t seed) {
  RandSeed(seed);
  TBitmap32 b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if (smooth) {
        const int g = Random(7) - 3;
        auto c = [g](int v) { return uint8_t(std::clamp(v + g, 0, 255)); };
        b.SetPixel(x, y, Color32(c(x * 200 / w + 30), c(y * 180 / h + 40), c((x + y) * 120 / (w + h) + 60), 0));
      } else {
        b.SetPixel(x, y, TColor32(Random(0x10000)) << 16 | TColor32(Random(0x10000)));
      }
    }
  return b;
}

size_t DifferingPixels(const TBitmap32& a, const TBitmap32& b) {
  size_t n = 0;
  for (size_t i = 0; i < size_t(a.Width()) * size_t(a.Height()); ++i) n += a.Bits()[i] != b.Bits()[i];
  return n;
}

struct WarpFixtureCase {
  int32_t w, h;
  bool smooth;
};

// Odd and even sides (the centre on a pixel or between pixels), both kinds of picture,
// about a million pixels in all.
const WarpFixtureCase kWarpFixtures[] = {{701, 500, false}, {640, 481, true}, {97, 3, false}, {2, 1, false}, {1, 7, false}, {5, 2, false}};

TEST(PixelEffects, TwistGivesExactlyTheWrittenOutPixels) {
  uint32_t seed = 1;
  for (const WarpFixtureCase& f : kWarpFixtures)
    for (int amount : {100, 1, 2, 7, -37, 255, 4000, 1000000}) {
      const TBitmap32 src = WarpFixture(f.w, f.h, f.smooth, seed++);
      TBitmap32 b(src);
      Twist(b, amount);
      EXPECT_EQ(DifferingPixels(b, WrittenTwist(src, amount)), 0u) << f.w << " x " << f.h << " amount " << amount;
    }
}

TEST(PixelEffects, FishEyeGivesExactlyTheWrittenOutPixels) {
  uint32_t seed = 100;
  for (const WarpFixtureCase& f : kWarpFixtures)
    for (Extended amount : {10.0L, 20.0L, 1.0L, 3.7L, -10.0L, 0.001L, 1e5L, 1e9L, 1e25L}) {
      const TBitmap32 src = WarpFixture(f.w, f.h, f.smooth, seed++);
      TBitmap32 b(src);
      FishEye(b, amount);
      EXPECT_EQ(DifferingPixels(b, WrittenFishEye(src, amount)), 0u)
          << f.w << " x " << f.h << " amount " << double(amount);
    }
}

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
  Twist(b, 1000000);
  EXPECT_EQ(Red(b, 2, 2), 22);  // the centre
  EXPECT_EQ(Red(b, 3, 2), 32);  // from (2, 3)
  EXPECT_EQ(Red(b, 2, 1), 23);  // from (3, 2)
  EXPECT_EQ(Red(b, 1, 2), 12);  // from (2, 1)
  EXPECT_EQ(Red(b, 2, 3), 21);  // from (1, 2)
  EXPECT_TRUE(AllOpaque(b));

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
  for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {1, 2}, {2, 3}, {2, 1}}) EXPECT_EQ(Red(b, x, y), 22) << x << "," << y;
  EXPECT_TRUE(AllOpaque(b));
}

TEST(PixelEffects, FishEyeFarPointsStayDefined) {
  // Large amounts put source points far beyond 32-bit coordinates; they still wrap onto
  // a pixel of the picture.
  for (Extended amount : {1e9L, 1e12L, 1e30L}) {
    TBitmap32 b(5, 3);
    for (int i = 0; i < 15; ++i) b.Bits()[i] = Color32(uint8_t(i * 17), uint8_t(255 - i), 7);
    const std::set<TColor32> sources(b.Bits(), b.Bits() + 15);
    FishEye(b, amount);
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(sources.count(b.Bits()[i])) << double(amount) << " pixel " << i;
  }
  TBitmap32 one = FromPixels(1, 1, {Color32(1, 2, 3, 0)});
  FishEye(one, 1e9L);
  EXPECT_EQ(one.Pixel(0, 0), Color32(1, 2, 3));
}

// The filters page's kinds reach their own routines with the page's value, so the
// preview and the editor's command cannot drift apart.
TEST(PixelEffects, FilterKindsRunTheirRoutine) {
  TBitmap32 photo(24, 18);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 24; ++x) photo.SetPixel(x, y, Color32(uint8_t(10 * x), uint8_t(13 * y), uint8_t(x * y), 0));
  const std::function<void(TBitmap32&)> direct[7] = {
      [](TBitmap32& b) { AddNoise(b, 300); },  [](TBitmap32& b) { Blur(b, 2); },
      [](TBitmap32& b) { SplitBlur(b, 3); },   [](TBitmap32& b) { Posterize(b, 40); },
      [](TBitmap32& b) { Solarize(b, 90); },   [](TBitmap32& b) { Twist(b, 30); },
      [](TBitmap32& b) { FishEye(b, 5); }};
  const int values[7] = {300, 2, 3, 40, 90, 30, 5};
  for (int kind = 0; kind < 7; ++kind) {
    TBitmap32 expected(photo), got(photo);
    RandSeed(7);
    direct[kind](expected);
    RandSeed(7);
    ApplyFilterKind(got, TFilterKind(kind), values[kind]);
    EXPECT_EQ(PixelsOf(got), PixelsOf(expected)) << kind;
    EXPECT_NE(PixelsOf(got), PixelsOf(photo)) << kind;
  }
  for (auto [kind, value] : {std::pair{-1, 5}, std::pair{7, 5}, std::pair{0, -300}}) {
    TBitmap32 same(photo);
    ApplyFilterKind(same, TFilterKind(kind), value);
    EXPECT_EQ(RedsOf(same), RedsOf(photo)) << kind << " " << value;
  }
}

}  // namespace
}  // namespace zant
