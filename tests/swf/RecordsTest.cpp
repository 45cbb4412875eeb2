// Bit-packed records: bit counts, RECT, MATRIX, colour transforms and action lists,
// checked byte for byte and through the tests' own reader.
#include <gtest/gtest.h>

#include <cmath>

#include "SWFRecords.h"
#include "SwfReader.h"

using namespace zant::swf;

namespace {

struct BitCountCase {
  int32_t a, b;
  int signedBits;
};

TEST(SwfBitCount, SignedFieldsHoldTheLargestMagnitudeAndASign) {
  // A value takes the bits of its magnitude plus a sign bit: 1023 needs 10 + 1 = 11, 1024 needs
  // 12, 10000 (below 16384) needs 15, and 0 still takes 1.
  const BitCountCase cases[] = {{0, 0, 1},       {1, 0, 2},      {-1, 0, 2},     {1023, 0, 11},
                                {1024, 0, 12},   {3, -1024, 12}, {8000, 10000, 15}, {-32760, 0, 16},
                                {kMaxTwips, 0, 31}, {-kMaxTwips, 1, 31}};
  for (const BitCountCase& c : cases) EXPECT_EQ(SignedBitCount({c.a, c.b}), c.signedBits) << c.a << " " << c.b;
  // 16.16 values: 17 bits plus the digits of the integer part.
  EXPECT_EQ(FixedBitCount({ToFixed(20.0), ToFixed(20.0)}), 22);
  EXPECT_EQ(FixedBitCount({ToFixed(0.5), ToFixed(-0.25)}), 17);
  EXPECT_EQ(FixedBitCount({ToFixed(-1.0)}), 18);
}

TEST(SwfBitCount, TwipsCutTowardZeroAndStayWithinTheFields) {
  // 20 twips to a pixel: 0.04 px is 0.8 twips, giving 0, and -0.06 px is -1.2, giving -1; huge
  // values stop at ±kMaxTwips and NaN gives 0.
  EXPECT_EQ(ToTwips(1.0), 20);
  EXPECT_EQ(ToTwips(0.04), 0);
  EXPECT_EQ(ToTwips(-0.06), -1);
  EXPECT_EQ(ToTwips(1e12), kMaxTwips);
  EXPECT_EQ(ToTwips(-1e12), -kMaxTwips);
  EXPECT_EQ(ToTwips(std::nan("")), 0);
}

TEST(SwfRectangle, StageOf500By400PacksWith15Bits) {
  CSWFRectangle r;
  r.SetCorners(0, 0, 500, 400);
  // 500 x 400 px is 10000 x 8000 twips; 10000 needs 15 bits, so 5 + 4 x 15 = 65 bits fill 9 bytes.
  EXPECT_EQ(r.BitCount(), 15);
  EXPECT_EQ(r.Bytes(), (TBytes{0x78, 0x00, 0x04, 0xE2, 0x00, 0x00, 0x0F, 0xA0, 0x00}));
}

TEST(SwfRectangle, NegativeCoordinatesAreTwosComplement) {
  CSWFRectangle r;
  r.SetBounds(-3, -1, 10, 21);  // corners (-3, -1) and (7, 20)
  swftest::BitReader reader(r.Bytes().data(), r.Length());
  const swftest::Rect d = swftest::ReadRect(reader);
  EXPECT_EQ(d.Bits, 10);  // 400 twips: 9 digits and the sign
  EXPECT_EQ(d.XMin, -60);
  EXPECT_EQ(d.XMax, 140);
  EXPECT_EQ(d.YMin, -20);
  EXPECT_EQ(d.YMax, 400);
  EXPECT_EQ(reader.BytePos(), r.Length());
}

swftest::Matrix Decode(const CSWFMatrix& m) {
  swftest::BitReader reader(m.Bytes().data(), m.Length());
  swftest::Matrix d = swftest::ReadMatrix(reader);
  EXPECT_EQ(reader.BytePos(), m.Length());
  return d;
}

TEST(SwfMatrix, FieldsAppearOnlyWhenSet) {
  CSWFMatrix m;
  // An identity matrix is a single zero byte: no scale flag, no rotate flag and a 5-bit
  // translation count of 0.
  EXPECT_EQ(m.Bytes(), TBytes{0x00});

  m.Set(0, 0, 0, 0, 51.2, 0);  // 1024 twips
  swftest::Matrix d = Decode(m);
  EXPECT_FALSE(d.HasScale);
  EXPECT_FALSE(d.HasRotate);
  EXPECT_EQ(d.TranslateBits, 12);
  EXPECT_EQ(d.TranslateX, 1024);
  EXPECT_EQ(d.TranslateY, 0);

  m.Set(0, 0, 0, 0, -7.5, 350);
  d = Decode(m);
  EXPECT_EQ(d.TranslateX, -150);
  EXPECT_EQ(d.TranslateY, 7000);

  // Back at the origin the translation has 0 bits again.
  m.Set(0, 0, 0, 0, 0, 0);
  EXPECT_EQ(m.Bytes(), TBytes{0x00});
  EXPECT_EQ(m.TranslateBits(), 0);

  m.Set(20, 20, 0, -0.5, 0, 0);
  d = Decode(m);
  EXPECT_TRUE(d.HasScale);
  // Scale 20 is 20 x 65536 in 16.16 and takes 22 bits; rotation -0.5 is -32768 and takes 17 bits.
  EXPECT_EQ(d.ScaleBits, 22);
  EXPECT_EQ(d.ScaleX, 20 * 65536);
  EXPECT_TRUE(d.HasRotate);
  EXPECT_EQ(d.RotateBits, 17);
  EXPECT_EQ(d.Rotate0, 0);
  EXPECT_EQ(d.Rotate1, -32768);
  EXPECT_EQ(d.TranslateBits, 0);
}

TEST(SwfColorTransform, WritesBothTermSetsWithAtLeastTenBits) {
  struct Case {
    CSWFColorTransform cx;
    int bits;
    int32_t terms[8];
  };
  // Multiply terms are 8.8, so 0.5 is 128 and 2.5 is 640; -1000 needs 11 bits; a factor of 1000 is
  // held to 16383, the largest 15-bit signed value.
  const Case cases[] = {
      {CSWFColorTransform(), 10, {0, 0, 0, 0, 0, 0, 0, 0}},
      {CSWFColorTransform(1, 1, 1, 1, 0, 0, 0, 0), 10, {256, 256, 256, 256, 0, 0, 0, 0}},
      {CSWFColorTransform(0.5, 1, 2.5, 1, -1000, 0, 255, 0), 11, {128, 256, 640, 256, -1000, 0, 255, 0}},
      {CSWFColorTransform(1000, 1, 1, 1, 0, 0, 0, 0), 15, {16383, 256, 256, 256, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    // Two flags, a 4-bit count and eight terms take 6 + 8 x bits bits, which rounds up to bits + 1
    // bytes: 10 bits make 86 bits, which is 11 bytes.
    ASSERT_EQ(c.cx.Length(), size_t(c.bits + 1));
    swftest::BitReader r(c.cx.Bytes().data(), c.cx.Length());
    EXPECT_EQ(r.U(1), 1u);  // add terms
    EXPECT_EQ(r.U(1), 1u);  // multiply terms
    EXPECT_EQ(static_cast<int>(r.U(4)), c.bits);
    for (int32_t term : c.terms) EXPECT_EQ(r.S(c.bits), term);
  }
}

TEST(SwfAction, RecordsAndDoActionTag) {
  CSWFAction inlineList(true);
  inlineList.GotoFrame(5);
  // An inline list has no tag header: GotoFrame (0x81), length 2, frame 5 with the low byte first,
  // then the 0x00 that ends the list.
  EXPECT_EQ(inlineList.Build(), (TBytes{0x81, 0x02, 0x00, 0x05, 0x00, 0x00}));

  CSWFAction list;
  list.Stop();
  list.Play();
  list.NextFrame();
  list.PreviousFrame();
  list.GoToLabel("ab");
  list.WaitForFrame(0x0102, 7);
  list.GetURL("u", "_t");
  list.SetTarget("");
  // Actions from 0x80 upward carry a 16-bit length: GoToLabel's 3 bytes are the label and its 0,
  // and WaitForFrame's are frame 0x0102 with the low byte first, followed by the skip count 7.
  const TBytes records = {0x07, 0x06, 0x04, 0x05,                          //
                          0x8C, 0x03, 0x00, 'a', 'b', 0x00,                //
                          0x8A, 0x03, 0x00, 0x02, 0x01, 0x07,              //
                          0x83, 0x05, 0x00, 'u', 0x00, '_', 't', 0x00,     //
                          0x8B, 0x01, 0x00, 0x00};
  // DoAction is tag 12 with a long header, 0x033F with the low byte first, and a length that
  // counts the records and the closing End byte.
  TBytes expected = {0x3F, 0x03, static_cast<uint8_t>(records.size() + 1), 0, 0, 0};
  for (uint8_t b : records) expected.push_back(b);
  expected.push_back(0x00);
  EXPECT_EQ(list.Build(), expected);
  EXPECT_EQ(list.Build(), expected);  // building again does not append

  // A 70000-byte label plus its 0 is more than the 65535 that a 16-bit length can hold, so it is
  // refused.
  EXPECT_FALSE(list.GoToLabel(std::string(70000, 'x')));
}

}  // namespace
