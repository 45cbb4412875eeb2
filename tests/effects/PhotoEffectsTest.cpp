#include "uPhotoEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "Arith.h"
#include "EffectsFixtures.h"
#include "Random.h"

namespace zant {
namespace {

using test::FromPixels;
using test::Greys;
using test::Uniform;

// ---- one pixel in, one pixel out

struct ToneCase {
  const char* name;
  void (*effect)(TBitmap32&);
  TColor32 in;
  TColor32 out;
};
class Tone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(Tone, MapsThePixel) {
  TBitmap32 b = Uniform(2, 1, GetParam().in);
  GetParam().effect(b);
  EXPECT_EQ(b.Pixel(0, 0), GetParam().out) << std::hex << b.Pixel(0, 0);
  EXPECT_EQ(b.Pixel(1, 0), GetParam().out);
}

void BlackWhite127(TBitmap32& b) { BlackWhite(b, 127); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Tone,
    ::testing::Values(ToneCase{"cartoon49", Cartoon, Color32(49, 0, 30, 0), Color32(0, 0, 0)},
                      ToneCase{"cartoon50", Cartoon, Color32(50, 99, 100, 7), Color32(50, 50, 100)},
                      ToneCase{"cartoon255", Cartoon, Color32(255, 250, 251), Color32(250, 250, 250)},
                      ToneCase{"invert", InvertColors, Color32(0, 100, 255, 9), Color32(255, 155, 0)},
                      // Intensity (61R + 174G + 21B) shr 8, plus 60 and 30; alpha kept.
                      ToneCase{"sepiaBlack", SepiaTone, Color32(0, 0, 0, 0x80), Color32(60, 30, 0, 0x80)},
                      ToneCase{"sepiaWhite", SepiaTone, Color32(255, 255, 255), Color32(255, 255, 255)},
                      ToneCase{"sepiaGreen", SepiaTone, Color32(0, 200, 0, 0), Color32(195, 165, 135, 0)},
                      ToneCase{"gray", GrayTone, Color32(100, 50, 200, 0), Color32(74, 74, 74)},
                      // 74 + 149 + 29 for white; 72 + 146 + 28 for grey 250, the two halves
                      // rounding to even.
                      ToneCase{"blueWhite", BlueTone, Color32(255, 255, 255, 0), Color32(252, 252, 150)},
                      ToneCase{"blue250", BlueTone, Color32(250, 250, 250), Color32(246, 246, 150)},
                      ToneCase{"bwRed", BlackWhite127, Color32(255, 0, 0), clBlack32},
                      ToneCase{"bwYellow", BlackWhite127, Color32(255, 255, 0, 0), clWhite32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlackWhite, ThresholdSplitsEveryGreyAt127) {
  TBitmap32 b = test::GreyRamp();
  BlackWhite(b, 127);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(b.Pixel(i, 0), i <= 127 ? clBlack32 : clWhite32) << i;
}

TEST(BrownTone, EachStepSeesThePreviousStepsWrites) {
  // (30,60,90) (120,150,180) (210,240,15): R0 = (30+150+15)/3 = 65, G1 = (150+60+15)/3 = 75,
  // B1 = (90+75+15)/3 = 60. The last pixel has no followers.
  TBitmap32 b = FromPixels(3, 1, {Color32(30, 60, 90, 0), Color32(120, 150, 180, 0), Color32(210, 240, 15, 0)});
  BrownTone(b);
  EXPECT_EQ(b.Pixel(0, 0), Color32(65, 60, 90));
  EXPECT_EQ(b.Pixel(1, 0), Color32(120, 75, 60));
  EXPECT_EQ(b.Pixel(2, 0), Color32(210, 240, 15));
}

TEST(BrownTone, StopsAtTheLastPixel) {
  // Pictures with fewer pixels than a step needs only become opaque (the sanitizer build
  // checks that nothing past the buffer is read).
  for (int n : {1, 2}) {
    TBitmap32 b = Uniform(n, 1, Color32(1, 2, 3, 0));
    BrownTone(b);
    for (int x = 0; x < n; ++x) EXPECT_EQ(b.Pixel(x, 0), Color32(1, 2, 3));
  }
}

TEST(DitherBlackWhite, CarriesTheErrorAlongTheRow) {
  // Grey 128 never reaches 256 within four pixels; white starts black (255 < 256) and
  // passes a quarter of its error on, which tips the next ones to white.
  TBitmap32 grey = Greys(4, 1, {128, 128, 128, 128});
  DitherBlackWhite(grey);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(grey.Pixel(x, 0), clBlack32);
  TBitmap32 white = Greys(4, 1, {255, 255, 255, 255});
  DitherBlackWhite(white);
  EXPECT_EQ(white.Pixel(0, 0), clBlack32);
  for (int x = 1; x < 4; ++x) EXPECT_EQ(white.Pixel(x, 0), clWhite32);
}

TEST(DitherBlackWhite, PassesErrorToTheNextRow) {
  // Row 0 of white: pixel 0 stays below 256 and sends 63 down to columns 0 and 1 (and 63
  // more to column 1 from n - 3q), so row 1 starts white.
  TBitmap32 b = Greys(2, 2, {255, 0, 255, 255});
  DitherBlackWhite(b);
  EXPECT_EQ(b.Pixel(0, 1), clWhite32);
}

// ---- geometry

TEST(Mirrors, KeepTheMiddleLineAndReflectTheRest) {
  const TColor32 a = Color32(1, 0, 0), b = Color32(2, 0, 0), c = Color32(3, 0, 0);
  TBitmap32 row = FromPixels(3, 1, {a, b, c});
  MirrorLeftHalf(row);
  EXPECT_EQ(row.Pixel(2, 0), a);
  EXPECT_EQ(row.Pixel(1, 0), b);
  TBitmap32 column = FromPixels(1, 3, {a, b, c});
  MirrorTopHalf(column);
  EXPECT_EQ(column.Pixel(0, 2), a);
  EXPECT_EQ(column.Pixel(0, 1), b);
  TBitmap32 flip = FromPixels(3, 1, {a, b, c});
  FlipHorizontal(flip);
  EXPECT_EQ(flip.Pixel(0, 0), c);
  EXPECT_EQ(flip.Pixel(2, 0), a);
  TBitmap32 four = FromPixels(2, 2, {a, b, c, c});
  MirrorFourWays(four);
  EXPECT_EQ(four.Pixel(1, 0), a);
  EXPECT_EQ(four.Pixel(0, 1), a);
  EXPECT_EQ(four.Pixel(1, 1), a);
}

TEST(TileFour, OddSizeKeepsTheLastRowAndColumn) {
  TBitmap32 b(3, 3);
  for (int i = 0; i < 9; ++i) b.Bits()[i] = Color32(uint8_t(10 * i), 0, 0);
  const TBitmap32 before(b);
  TileFour(b);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b.Pixel(2, i), before.Pixel(2, i));
    EXPECT_EQ(b.Pixel(i, 2), before.Pixel(i, 2));
  }
  // Four 1 x 1 copies of the same picture.
  EXPECT_EQ(b.Pixel(1, 0), b.Pixel(0, 0));
  EXPECT_EQ(b.Pixel(0, 1), b.Pixel(0, 0));
  EXPECT_EQ(b.Pixel(1, 1), b.Pixel(0, 0));
}

// Pixels that name their own position, so a moved pixel tells where it came from.
TBitmap32 Positions(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x >> 8), uint8_t(x), uint8_t(y)));
  return b;
}
int SourceX(TColor32 c) { return RedComponent(c) * 256 + GreenComponent(c); }

TEST(GlassScatter, TakesPixelsFromAtMostTwoAway) {
  RandSeed(7);
  TBitmap32 b = Positions(20, 15);
  GlassScatter(b);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) {
      const TColor32 c = b.Pixel(x, y);
      EXPECT_LE(std::abs(SourceX(c) - x), 2);
      EXPECT_LE(std::abs(BlueComponent(c) - y), 2);
    }
}

TEST(GlassScatter, DrawsTheRowThenEachPixelFromTheOneGenerator) {
  // Row y takes row |y + 2 - Random(4)|, then pixel x column |x + 2 - Random(4)|, each
  // clamped to the last; afterwards the generator stands where those draws leave it.
  const int w = 9, h = 6;
  RandSeed(99);
  std::vector<int> draws;
  for (int i = 0; i < h * (w + 1) + 1; ++i) draws.push_back(Random(4));
  RandSeed(99);
  TBitmap32 b = Positions(w, h);
  GlassScatter(b);
  EXPECT_EQ(Random(4), draws.back());
  for (int y = 0, i = 0; y < h; ++y) {
    const int sy = std::min(std::abs(y + 2 - draws[i++]), h - 1);
    for (int x = 0; x < w; ++x) {
      const int sx = std::min(std::abs(x + 2 - draws[i++]), w - 1);
      EXPECT_EQ(SourceX(b.Pixel(x, y)), sx);
      EXPECT_EQ(BlueComponent(b.Pixel(x, y)), sy);
    }
  }
}

TEST(GlassTiles, NarrowPicturesRepeatTheFirstColumn) {
  // Tile width 0: every column comes from column 0. Tile height 1: row y from row y - 1.
  TBitmap32 b = Positions(40, 60);
  GlassTiles(b);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(b.Pixel(x, y), Color32(0, 0, uint8_t(std::max(y - 1, 0)))) << x << "," << y;
}

TEST(GlassTiles, WidePicturesMapEveryColumnNearItself) {
  // The widest picture a bitmap may have: tile 600, offsets past 30000.
  TBitmap32 b = Positions(kMaxBitmapSide, 1);
  GlassTiles(b);
  for (int x = 0; x < kMaxBitmapSide; x += 97) ASSERT_LE(std::abs(SourceX(b.Pixel(x, 0)) - x), 600) << x;
}

TEST(BuildTileWrapTable, TileOfFourShowsTheNeighbourhoodHalved) {
  // Tile 4, half 2: the counter runs 1, then jumps to -2 as the offset grows by 4, so the
  // entries are 2, 0 2 4 6, 4 6 8 (the last held at column 7).
  TBitmap32 src = Positions(8, 1), dst;
  BuildTileWrapTable(src, dst, 4, 4);
  ASSERT_EQ(dst.Width(), 8);
  const int expected[8] = {2, 0, 2, 4, 6, 4, 6, 7};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(SourceX(dst.Pixel(x, 0)), expected[x]) << x;
}

// ---- median

TEST(SortBytesPartially, SortsTheFirstHalfAndOneMore) {
  uint8_t buffer[5] = {5, 3, 9, 1, 7};
  SortBytesPartially(buffer, 5);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{1, 3, 5, 9, 7}));
  uint8_t one[1] = {4};
  SortBytesPartially(one, 1);
  EXPECT_EQ(one[0], 4);
}

TEST(MedianFilter, FiveByFiveDistinctValues) {
  // Values (7 (5y + x) + 3) mod 25 times 10; corners take 9 samples (rank 4), edges 15
  // (rank 8), the middle 25 (rank 12).
  TBitmap32 b(5, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint8_t v = uint8_t((7 * (5 * y + x) + 3) % 25 * 10);
      b.SetPixel(x, y, Color32(v, v, v, 0));
    }
  const int expected[5][5] = {{120, 130, 130, 120, 120},
                              {130, 130, 120, 120, 120},
                              {130, 130, 120, 120, 140},
                              {130, 130, 130, 120, 120},
                              {120, 140, 140, 120, 120}};
  MedianFilter(b);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint8_t e = uint8_t(expected[y][x]);
      EXPECT_EQ(b.Pixel(x, y), Color32(e, e, e)) << x << "," << y;
    }
}

TEST(MedianFilter, AgreesWithSortingEveryNeighbourhood) {
  // A small picture, and one large enough to be filtered in stripes of rows.
  for (auto [w, h] : {std::pair{9, 7}, std::pair{120, 90}}) {
    RandSeed(3);
    TBitmap32 b(w, h);
    for (int i = 0; i < w * h; ++i)
      b.Bits()[i] = Color32(uint8_t(Random(256)), uint8_t(Random(256)), uint8_t(Random(8)));
    const TBitmap32 source(b);
    MedianFilter(b);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::vector<uint8_t> ch[3];
        for (int yy = std::max(0, y - 2); yy <= std::min(h - 1, y + 2); ++yy)
          for (int xx = std::max(0, x - 2); xx <= std::min(w - 1, x + 2); ++xx) {
            const TColor32 c = source.Pixel(xx, yy);
            ch[0].push_back(RedComponent(c));
            ch[1].push_back(GreenComponent(c));
            ch[2].push_back(BlueComponent(c));
          }
        const int count = int(ch[0].size());
        const size_t i = size_t(Round(count / 2.0));
        for (auto& c : ch) SortBytesPartially(c.data(), count);
        ASSERT_EQ(b.Pixel(x, y), Color32(ch[0][i], ch[1][i], ch[2][i])) << w << " wide, " << x << "," << y;
      }
  }
}

TEST(MedianFilter, SinglePixelIsKept) {
  TBitmap32 b = Uniform(1, 1, Color32(9, 8, 7, 0));
  MedianFilter(b);
  EXPECT_EQ(b.Pixel(0, 0), Color32(9, 8, 7));
}

// ---- textures

TEST(InkDabs, UniformPictureStaysUniformAndOpaque) {
  RandSeed(11);
  TBitmap32 b = Uniform(30, 20, Color32(40, 80, 120, 0));
  InkDabs(b);
  for (int i = 0; i < 600; ++i) ASSERT_EQ(b.Bits()[i], Color32(40, 80, 120));
}

TEST(InkDabs, DabsAreMeansOfNearbyColours) {
  // Left half black, right half white: every pixel ends black, white or a grey mean of
  // ten samples (a multiple of 25.5 rounded down).
  RandSeed(5);
  TBitmap32 b(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) b.SetPixel(x, y, x < 20 ? clBlack32 : clWhite32);
  InkDabs(b);
  std::set<int> allowed;
  for (int k = 0; k <= 10; ++k) allowed.insert(255 * k / 10);
  for (int i = 0; i < 800; ++i) {
    const TColor32 c = b.Bits()[i];
    ASSERT_TRUE(allowed.count(RedComponent(c))) << RedComponent(c);
    ASSERT_EQ(RedComponent(c), BlueComponent(c));
  }
}

TEST(Sketch, FlatAreasTurnWhite) {
  TBitmap32 b = Uniform(5, 5, Color32(90, 90, 90));
  Sketch(b);
  // Light from straight above: the flat shade Round(255.9) is limited to 255.
  EXPECT_EQ(b.Pixel(2, 2), clWhite32);
}

// ---- puzzles

TEST(Puzzle, MovesFourTilesWithOutlinesInside) {
  const TColor32 q[4] = {Color32(200, 0, 0), Color32(0, 200, 0), Color32(0, 0, 200), Color32(90, 90, 90)};
  TBitmap32 b(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) b.SetPixel(x, y, q[(y / 50) * 2 + x / 50]);
  Puzzle(b, 2, true, clYellow, false);
  std::set<TColor32> seen;
  for (int t = 0; t < 4; ++t) {
    const int left = (t % 2) * 50, top = (t / 2) * 50;
    const TColor32 tile = b.Pixel(left, top);
    seen.insert(tile);
    EXPECT_EQ(b.Pixel(left + 1, top + 1), Color32(255, 255, 0));
    EXPECT_EQ(b.Pixel(left + 48, top + 48), Color32(255, 255, 0));
    EXPECT_EQ(b.Pixel(left + 49, top + 49), tile);
    EXPECT_EQ(b.Pixel(left + 2, top + 2), tile);
    EXPECT_EQ(b.Pixel(left + 25, top + 25), tile);
  }
  EXPECT_EQ(seen, std::set<TColor32>(q, q + 4));
}

TEST(Puzzle, UncoveredStripKeepsThePicture) {
  // 101 px in two rows: tiles of Round(50.5) = 50 leave column 100 and row 100 uncovered.
  TBitmap32 b = Uniform(101, 101, Color32(1, 2, 3));
  Puzzle(b, 2, false, clBlack, false);
  for (int i = 0; i < 101; ++i) {
    EXPECT_EQ(b.Pixel(100, i), Color32(1, 2, 3));
    EXPECT_EQ(b.Pixel(i, 100), Color32(1, 2, 3));
  }
}

TEST(Puzzle, TilesOfNoPixelLeaveThePicture) {
  TBitmap32 b = Uniform(1, 1, Color32(1, 2, 3, 4));
  Puzzle(b, 3, true, clBlack, true);
  EXPECT_EQ(b.Pixel(0, 0), Color32(1, 2, 3, 4));
  PuzzleMove(b, 3, true, clBlack, true);
  EXPECT_EQ(b.Pixel(0, 0), Color32(1, 2, 3, 4));
}

TEST(PuzzleMove, ShiftsTilesOverWhite) {
  TBitmap32 b = Uniform(80, 60, Color32(10, 20, 30));
  PuzzleMove(b, 4, false, clBlack, false);
  int white = 0;
  for (int i = 0; i < 80 * 60; ++i) {
    const TColor32 c = b.Bits()[i];
    ASSERT_TRUE(c == Color32(10, 20, 30) || c == clWhite32) << std::hex << c;
    white += c == clWhite32;
  }
  // Shifts are below 20 px; uncovered gaps are white but most of the picture remains.
  EXPECT_LT(white, 80 * 60 / 2);
}

// ---- the menu

TEST(PhotoEffectMenu, EveryTagRunsAndEmptyPicturesStayEmpty) {
  int tags = 0;
  for (const TPhotoEffectItem& item : PhotoEffectMenu()) {
    if (item.Tag == TPhotoEffect::Separator) continue;
    ++tags;
    TBitmap32 empty;
    EXPECT_TRUE(ApplyPhotoEffect(empty, item.Tag, 2)) << int(item.Tag);
    EXPECT_TRUE(empty.Empty());
    TBitmap32 small = Uniform(7, 5, Color32(100, 150, 200));
    EXPECT_TRUE(ApplyPhotoEffect(small, item.Tag, 2)) << int(item.Tag);
    EXPECT_EQ(small.Width(), 7);
    EXPECT_EQ(small.Height(), 5);
  }
  EXPECT_EQ(tags, 22);
  TBitmap32 b = Uniform(2, 2, clWhite32);
  EXPECT_FALSE(ApplyPhotoEffect(b, TPhotoEffect(22)));
  EXPECT_FALSE(ApplyPhotoEffect(b, TPhotoEffect::Separator));
}

}  // namespace
}  // namespace zant
