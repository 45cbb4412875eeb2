#include "uGimpCurves.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "EffectsFixtures.h"
#include "Random.h"

namespace zant {
namespace {

using test::Uniform;

TColor32 Rgb(TColor32 c) { return c & 0x00FFFFFFu; }

TBitmap32 RandomPicture(int w, int h) {
  RandSeed(21);
  TBitmap32 b(w, h);
  for (int i = 0; i < w * h; ++i) b.Bits()[i] = TColor32(Random(0x10000)) << 16 | TColor32(Random(0x10000));
  return b;
}

// ---- curves and tables

TEST(CurvesLut, UnchangedCurvesGiveTheIdentity) {
  TGimpCurvesTool32 tool(Uniform(2, 2, clWhite32));
  for (int n : {3, 4}) {
    tool.BuildLut(n);
    ASSERT_EQ(tool.FLut.size(), size_t(n));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < 256; ++j) ASSERT_EQ(tool.FLut[size_t(i)][size_t(j)], j) << "table " << i;
  }
  // A click in the dialog without a change applies the curves: the photo must stay as it is.
  TGimpCurvesTool32 photo(RandomPicture(16, 16));
  TBitmap32 result;
  photo.ApplyToBitmap(result);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(result.Bits()[i], photo.FSource.Bits()[i]);
}

TEST(CurvesLut, ValueCurveComesAfterTheColourCurve) {
  TGimpCurvesTool32 tool(Uniform(2, 2, clWhite32));
  tool.FCurves.Points[0][16] = Point(255, 128);
  RecalcCurveChannel(tool.FCurves, 0);
  EXPECT_EQ(tool.FCurves.Curve[0][255], 128);
  tool.BuildLut(3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tool.FLut[size_t(i)][255], 128);
    EXPECT_EQ(tool.FLut[size_t(i)][0], 0);
  }
  // Red through a curve that inverts it, then the identity value curve.
  tool.ResetAllChannels();
  tool.FCurves.CurveType[1] = kFreeCurve;
  for (int i = 0; i < 256; ++i) tool.FCurves.Curve[1][size_t(i)] = uint8_t(255 - i);
  tool.BuildLut(3);
  for (int j = 0; j < 256; ++j) {
    ASSERT_EQ(tool.FLut[0][size_t(j)], 255 - j);
    ASSERT_EQ(tool.FLut[1][size_t(j)], j);
  }
}

TEST(CurvesLut, AlphaIsNeverChanged) {
  TGimpCurvesTool32 tool(RandomPicture(8, 8));
  tool.FCurves.CurveType[0] = kFreeCurve;
  tool.FCurves.Curve[0].fill(200);
  TBitmap32 result;
  tool.ApplyToBitmap(result);
  for (int i = 0; i < 64; ++i) {
    const TColor32 c = result.Bits()[i];
    ASSERT_EQ(AlphaComponent(c), AlphaComponent(tool.FSource.Bits()[i]));
    ASSERT_EQ(Rgb(c), Rgb(Color32(200, 200, 200)));
  }
}

TEST(CurveValueAt, AlphaTableSkipsTheValueCurve) {
  TCurvesData data;
  ResetAllCurves(data);
  data.Curve[0].fill(0);
  EXPECT_EQ(CurveValueAt(data, 4, 3, 0.5), 0.5L);
  EXPECT_EQ(CurveValueAt(data, 4, 0, 0.5), 0.0L);
  EXPECT_EQ(CurveValueAt(data, 2, 1, 0.25), 0.25L);
  // One table: the value curve alone. Outside 0..1 the end entries hold; between entries
  // the curve is interpolated.
  ResetAllCurves(data);
  data.Curve[0][10] = 20;
  data.Curve[0][11] = 40;
  EXPECT_NEAR(double(CurveValueAt(data, 1, 0, 10.5 / 255)), 30.0 / 255, 1e-12);
  EXPECT_EQ(CurveValueAt(data, 1, 0, -3), 0.0L);
  EXPECT_EQ(CurveValueAt(data, 1, 0, 7), 1.0L);
}

TEST(SmoothCurve, TwoEndPointsStayTheIdentity) {
  TCurvesData data;
  ResetAllCurves(data);
  data.Curve[2].fill(7);
  RecalcCurveChannel(data, 2);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(data.Curve[2][size_t(i)], i);
}

TEST(SmoothCurve, PassesThroughEveryControlPoint) {
  TCurvesData data;
  ResetAllCurves(data);
  auto& p = data.Points[1];
  p[0] = Point(10, 30);
  p[4] = Point(64, 100);
  p[8] = Point(128, 128);
  p[12] = Point(192, 200);
  p[16] = Point(240, 250);
  RecalcCurveChannel(data, 1);
  const auto& c = data.Curve[1];
  EXPECT_EQ(c[10], 30);
  EXPECT_EQ(c[64], 100);
  EXPECT_EQ(c[128], 128);
  EXPECT_EQ(c[192], 200);
  EXPECT_EQ(c[240], 250);
  // Flat before the first point and after the last.
  EXPECT_EQ(c[0], 30);
  EXPECT_EQ(c[255], 250);
  // No gaps between the points.
  for (int x = 10; x < 240; ++x) ASSERT_LE(std::abs(int(c[size_t(x) + 1]) - int(c[size_t(x)])), 4) << x;
}

TEST(SmoothCurve, FreeAndBackGivesNinePointsOnTheDiagonal) {
  TGimpCurvesTool32 tool(Uniform(1, 1, clWhite32));
  tool.SetCurveType(kFreeCurve);
  EXPECT_EQ(tool.FCurves.CurveType[0], kFreeCurve);
  tool.SetCurveType(kSmoothCurve);
  const auto& p = tool.FCurves.Points[0];
  for (int s = 0; s < kCurvePoints; ++s) {
    if (s % 2 == 0) {
      const int x = std::min(s / 2 * 32, 255);
      EXPECT_EQ(p[size_t(s)], Point(x, x)) << s;
    } else {
      EXPECT_EQ(p[size_t(s)].X, -1) << s;
    }
  }
  for (int i = 0; i < 256; ++i) ASSERT_EQ(tool.FCurves.Curve[0][size_t(i)], i);
}

TEST(CurvesTool, NewChannelTakesTheChosenCurveType) {
  TGimpCurvesTool32 tool(Uniform(1, 1, clWhite32));
  tool.SetCurveType(kFreeCurve);
  tool.SetChannel(2);
  EXPECT_EQ(tool.FChannel, 2);
  EXPECT_EQ(tool.FCurves.CurveType[2], kFreeCurve);
  tool.FCurves.Curve[2].fill(9);
  tool.ResetCurrentChannel();
  EXPECT_EQ(tool.FCurves.Curve[2][200], 200);
  EXPECT_EQ(tool.FCurves.CurveType[2], kFreeCurve);
}

// ---- histogram

int ColumnHeight(const TBitmap32& picture, int x) {
  int h = 0;
  for (int y = 0; y < picture.Height(); ++y) h += picture.Pixel(x, y) == 0xFFBFBFBFu;
  return h;
}

TEST(Histogram, OneColourGivesOneFullColumn) {
  TGimpCurvesTool32 tool(Uniform(4, 4, Color32(10, 200, 50)));
  struct {
    int channel, column;
  } cases[] = {{0, 200}, {1, 10}, {2, 200}, {3, 50}};
  for (auto c : cases) {
    tool.FHistogram.Draw(c.channel);
    const TBitmap32& pic = tool.FHistogram.Picture;
    EXPECT_EQ(ColumnHeight(pic, c.column), 255) << c.channel;
    EXPECT_EQ(pic.Pixel(c.column, 0), clWhite32);
    for (int x = 0; x < 256; ++x) {
      if (x == c.column) continue;
      ASSERT_EQ(ColumnHeight(pic, x), 0) << c.channel << " column " << x;
    }
  }
}

TEST(Histogram, ColumnsReadOnlyTheirOwnBins) {
  // Value 255 sits in the last bin: only the last column shows it.
  TGimpCurvesTool32 tool(Uniform(3, 3, clWhite32));
  tool.FHistogram.Draw(1);
  EXPECT_EQ(ColumnHeight(tool.FHistogram.Picture, 255), 255);
  EXPECT_EQ(ColumnHeight(tool.FHistogram.Picture, 254), 0);
  // Half as wide: each column takes two bins.
  tool.FHistogram.Picture.SetSize(128, 64);
  tool.FHistogram.Draw(1);
  EXPECT_EQ(ColumnHeight(tool.FHistogram.Picture, 127), 63);
  EXPECT_EQ(ColumnHeight(tool.FHistogram.Picture, 126), 0);
}

TEST(Histogram, LogScaleStaysInsideThePicture) {
  // Largest count 4: ln 4 = 1.39 over a rounded maximum of 1 would be 353 px high.
  TGimpCurvesTool32 tool(Uniform(2, 2, Color32(30, 30, 30)));
  tool.SetHistogramType(1);
  EXPECT_EQ(ColumnHeight(tool.FHistogram.Picture, 30), 255);
  EXPECT_EQ(tool.FHistogram.Picture.Pixel(30, 0), clWhite32);
  // Largest count 1: ln 1 = 0 leaves nothing to draw, and nothing divides by it.
  TGimpCurvesTool32 single(Uniform(1, 1, Color32(30, 30, 30)));
  single.SetHistogramType(1);
  for (int x = 0; x < 256; ++x) ASSERT_EQ(ColumnHeight(single.FHistogram.Picture, x), 0);
  EXPECT_EQ(single.FHistogram.GetScaledMaximum(0), 0.0);
  // A channel without bins draws an empty histogram too.
  single.FHistogram.Draw(4);
  EXPECT_EQ(single.FHistogram.GetMaximum(4), 0.0);
}

// ---- drawing

TEST(CurvesTool, DrawPartsPaintsGraphAndBars) {
  TGimpCurvesTool32 tool(Uniform(4, 4, Color32(50, 50, 50)));
  TBitmap32 graph(256, 256), horz(256, 12), vert(12, 256);
  tool.DrawParts(7, graph, horz, vert);
  EXPECT_EQ(graph.Pixel(65, 100), 0xFF7F7F7Fu);  // grid line at 62 + 3
  EXPECT_EQ(graph.Pixel(3, 100), 0xFF7F7F7Fu);   // frame
  EXPECT_EQ(graph.Pixel(128, 127), clBlack32);   // identity curve at 128
  EXPECT_EQ(graph.Pixel(1, 251), clBlack32);     // control point (0, 0) as a dot
  EXPECT_EQ(graph.Pixel(200, 30), clWhite32);    // histogram background
  EXPECT_EQ(graph.Pixel(50, 250), 0xFFBFBFBFu);  // histogram column of the grey
  for (int x : {0, 77, 255}) EXPECT_EQ(Rgb(horz.Pixel(x, 11)), Rgb(Color32(uint8_t(x), uint8_t(x), uint8_t(x))));
  EXPECT_EQ(Rgb(vert.Pixel(5, 0)), Rgb(clWhite32));  // light at the top
  EXPECT_EQ(Rgb(vert.Pixel(5, 255)), 0u);

  // Later paints of the horizontal bar renew only its upper half.
  tool.FCurves.Curve[0].fill(255);
  tool.DrawParts(1, graph, horz, vert);
  EXPECT_EQ(Rgb(horz.Pixel(0, 0)), Rgb(clWhite32));
  EXPECT_EQ(Rgb(horz.Pixel(0, 11)), 0u);
  // A colour channel's vertical bar ramps in its own colour.
  tool.SetChannel(1);
  tool.DrawParts(2, graph, horz, vert);
  EXPECT_EQ(Rgb(vert.Pixel(0, 0)), Rgb(Color32(255, 0, 0)));
}

TEST(DrawArc, FullCirclesOnlyAndInsideTheTarget) {
  TBitmap32 b(10, 10);
  b.Clear(clWhite32);
  DrawArc(b, true, 2, 2, 6, 6, 0, 5760, clBlack32);  // a quarter: not drawn
  EXPECT_EQ(b.Pixel(5, 5), clWhite32);
  DrawArc(b, false, 2, 2, 6, 6, 0, 23040, clBlack32);
  EXPECT_EQ(b.Pixel(5, 5), clWhite32);
  EXPECT_EQ(b.Pixel(2, 5), clBlack32);
  DrawArc(b, true, -3, -3, 8, 8, 0, 23040, clBlack32);  // cut by the edge
  EXPECT_EQ(b.Pixel(0, 0), clBlack32);
  EXPECT_EQ(b.Pixel(9, 9), clWhite32);
}

}  // namespace
}  // namespace zant
