// The quick forms of the effects against the plain loops they stand for: the same
// numbers drawn in the same order, the same passes in a different row order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "Random.h"
#include "uColorAdjust.h"
#include "uEmboss.h"
#include "uPixelEffects.h"
#include "EffectsFixtures.h"

namespace zant {
namespace {

using test::PixelsOf;

TBitmap32 Noisy(int32_t w, int32_t h, uint32_t seed) {
  TBitmap32 b(w, h);
  RandSeed(seed);
  for (int32_t i = 0; i < w * h; ++i) b.Bits()[i] = TColor32(Random(0x7FFFFFFF)) * 2u + TColor32(Random(2));
  return b;
}

TEST(FastPaths, RandomStreamsDrawTheSharedSequenceFromAnyPoint) {
  RandSeed(4711);
  std::vector<uint32_t> expected;
  for (int i = 0; i < 1000; ++i) expected.push_back(uint32_t(Random(i % 3 ? 1000 : 0x7FFFFFFF)));
  for (uint64_t ahead : {0u, 1u, 3u, 5u, 997u}) {
    RandSeed(4711);
    TRandomStream stream(ahead);
    std::vector<uint32_t> got(1000 - ahead);
    // Uneven batches cross the four-chain groups at every offset.
    for (size_t at = 0, n = 1; at < got.size(); at += n, n = n % 7 + 1) {
      n = std::min(n, got.size() - at);
      for (size_t k = 0; k < n; ++k) {
        uint32_t one;
        stream.Draw((ahead + at + k) % 3 ? 1000 : 0x7FFFFFFF, &one, 1);
        got[at + k] = one;
      }
    }
    EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin() + ahead)) << ahead;
  }
  RandSeed(4711);
  std::vector<uint32_t> batch(999);
  TRandomStream(1).Draw(1000, batch.data(), batch.size());
  RandSeed(4711);
  Random(5);
  for (size_t i = 0; i < batch.size(); ++i) ASSERT_EQ(batch[i], uint32_t(Random(1000))) << i;
  RandSeed(4711);
  RandSkip(1000);
  const int32_t afterSkip = Random(1 << 30);
  RandSeed(4711);
  for (int i = 0; i < 1000; ++i) Random(7);
  EXPECT_EQ(afterSkip, Random(1 << 30));
}

// A picture big enough to be split over several threads, with offsets drawn one per pixel
// in a plain loop; the generator must end where that loop leaves it.
TEST(FastPaths, AddNoiseOnStripesDrawsOneNumberPerPixelInOrder) {
  for (uint32_t range : {1000u, 3u, 0x7FFFFFFFu, 0x80000000u}) {
    const TBitmap32 source = Noisy(641, 479, range);
    RandSeed(77);
    std::vector<TColor32> expected = PixelsOf(source);
    for (TColor32& c : expected) {
      const int offset = int(std::clamp<int64_t>(Random(int32_t(range)) - int64_t(range / 2), 0, 255));
      c = Color32(uint8_t(std::min(RedComponent(c) + offset, 255)), uint8_t(std::min(GreenComponent(c) + offset, 255)),
                  uint8_t(std::min(BlueComponent(c) + offset, 255)));
    }
    const int32_t next = Random(1 << 30);
    TBitmap32 b(source);
    RandSeed(77);
    AddNoise(b, range);
    EXPECT_EQ(PixelsOf(b), expected) << range;
    EXPECT_EQ(Random(1 << 30), next) << range;
  }
}

TEST(FastPaths, BlurGivesWhatItsPassesGiveOneAfterAnother) {
  const struct {
    int32_t w, h;
  } sizes[] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {2, 7}, {7, 2}, {3, 3}, {1, 9}, {13, 9}, {40, 33},
               {230, 170}};  // passes in groups on several threads
  for (const auto& size : sizes)
    for (int passes : {1, 2, 5, 20, 33}) {
      const TBitmap32 source = Noisy(size.w, size.h, uint32_t(size.w * 100 + size.h));
      TBitmap32 expected(source);
      for (int i = 0; i <= passes; ++i) SplitBlur(expected, 1);
      TBitmap32 b(source);
      Blur(b, passes);
      EXPECT_EQ(PixelsOf(b), PixelsOf(expected)) << size.w << " x " << size.h << ", " << passes << " passes";
    }
}

// Every colour, through the looked-up conversions and through the two public ones.
TEST(FastPaths, AdjustHSLMatchesItsConversionsForEveryColour) {
  TBitmap32 all(4096, 4096);
  for (uint32_t i = 0; i < 4096u * 4096u; ++i) all.Bits()[i] = i | ((i & 3) << 24);
  const struct {
    int h, s, l;
  } offsets[] = {{-37, 20, -15}, {300, -300, 90}};
  for (const auto& o : offsets) {
    TBitmap32 b(all);
    AdjustHSL(b, o.h, o.s, o.l);
    for (uint32_t i = 0; i < 4096u * 4096u; ++i) {
      uint8_t h, s, l;
      Color32ToHSL(i, h, s, l);
      const TColor32 expected = HSLToColor32(h + o.h, Clamp255(s + o.s), Clamp255(l + o.l)) | 0xFF000000u;
      ASSERT_EQ(b.Bits()[i], expected) << std::hex << i << std::dec << " offsets " << o.h << ", " << o.s << ", " << o.l;
    }
  }
}

// An n x n kernel from a copy of the picture, each interior pixel on its own.
TBitmap32 NaiveConvolve(const TBitmap32& src, const int* kernel, int n, int divisor) {
  TBitmap32 out(src);
  const int border = n / 2;
  for (int32_t y = border; y < src.Height() - border; ++y)
    for (int32_t x = border; x < src.Width() - border; ++x) {
      int sums[3] = {0, 0, 0};
      for (int ky = 0; ky < n; ++ky)
        for (int kx = 0; kx < n; ++kx) {
          const TColor32 c = src.Pixel(x + kx - border, y + ky - border);
          sums[0] += kernel[ky * n + kx] * RedComponent(c);
          sums[1] += kernel[ky * n + kx] * GreenComponent(c);
          sums[2] += kernel[ky * n + kx] * BlueComponent(c);
        }
      uint8_t v[3];
      for (int k = 0; k < 3; ++k) v[k] = uint8_t(sums[k] <= 0 ? 0 : std::min(sums[k] / divisor, 255));
      out.SetPixel(x, y, Color32(v[0], v[1], v[2]));
    }
  return out;
}

// Tall enough to run in blocks of rows on several threads, whose edges read rows the
// neighbouring block rewrites.
TEST(FastPaths, KernelsInBlocksOfRowsReadTheOriginalPicture) {
  const TBitmap32 source = Noisy(201, 1500, 5);
  const std::array<int, 9> sharpen = {-1, -1, -1, -1, 16, -1, -1, -1, -1};
  const std::array<int, 9> wide = {300, -2, 7, 0, 1000, 3, -250, 5, 90};  // sums beyond 16 bits
  std::array<int, 25> box;
  box.fill(1);
  TBitmap32 b(source);
  Convolve3x3(sharpen, 8, b);
  EXPECT_EQ(PixelsOf(b), PixelsOf(NaiveConvolve(source, sharpen.data(), 3, 8)));
  b = source;
  Convolve3x3(wide, 700, b);
  EXPECT_EQ(PixelsOf(b), PixelsOf(NaiveConvolve(source, wide.data(), 3, 700)));
  b = source;
  Convolve5x5(box, 25, b);
  EXPECT_EQ(PixelsOf(b), PixelsOf(NaiveConvolve(source, box.data(), 5, 25)));
}

// The emboss from a whole copy of the picture, row by row, with the light Apply left.
TBitmap32 EmbossFromCopy(const TEmbossFilter& filter, const TBitmap32& source) {
  TBitmap32 out(source), copy(source);
  const int32_t w = source.Width(), h = source.Height();
  auto shade = [&](int32_t top, int32_t row) {
    filter.ShadeRow(copy.ScanLine(top), copy.ScanLine(top + 1), copy.ScanLine(top + 2), w, out.ScanLine(row),
                    filter.GrayMode == 0 ? copy.ScanLine(top) : nullptr);
  };
  std::copy_n(copy.ScanLine(1), w, copy.ScanLine(0));
  std::copy_n(copy.ScanLine(h - 2), w, copy.ScanLine(h - 1));
  shade(0, 0);
  shade(h - 3, h - 1);
  for (int32_t k = 0; k + 2 < h; ++k) shade(k, k + 1);
  return out;
}

TEST(FastPaths, EmbossInBlocksOfRowsShadesFromTheOriginalRows) {
  for (int32_t h : {3, 4, 130, 1400})
    for (uint8_t gray : {0, 1}) {
      const TBitmap32 source = Noisy(150, h, uint32_t(h));
      TEmbossFilter filter;
      filter.GrayMode = gray;
      filter.Channel = 3;
      TBitmap32 b(source);
      filter.Apply(b);
      EXPECT_EQ(PixelsOf(b), PixelsOf(EmbossFromCopy(filter, source))) << h << " rows, grey mode " << int(gray);
    }
}

// Large enough to be scanned in stripes, with each channel's extremes in the last rows and
// in the pixels after the last whole group of four.
TEST(FastPaths, AutoLevelsFindsTheRangeAcrossStripes) {
  TBitmap32 b(1001, 601);
  b.Clear(Color32(100, 110, 120));
  const size_t n = 1001u * 601u;
  b.Bits()[n - 1] = Color32(30, 110, 200);
  b.Bits()[n - 2] = Color32(100, 240, 120);
  b.Bits()[n - 1500] = Color32(250, 20, 5);
  TLookupTable red, green, blue;
  for (int i = 0; i < 256; ++i) red[size_t(i)] = green[size_t(i)] = blue[size_t(i)] = uint8_t(i);
  FillLevelRamp(red, 30, 0, 250, 255);
  FillLevelRamp(green, 20, 0, 240, 255);
  FillLevelRamp(blue, 5, 0, 200, 255);
  TBitmap32 expected;
  ApplyChannelLUTs(expected, b, red, green, blue);
  AutoLevels(b);
  EXPECT_EQ(PixelsOf(b), PixelsOf(expected));
}

}  // namespace
}  // namespace zant
