// DefineShape3 tags: styles, bit counts of edges, style-bit fields, rotation and the
// shapes' refusals, read back with the tests' own reader.
#include <gtest/gtest.h>

#include "SWFShape.h"
#include "SwfReader.h"

using namespace zant::swf;

namespace {

// Reads a shape's tag as it would sit in a file.
swftest::Shape Decode(CSWFShape& shape) {
  const TBytes& tag = shape.TagData();
  swftest::BitReader header(tag.data(), tag.size());
  // 0x083F is code 32 shifted up six bits (0x0800) with all six length bits set, which says a
  // 32-bit length follows.
  const uint16_t word = header.U16();
  EXPECT_EQ(word, 0x083F);  // long header of code 32
  const uint32_t length = header.U32();
  EXPECT_EQ(length, tag.size() - 6);
  swftest::Tag t{32, length, true, 6};
  swftest::Shape s = swftest::ReadDefineShape3(tag, t);
  EXPECT_TRUE(s.EndsAtTagEnd);
  return s;
}

TEST(SwfShape, SlidePhotoShapeOfA500By400Stage) {
  CSWFShape shape(1, 0, 0, 500, 400, 1);
  EXPECT_EQ(shape.AddBitmapFill(0, kFillClippedBitmap, 0, 0, 500, 400, 0, 0, 500, 400), 1);
  shape.AddStyleChange(1, 1, 0, 0, 0);
  shape.AddLine(500, 0);
  shape.AddLine(0, 400);
  shape.AddLine(-500, 0);
  // AddLine returns the records written so far: the style change and four edges make 5.
  EXPECT_EQ(shape.AddLine(0, -400), 5);

  const swftest::Shape s = Decode(shape);
  EXPECT_EQ(s.Id, 1);
  EXPECT_EQ(s.Bounds.XMax, 10000);
  EXPECT_EQ(s.Bounds.YMax, 8000);
  ASSERT_EQ(s.Fills.size(), 1u);
  EXPECT_EQ(s.Fills[0].Type, 0x41);
  EXPECT_EQ(s.Fills[0].BitmapId, 0);
  // In 16.16 fixed point 20.0 is 20 × 65536, each bitmap pixel spanning 20 twips.
  EXPECT_EQ(s.Fills[0].M.ScaleX, 20 * 65536);  // one bitmap pixel per stage pixel
  EXPECT_EQ(s.Fills[0].M.ScaleY, 20 * 65536);
  EXPECT_FALSE(s.Fills[0].M.HasRotate);
  EXPECT_EQ(s.Fills[0].M.TranslateBits, 0);
  EXPECT_EQ(s.LineCount, 0);
  // One fill style needs a single index bit, and with no line styles the line index takes none.
  EXPECT_EQ(s.FillBits, 1);
  EXPECT_EQ(s.LineBits, 0);

  ASSERT_EQ(s.Records.size(), 5u);
  const swftest::ShapeRecord& move = s.Records[0];
  EXPECT_EQ(move.Kind, 'S');
  EXPECT_TRUE(move.MoveTo);
  EXPECT_EQ(move.MoveBits, 1);
  EXPECT_EQ(move.Fill0, 1);
  EXPECT_EQ(move.Fill1, 0);
  struct Edge { int32_t dx, dy; int bits; };
  // Signed widths: 10000 twips is below 2^14, so 15 bits; 8000 is below 2^13, so 14 bits.
  const Edge edges[] = {{10000, 0, 15}, {0, 8000, 14}, {-10000, 0, 15}, {0, -8000, 14}};
  for (int i = 0; i < 4; ++i) {
    const swftest::ShapeRecord& e = s.Records[i + 1];
    EXPECT_EQ(e.Kind, 'L');
    // Even the axis-aligned edges are written in the general form, carrying both deltas.
    EXPECT_TRUE(e.General);
    EXPECT_EQ(e.Dx, edges[i].dx);
    EXPECT_EQ(e.Dy, edges[i].dy);
    EXPECT_EQ(e.EdgeBits, edges[i].bits);
  }
}

TEST(SwfShape, EdgesGetTheSmallestBitCountOfAtLeastTwo) {
  struct Case { double dx, dy; int bits; };
  // At 20 twips per pixel, 5 px is 100 twips and needs 8 signed bits, 1638 px is 32760 twips, just
  // under 32768, so 16 bits, and zero or one-twip edges still take the floor of 2.
  const Case cases[] = {{5, 0, 8}, {0, 0, 2}, {0, -0.05, 2}, {-51.2, 3, 12}, {1638, -1638, 16}};
  CSWFShape shape(7, 0, 0, 10, 10, 7);
  for (const Case& c : cases) ASSERT_GT(shape.AddLine(c.dx, c.dy), 0);
  shape.AddCurve(1, 2, -3, 4);
  const swftest::Shape s = Decode(shape);
  // No style change was added, so the edges start at record 0 and the curve is last.
  ASSERT_EQ(s.Records.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(s.Records[i].EdgeBits, cases[i].bits) << i;
    EXPECT_EQ(s.Records[i].Dx, ToTwips(cases[i].dx));
    EXPECT_EQ(s.Records[i].Dy, ToTwips(cases[i].dy));
  }
  const swftest::ShapeRecord& curve = s.Records.back();
  EXPECT_EQ(curve.Kind, 'C');
  // The curve's four deltas, 20, 40, -60 and 80 twips, share one width, and 80 needs 8 signed
  // bits.
  EXPECT_EQ(curve.EdgeBits, 8);
  EXPECT_EQ(curve.AnchorDx, -60);
  EXPECT_EQ(curve.AnchorDy, 80);
}

TEST(SwfShape, StyleCountsAndStyleBits) {
  {
    CSWFShape none(1, 0, 0, 1, 1, 1);
    none.AddStyleChange(1, 1, 0, 0, 0);  // indices with no styles take no bits
    const swftest::Shape s = Decode(none);
    EXPECT_EQ(s.FillCountByte, 0);
    EXPECT_EQ(s.FillBits, 0);
    EXPECT_EQ(s.LineBits, 0);
    ASSERT_EQ(s.Records.size(), 1u);
  }
  {
    CSWFShape many(2, 0, 0, 1, 1, 2);
    // 255 fills overflow the one-byte count, in which 0xFF is the escape meaning a 16-bit count
    // follows.
    for (int i = 0; i < 255; ++i) many.AddSolidFill(0x80FF0000u + i);
    many.AddLineStyle(2, 0xFF000000u);
    many.AddStyleChange(1, 255, 3);
    const TBytes& tag = many.TagData();
    const swftest::Shape s = Decode(many);
    EXPECT_EQ(s.FillCountByte, 0xFF);
    ASSERT_EQ(s.Fills.size(), 255u);
    // The extended count follows the bounds: 0xFF, then 255 as 16 bits.
    const size_t at = 6 + 2 + many.Bounds().Length();
    // The offset skips the 6-byte tag header and the 2-byte shape id; 255 as little-endian 16 bits
    // is FF 00.
    EXPECT_EQ(TBytes(tag.begin() + at, tag.begin() + at + 3), (TBytes{0xFF, 0xFF, 0x00}));
    // Fill i was added as 0x80FF0000 + i, so the fifth fill must read back ending in 04.
    EXPECT_EQ(s.Fills[4].Color, 0x80FF0004u);
    EXPECT_EQ(s.FillBits, 8);
    EXPECT_EQ(s.LineCount, 1);
    EXPECT_EQ(s.LineBits, 1);
    EXPECT_EQ(s.Records[0].Fill0, 255);
    EXPECT_EQ(s.Records[0].Fill1, 3);
    EXPECT_EQ(s.Records[0].Line, 1);
  }
}

TEST(SwfShape, GradientFillMapsTheStandardSquareOntoTheBox) {
  CSWFShape shape(3, 0, 0, 100, 50, 3);
  const TSWFGradientRecord ramp[] = {{0, 0xFF0000FFu}, {255, 0xFFFF0000u}};
  EXPECT_EQ(shape.AddGradientFill(kFillLinearGradient, 0, 0, 100, 50, ramp, 2), 1);
  const swftest::Shape s = Decode(shape);
  ASSERT_EQ(s.Fills.size(), 1u);
  EXPECT_EQ(s.Fills[0].GradientCount, 2);
  EXPECT_EQ(s.Fills[0].M.ScaleX, 4000);  // 2000 twips / 32768, as 16.16
  EXPECT_EQ(s.Fills[0].M.ScaleY, 2000);
  // The translation sets the square's centre on the box's centre: 50 px and 25 px are 1000 and 500
  // twips.
  EXPECT_EQ(s.Fills[0].M.TranslateX, 1000);
  EXPECT_EQ(s.Fills[0].M.TranslateY, 500);
}

TEST(SwfShape, RefusesWhatItCannotWrite) {
  CSWFShape shape(4, 0, 0, 10, 10, 4);
  const TSWFGradientRecord ramp[] = {{0, 0}};
  // A type outside the gradient types, and a ramp of zero records, are both refused with 0.
  EXPECT_EQ(shape.AddGradientFill(0x11, 0, 0, 1, 1, ramp, 1), 0);
  EXPECT_EQ(shape.AddGradientFill(kFillRadialGradient, 0, 0, 1, 1, ramp, 0), 0);
  EXPECT_EQ(shape.AddBitmapFill(1, 0x44, 0, 0, 1, 1, 0, 0, 1, 1), 0);
  EXPECT_EQ(shape.AddBitmapFill(1, kFillClippedBitmap, 0, 0, 0, 1, 0, 0, 1, 1), 0);  // empty source
  EXPECT_EQ(shape.FillStyleCount(), 0);
  // 10000 px is 200000 twips: more than the 17 bits an edge can carry.
  EXPECT_EQ(shape.AddLine(10000, 0), 0);
  // -7000 px is -140000 twips, past the -65536 a 17-bit signed field reaches, so this curve is
  // refused too.
  EXPECT_EQ(shape.AddCurve(0, 0, 0, -7000), 0);
  EXPECT_EQ(shape.RecordCount(), 0);
}

TEST(SwfShape, RotationAvoidsZeroTermsAtQuarterTurnsAndKeepsTranslation) {
  struct Case { double degrees; int32_t scale, rotate0; };
  // 90 and 0 are turned by a further 0.05 degree; 45 is not.
  const Case cases[] = {{90, -57, 65535}, {0, 65535, 57}, {45, 46340, 46340}, {-180, -65535, -57}};
  for (const Case& c : cases) {
    CSWFShape shape(5, 0, 0, 1, 1, 5);
    shape.SetTranslate(10, 20);
    shape.SetRotate(c.degrees);
    swftest::BitReader r(shape.Matrix().Bytes().data(), shape.Matrix().Length());
    const swftest::Matrix m = swftest::ReadMatrix(r);
    EXPECT_EQ(m.ScaleX, c.scale) << c.degrees;
    EXPECT_EQ(m.ScaleY, c.scale);
    EXPECT_EQ(m.Rotate0, c.rotate0);
    EXPECT_EQ(m.Rotate1, -c.rotate0);
    // 10 and 20 px are 200 and 400 twips, still in place after SetRotate.
    EXPECT_EQ(m.TranslateX, 200);
    EXPECT_EQ(m.TranslateY, 400);
  }
}

}  // namespace
