// Drawing works on runs of pixels and on whole rows at once (opaque runs copied,
// transparent or key-colour runs skipped, resampled rows reused). These tests hold
// those shortcuts to the pixel-by-pixel meaning of each draw mode and resampler, with
// rows longer than a run, runs that change kind in the middle and a short tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "Bitmap32.h"

using namespace zant;

namespace {

// A fixed seed gives the same pixels on every run; with opaque set, ORing 0xFF000000 forces each
// alpha byte to 255.
TBitmap32 Noise(int32_t w, int32_t h, uint32_t seed, bool opaque) {
  std::mt19937 rng(seed);
  TBitmap32 b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b.SetPixel(x, y, opaque ? (rng() | 0xFF000000u) : TColor32(rng()));
  return b;
}

::testing::AssertionResult SamePixels(const TBitmap32& got, const TBitmap32& want) {
  // Only the area of want is compared, and the first differing pixel is reported in hex.
  for (int32_t y = 0; y < want.Height(); ++y)
    for (int32_t x = 0; x < want.Width(); ++x)
      if (got.Pixel(x, y) != want.Pixel(x, y))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex << got.Pixel(x, y)
                                             << ", expected " << want.Pixel(x, y);
  return ::testing::AssertionSuccess();
}

// Source alphas along a 45-pixel row (two whole runs of 16 and a tail of 13).
using AlphaPattern = uint8_t (*)(int32_t x);
struct RowBlendCase {
  const char* name;
  AlphaPattern alpha;
};

class BlendRows : public ::testing::TestWithParam<std::tuple<RowBlendCase, int, TCombineMode>> {};
// The expected image is built one pixel at a time from EffectiveAlpha of source alpha and master
// alpha, then merged or blended by combine mode; the 45 by 3 source lands at (3, 1) inside the 50
// by 5 target, so nothing is clipped, and the untouched noise around it must also survive.
TEST_P(BlendRows, MatchThePixelFormula) {
  const auto& [pattern, master, combine] = GetParam();
  TBitmap32 src = Noise(45, 3, 1, false);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 45; ++x) src.SetPixel(x, y, SetAlpha(src.Pixel(x, y), pattern.alpha(x + y)));
  src.DrawMode = TDrawMode::dmBlend;
  src.MasterAlpha = uint8_t(master);
  src.CombineMode = combine;
  TBitmap32 dst = Noise(50, 5, 2, false);
  TBitmap32 want(dst);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 45; ++x) {
      const TColor32 s = src.Pixel(x, y), d = want.Pixel(x + 3, y + 1);
      const uint32_t a = EffectiveAlpha(AlphaComponent(s), uint32_t(master));
      want.SetPixel(x + 3, y + 1, combine == TCombineMode::cmMerge ? MergeColor32(s, d, a) : BlendColor32(s, d, a));
    }
  src.DrawTo(dst, 3, 1);
  EXPECT_TRUE(SamePixels(dst, want)) << pattern.name << ", master " << master;
}
// Six patterns, four master alphas and two combine modes give 48 cases; in every alpha, x * 37
// wraps modulo 256 to spread the values.
INSTANTIATE_TEST_SUITE_P(Cases, BlendRows, ::testing::Combine(::testing::Values(
  RowBlendCase{"opaque", [](int32_t) -> uint8_t { return 255; }},
  RowBlendCase{"clear", [](int32_t) -> uint8_t { return 0; }},
  RowBlendCase{"one translucent pixel per run", [](int32_t x) -> uint8_t { return x % 16 == 7 ? 128 : 255; }},
  RowBlendCase{"one visible pixel per run", [](int32_t x) -> uint8_t { return x % 16 == 9 ? 1 : 0; }},
  RowBlendCase{"opaque runs then clear", [](int32_t x) -> uint8_t { return x < 20 ? 255 : 0; }},
  RowBlendCase{"every alpha", [](int32_t x) -> uint8_t { return uint8_t(x * 37); }}),
  ::testing::Values(255, 160, 1, 0), ::testing::Values(TCombineMode::cmBlend, TCombineMode::cmMerge)));

// Only the low 24 bits are compared with the key, so 0xFFFF00FF is still the key; 0x00FF00FE
// differs in its lowest byte and is drawn, placed at both edges of the two whole runs and at the
// end of the tail.
TEST(Bitmap32Rows, KeyColourRunsKeepOnlyOtherColours) {
  constexpr TColor32 kKey = 0x00FF00FF;
  TBitmap32 src(45, 2);
  src.Clear(0xFFFF00FF);  // the key with any alpha is still the key
  for (int32_t x : {0, 15, 16, 31, 44}) src.SetPixel(x, 0, 0x00FF00FE);
  src.SetPixel(20, 1, 0x80123456);
  src.DrawMode = TDrawMode::dmTransparent;
  src.OuterColor = kKey;
  for (bool stretched : {false, true}) {
    TBitmap32 dst = Noise(45, 2, 3, true);
    TBitmap32 want(dst);
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 45; ++x)
        if ((src.Pixel(x, y) & 0x00FFFFFFu) != kKey) want.SetPixel(x, y, src.Pixel(x, y));
    if (stretched) {
      // A destination of the same size routes the draw through the resampler path, which must give
      // the same pixels as the direct copy.
      src.DrawTo(dst, FloatRect(0, 0, 45, 2), dst.BoundsRect());  // same size, through the resampler
    } else {
      src.DrawTo(dst, 0, 0);
    }
    EXPECT_TRUE(SamePixels(dst, want)) << (stretched ? "stretched" : "at own size");
  }
}

// The resamplers' pixel definitions, one target pixel at a time.
TColor32 LinearAt(const TBitmap32& s, double sx, double sy) {
  sx = std::clamp(sx, 0.0, double(s.Width() - 1));
  sy = std::clamp(sy, 0.0, double(s.Height() - 1));
  const int32_t ix = int32_t(sx), iy = int32_t(sy);
  const int32_t ix1 = std::min(ix + 1, s.Width() - 1), iy1 = std::min(iy + 1, s.Height() - 1);
  const uint32_t wx = uint32_t((sx - ix) * 256 + 0.5), wy = uint32_t((sy - iy) * 256 + 0.5);
  TColor32 out = 0;
  for (int ch = 0; ch < 32; ch += 8) {
    const auto at = [&](int32_t x, int32_t y) { return (s.Pixel(x, y) >> ch) & 0xFF; };
    const uint32_t top = (at(ix, iy) * (256 - wx) + at(ix1, iy) * wx + 128) >> 8;
    const uint32_t bottom = (at(ix, iy1) * (256 - wx) + at(ix1, iy1) * wx + 128) >> 8;
    out |= ((top * (256 - wy) + bottom * wy + 128) >> 8) << ch;
  }
  return out;
}

// The kernel equals 1 at t = 0 and 0 at t = 1 and t = 2, and is 0 from 2 on.
double CatmullRom(double t) {
  t = std::fabs(t);
  if (t < 1) return (1.5 * t - 2.5) * t * t + 1;
  if (t < 2) return ((-0.5 * t + 2.5) * t - 4) * t + 2;
  return 0;
}

// Uses the 4 by 4 neighbours from floor - 1 to floor + 2, repeating edge pixels by clamping
// indices; the sums are rounded and clamped to 0 to 255 because the kernel's negative lobes can
// overshoot.
TColor32 BicubicAt(const TBitmap32& s, double sx, double sy) {
  const int32_t ix = int32_t(std::floor(sx)), iy = int32_t(std::floor(sy));
  double acc[4] = {0, 0, 0, 0};
  for (int ky = -1; ky <= 2; ++ky)
    for (int kx = -1; kx <= 2; ++kx) {
      const double w = CatmullRom(sy - (iy + ky)) * CatmullRom(sx - (ix + kx));
      const TColor32 p = s.Pixel(std::clamp(ix + kx, 0, s.Width() - 1), std::clamp(iy + ky, 0, s.Height() - 1));
      for (int ch = 0; ch < 4; ++ch) acc[ch] += w * ((p >> (8 * ch)) & 0xFF);
    }
  TColor32 out = 0;
  for (int ch = 0; ch < 4; ++ch) out |= TColor32(std::clamp<long>(std::lround(acc[ch]), 0, 255)) << (8 * ch);
  return out;
}

struct RowStretchCase {
  TResamplerKind kind;
  TFloatRect dest;
};
class StretchRows : public ::testing::TestWithParam<std::tuple<RowStretchCase, bool>> {};
// Only target pixels whose centres fall in the destination (left and top inclusive, right and
// bottom exclusive) change.
TEST_P(StretchRows, MatchThePixelDefinition) {
  const auto& [c, translucent] = GetParam();
  const TBitmap32 src = Noise(23, 17, 4, false);
  TBitmap32 layer(src);
  layer.Resampler = c.kind;
  layer.DrawMode = translucent ? TDrawMode::dmBlend : TDrawMode::dmOpaque;
  layer.MasterAlpha = 200;
  TBitmap32 dst = Noise(60, 50, 5, true);
  TBitmap32 want(dst);
  const double scaleX = src.Width() / (c.dest.Right - c.dest.Left), scaleY = src.Height() / (c.dest.Bottom - c.dest.Top);
  for (int32_t y = 0; y < want.Height(); ++y)
    for (int32_t x = 0; x < want.Width(); ++x) {
      if (x + 0.5 < c.dest.Left || x + 0.5 >= c.dest.Right || y + 0.5 < c.dest.Top || y + 0.5 >= c.dest.Bottom) continue;
      // Centres map to centres: with Left 2.3 and 23 columns over a width of 55.4, the scale is
      // about 0.415, so x = 2 gives sx of about -0.417, which LinearAt clamps to 0.
      const double sx = (x + 0.5 - c.dest.Left) * scaleX - 0.5, sy = (y + 0.5 - c.dest.Top) * scaleY - 0.5;
      const TColor32 p = c.kind == TResamplerKind::Linear ? LinearAt(src, sx, sy) : BicubicAt(src, sx, sy);
      // Opaque mode writes the resampled pixel as it is; translucent mode blends it with master
      // alpha 200.
      want.SetPixel(x, y, translucent ? BlendColor32(p, want.Pixel(x, y), EffectiveAlpha(AlphaComponent(p), 200)) : p);
    }
  layer.DrawTo(dst, c.dest, dst.BoundsRect());
  EXPECT_TRUE(SamePixels(dst, want));
}
// Six rectangles, each drawn opaque and translucent, give 12 cases; the last starts above and left
// of the target, so only part of the image lands.
INSTANTIATE_TEST_SUITE_P(Cases, StretchRows, ::testing::Combine(::testing::Values(
  RowStretchCase{TResamplerKind::Linear, FloatRect(2.3, 1.6, 57.7, 48.9)},    // enlarged: rows reused
  RowStretchCase{TResamplerKind::Linear, FloatRect(5.5, 3.25, 14.5, 9.75)},   // reduced: rows skipped
  RowStretchCase{TResamplerKind::Linear, FloatRect(-30, -20, 40, 30)},        // cut at the top left
  RowStretchCase{TResamplerKind::Bicubic, FloatRect(2.3, 1.6, 57.7, 48.9)},
  RowStretchCase{TResamplerKind::Bicubic, FloatRect(5.5, 3.25, 14.5, 9.75)},
  RowStretchCase{TResamplerKind::Bicubic, FloatRect(-30, -20, 40, 30)}),
  ::testing::Bool()));

}  // namespace
