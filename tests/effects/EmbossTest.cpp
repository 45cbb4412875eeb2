#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EffectsFixtures.h"
#include "Random.h"
#include "uEmboss.h"
#include "uNoiseReduce.h"

namespace zant {
namespace {

using test::PixelsOf;

using test::FromPixels;
using test::Uniform;

TEST(Emboss, ReliefMixesEachPixelWithTheInverseOfTheOneBelow) {
  TBitmap32 flat = Uniform(3, 3, Color32(200, 100, 50, 0));
  EmbossRelief(flat);
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(flat.Pixel(x, 0), Color32(127, 127, 127));
    EXPECT_EQ(flat.Pixel(x, 1), Color32(127, 127, 127));
    EXPECT_EQ(flat.Pixel(x, 2), Color32(200, 100, 50, 0));  // the last row is kept
  }
  TBitmap32 b = FromPixels(1, 3, {Color32(100, 0, 255, 0), Color32(30, 255, 0, 0), Color32(0, 0, 0, 0)});
  EmbossRelief(b);
  EXPECT_EQ(b.Pixel(0, 0), Color32(162, 0, 255));  // row 1 read before it was rewritten
  EXPECT_EQ(b.Pixel(0, 1), Color32(142, 255, 127));
}

TEST(Emboss, IntensityGrayKeepsAlpha) {
  EXPECT_EQ(IntensityGray(Color32(200, 100, 50, 77)), Color32(119, 119, 119, 77));
  EXPECT_EQ(IntensityGray(Color32(255, 255, 255, 0)), Color32(255, 255, 255, 0));
}

TEST(Emboss, DefaultFilterShadesAFlatPictureWithTheFlatShade) {
  TEmbossFilter filter;  // azimuth 30, elevation 45, depth 20, grey mode, red channel
  TBitmap32 b = Uniform(5, 4, Color32(200, 100, 50, 77));
  filter.Apply(b);
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(b.Pixel(0, y), Color32(119, 119, 119, 77)) << y;  // edge columns turn grey
    EXPECT_EQ(b.Pixel(4, y), Color32(119, 119, 119, 77)) << y;
    for (int x = 1; x < 4; ++x) EXPECT_EQ(b.Pixel(x, y), Color32(181, 181, 181, 77)) << x << "," << y;
  }
  TEmbossFilter sketch;
  sketch.Channel = 3;
  sketch.Azimuth = 0;
  sketch.Elevation = 90;
  sketch.Depth = 23;
  TBitmap32 s = Uniform(3, 3, Color32(10, 20, 30));
  sketch.Apply(s);
  EXPECT_EQ(s.Pixel(1, 1), Color32(255, 255, 255));  // Round(255.9) limited to 255
}

struct ChannelCase {
  uint8_t channel;
  TColor32 left;  // the left half; the right half is black
};

class EmbossChannels : public ::testing::TestWithParam<ChannelCase> {};
TEST_P(EmbossChannels, AVerticalEdgeFacingTheLightIsBright) {
  // Columns left, left, black, black: Nx = 270 at both inner columns.
  const TColor32 l = GetParam().left, k = Color32(0, 0, 0);
  TBitmap32 b = FromPixels(4, 3, {l, l, k, k, l, l, k, k, l, l, k, k});
  TEmbossFilter filter;
  filter.Channel = GetParam().channel;
  filter.Apply(b);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(b.Pixel(1, y), Color32(200, 200, 200)) << y;
    EXPECT_EQ(b.Pixel(2, y), Color32(200, 200, 200)) << y;
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, EmbossChannels, ::testing::Values(
    ChannelCase{0, Color32(90, 0, 0)}, ChannelCase{1, Color32(0, 90, 0)}, ChannelCase{2, Color32(0, 0, 90)},
    ChannelCase{3, Color32(90, 90, 90)}));

TEST(Emboss, EdgesAwayFromTheLightAreDarkAndRowsUseTheLightsY) {
  TEmbossFilter filter;
  // Bright on the right: Nx = -270 gives a negative dot product, shade 0.
  const TColor32 g = Color32(90, 90, 90), k = Color32(0, 0, 0);
  TBitmap32 away = FromPixels(4, 3, {k, k, g, g, k, k, g, g, k, k, g, g});
  filter.Apply(away);
  EXPECT_EQ(away.Pixel(1, 1), Color32(0, 0, 0));
  // Bright rows at the bottom: Ny = 270 on every row (the edge rows repeat their
  // neighbours), shade Round(38271 / sqrt(270^2 + 76.5^2)) = 136.
  TBitmap32 rows = FromPixels(3, 4, {k, k, k, k, k, k, g, g, g, g, g, g});
  filter.Apply(rows);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(rows.Pixel(1, y), Color32(136, 136, 136)) << y;
}

TEST(Emboss, TextureModeMultipliesTheColourOfTheRowAbove) {
  const TColor32 c = Color32(90, 60, 30, 0), k = Color32(0, 0, 0, 5);
  TBitmap32 b = FromPixels(4, 3, {c, c, k, k, c, c, k, k, c, c, k, k});
  TEmbossFilter filter;
  filter.GrayMode = 0;
  filter.Apply(b);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(b.Pixel(0, y), c) << y;  // edge columns untouched outside grey mode
    EXPECT_EQ(b.Pixel(1, y), Color32(70, 46, 23, 0)) << y;  // shade 200, own alpha kept
    EXPECT_EQ(b.Pixel(2, y), Color32(0, 0, 0, 5)) << y;
  }
}

TEST(Emboss, TooSmallPicturesAndDepthZeroAreLeftAlone) {
  for (auto [w, h] : {std::pair{2, 5}, {5, 2}, {1, 1}}) {
    TBitmap32 b(w, h);
    for (int i = 0; i < w * h; ++i) b.Bits()[i] = Color32(uint8_t(i * 40), 3, 4, 0);
    const auto before = PixelsOf(b);
    TEmbossFilter().Apply(b);
    EXPECT_EQ(PixelsOf(b), before) << w << " x " << h;
  }
  TEmbossFilter flat;
  flat.Depth = 0;
  TBitmap32 b = FromPixels(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  flat.Apply(b);
  EXPECT_EQ(PixelsOf(b), (std::vector<TColor32>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(Convolution, KernelsOnAFlatPictureKeepTheBorder) {
  const int expected[19] = {0, 100, 0, 100, 100, 100, 100, 100, 0, 0, 100, 0, 0, 0, 0, 0, 0, 100, 100};
  for (int kind = 0; kind < 19; ++kind) {
    TBitmap32 b = Uniform(6, 6, Color32(100, 100, 100, 0));
    ConvolveByKind(b, kind);
    const int border = kind == 18 ? 2 : 1;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        const bool inside = x >= border && y >= border && x < 6 - border && y < 6 - border;
        const uint8_t v = uint8_t(expected[kind]);
        EXPECT_EQ(b.Pixel(x, y), inside ? Color32(v, v, v) : Color32(100, 100, 100, 0))
            << "kind " << kind << " at " << x << "," << y;
      }
  }
}

TEST(Convolution, SumsDivideAndLimit) {
  // 5 x 5 grey 10 with 50 in the middle.
  auto spot = [] {
    TBitmap32 b = Uniform(5, 5, Color32(10, 10, 10));
    b.SetPixel(2, 2, Color32(50, 50, 50));
    return b;
  };
  TBitmap32 edge = spot();
  ConvolveByKind(edge, 4);
  EXPECT_EQ(RedComponent(edge.Pixel(2, 2)), 210);  // 5 x 50 - 4 x 10
  EXPECT_EQ(RedComponent(edge.Pixel(1, 2)), 0);    // 50 - 80 is below 0
  EXPECT_EQ(RedComponent(edge.Pixel(1, 1)), 10);
  TBitmap32 sharpen = spot();
  ConvolveByKind(sharpen, 3);
  EXPECT_EQ(RedComponent(sharpen.Pixel(2, 2)), 90);  // (800 - 80) div 8
  EXPECT_EQ(RedComponent(sharpen.Pixel(1, 2)), 5);   // (160 - 120) div 8
  TBitmap32 box = spot();
  ConvolveByKind(box, 18);
  EXPECT_EQ(RedComponent(box.Pixel(2, 2)), 11);  // 290 div 25
  TBitmap32 bright = Uniform(3, 3, Color32(0, 0, 0));
  bright.SetPixel(1, 1, Color32(255, 30, 0));
  ConvolveByKind(bright, 1);
  EXPECT_EQ(bright.Pixel(1, 1), Color32(255, 255, 0));  // 9 x 255 and 9 x 30 above 254
  // Weights too large for 16-bit sums.
  TBitmap32 doubled = Uniform(3, 3, Color32(100, 200, 7));
  Convolve3x3({0, 0, 0, 0, 200, 0, 0, 0, 0}, 100, doubled);
  EXPECT_EQ(doubled.Pixel(1, 1), Color32(200, 255, 14));
  TBitmap32 none = spot();
  Convolve3x3({1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, none);
  EXPECT_EQ(PixelsOf(none), PixelsOf(spot()));
  for (int kind : {-1, 19}) {
    TBitmap32 b = spot();
    ConvolveByKind(b, kind);
    EXPECT_EQ(PixelsOf(b), PixelsOf(spot())) << kind;
  }
}

TEST(NoiseReduction, GaussianWeights) {
  EXPECT_EQ(MakeGaussianWeights(1), (std::vector<uint16_t>{1, 255, 1, 0, 0, 0, 0}));
  EXPECT_EQ(MakeGaussianWeights(3), (std::vector<uint16_t>{1, 22, 138, 255, 138, 22, 1, 0, 0, 0, 0}));
  EXPECT_EQ(MakeGaussianWeights(5), (std::vector<uint16_t>{1, 7, 35, 105, 204, 255, 204, 105, 35, 7, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(MakeGaussianWeights(0).empty());
}

TEST(NoiseReduction, AFlatPlaneLosesALittleToTheIntegerSums) {
  TBitmap32 b = Uniform(3, 3, Color32(255, 255, 255, 40));
  ReduceNoise(b, b, 1, 1);
  const std::vector<int> expected = {254, 253, 254, 254, 253, 254, 254, 253, 254};
  for (int i = 0; i < 9; ++i) {
    const uint8_t v = uint8_t(expected[size_t(i)]);
    EXPECT_EQ(b.Bits()[i], Color32(v, v, v, 40)) << i;  // alpha untouched
  }
}

TEST(NoiseReduction, RadiusOrDeltaZeroLeavesThePicture) {
  const TBitmap32 src = FromPixels(2, 2, {Color32(1, 2, 3, 4), Color32(5, 6, 7, 8), Color32(9, 10, 11, 12),
                                          Color32(13, 14, 15, 16)});
  for (auto [radius, delta] : {std::pair{0, 10}, {10, 0}, {-1, 5}}) {
    TBitmap32 same = src;
    ReduceNoise(same, same, radius, delta);
    EXPECT_EQ(PixelsOf(same), PixelsOf(src)) << radius << " " << delta;
    TBitmap32 other(7, 1);
    ReduceNoise(src, other, radius, delta);
    EXPECT_EQ(PixelsOf(other), PixelsOf(src)) << radius << " " << delta;
  }
}

// The formula without any cache: pixel (x, y) sums its whole window.
uint8_t NaivePixel(const std::vector<uint8_t>& plane, int w, int h, int x, int y, int r, int delta,
                   const std::vector<uint16_t>& weight) {
  const int v = plane[size_t(y * w + x)];
  int64_t n = 0, t = 0;
  for (int j = std::max(0, y - r); j <= std::min(h - 1, y + r); ++j) {
    int64_t rs = 0, rw = 0;
    for (int d = std::max(-r, -x); d <= std::min(r, w - 1 - x); ++d) {
      const int s = plane[size_t(j * w + x + d)];
      if (s > v - delta && s < v + delta) {
        rs += (s * weight[size_t(r + d)]) >> 8;
        rw += weight[size_t(r + d)];
      }
    }
    n += weight[size_t(r + j - y)] * rs;
    t += weight[size_t(r + j - y)] * rw;
  }
  return uint8_t(std::min<int64_t>(n / (t / 256), 255));
}

std::vector<uint8_t> NaiveReduce(const std::vector<uint8_t>& plane, int w, int h, int r, int delta) {
  const std::vector<uint16_t> weight = MakeGaussianWeights(r);
  std::vector<uint8_t> out(plane.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[size_t(y * w + x)] = NaivePixel(plane, w, h, x, y, r, delta, weight);
  return out;
}

TEST(NoiseReduction, CachedRowSumsAgreeWithTheWholeWindow) {
  RandSeed(2024);
  // Levels: random values on n levels; few make the cache hit, many make it miss.
  // Gradient: across the whole range with +-n of noise, where most rows pass whole and
  // are reused over a range of centre values, up to the clipped ends at 0 and 255.
  // Spots: a flat 100 with a tenth of the pixels at 100 +- (delta - 1 .. delta), so that
  // the centre values fall just inside and just outside the flat rows' range.
  enum TFixture { Levels, Gradient, Spots };
  struct Case { int w, h, radius, delta; TFixture fixture; int n; };
  for (const Case& c : {Case{17, 23, 1, 1, Levels, 4}, Case{17, 23, 2, 10, Levels, 256}, Case{31, 19, 5, 30, Levels, 8},
                        Case{9, 40, 5, 256, Levels, 3}, Case{40, 9, 3, 5, Levels, 256}, Case{1, 6, 5, 20, Levels, 5},
                        Case{6, 1, 3, 20, Levels, 5}, Case{16, 70, 4, 300, Levels, 256},  // maxDelta past 256
                        Case{400, 400, 2, 12, Levels, 16},  // large enough to run in stripes
                        Case{77, 90, 5, 10, Gradient, 3}, Case{50, 66, 5, 1, Gradient, 1}, Case{33, 45, 20, 10, Gradient, 3},
                        Case{48, 70, 30, 20, Gradient, 6},  // weights too heavy for float quotients
                        Case{60, 50, 3, 20, Spots, 0}, Case{35, 40, 1, 7, Spots, 0},
                        Case{37, 41, 100, 30, Gradient, 20}, Case{40, 30, 100, 9, Spots, 0},  // too heavy for 16-bit row sums
                        Case{5, 4, 600, 40, Levels, 256}}) {  // a window far larger than the picture
    TBitmap32 b(c.w, c.h);
    std::vector<uint8_t> planes[3];
    for (auto& p : planes) p.resize(size_t(c.w * c.h));
    for (int i = 0; i < c.w * c.h; ++i) {
      const int x = i % c.w, y = i / c.w;
      for (int k = 0; k < 3; ++k) {
        int value = 100;
        if (c.fixture == Levels)
          value = Random(c.n) * (255 / std::max(1, c.n - 1));
        else if (c.fixture == Gradient)
          value = x * 300 / c.w + y * (k + 1) * 40 / c.h - 20 + Random(2 * c.n + 1) - c.n;
        else if (Random(10) == 0)
          value += (c.delta - Random(2)) * (Random(2) ? 1 : -1);
        planes[k][size_t(i)] = uint8_t(std::clamp(value, 0, 255));
      }
      b.Bits()[i] = Color32(planes[0][size_t(i)], planes[1][size_t(i)], planes[2][size_t(i)], uint8_t(i));
    }
    std::vector<uint8_t> expected[3];
    for (int k = 0; k < 3; ++k) expected[k] = NaiveReduce(planes[k], c.w, c.h, c.radius, c.delta);
    TBitmap32 dst;
    ReduceNoise(b, dst, c.radius, c.delta);
    ASSERT_EQ(dst.Width(), c.w);
    TBitmap32 same = b;  // in place, as the editor calls it
    ReduceNoise(same, same, c.radius, c.delta);
    for (int i = 0; i < c.w * c.h; ++i) {
      const TColor32 want = Color32(expected[0][size_t(i)], expected[1][size_t(i)], expected[2][size_t(i)], uint8_t(i));
      ASSERT_EQ(dst.Bits()[i], want) << c.w << " x " << c.h << " radius " << c.radius << " delta " << c.delta << " pixel " << i;
      ASSERT_EQ(same.Bits()[i], want) << c.w << " x " << c.h << " radius " << c.radius << " in place, pixel " << i;
    }
  }
}

// A photo-sized picture, whose planes take large pages: checked at its corners and at
// pixels spread over it.
TEST(NoiseReduction, LargePicturesAgreeWithTheWholeWindowToo) {
  constexpr int w = 1400, h = 1000, radius = 5, delta = 10;
  RandSeed(7);
  TBitmap32 b(w, h);
  std::vector<uint8_t> planes[3];
  for (auto& p : planes) p.resize(size_t(w * h));
  for (int i = 0; i < w * h; ++i) {
    for (int k = 0; k < 3; ++k)
      planes[k][size_t(i)] = uint8_t(std::clamp((i % w) * 200 / w + (i / w) * (k + 1) * 50 / h + Random(7) - 3, 0, 255));
    b.Bits()[i] = Color32(planes[0][size_t(i)], planes[1][size_t(i)], planes[2][size_t(i)], uint8_t(i));
  }
  ReduceNoise(b, b, radius, delta);
  const std::vector<uint16_t> weight = MakeGaussianWeights(radius);
  std::vector<std::pair<int, int>> points = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
  for (int i = 0; i < 3000; ++i) points.emplace_back(Random(w), Random(h));
  for (const auto& point : points) {
    const int x = point.first, y = point.second;
    const auto want = [&](int k) { return NaivePixel(planes[k], w, h, x, y, radius, delta, weight); };
    ASSERT_EQ(b.Pixel(x, y), Color32(want(0), want(1), want(2), uint8_t(y * w + x))) << x << ", " << y;
  }
}

}  // namespace
}  // namespace zant
