#include <cstring>
#include <gtest/gtest.h>

#include "Cp949.h"
#include "Streams.h"

using namespace zant;

struct Cp949Case { const char* bytes; const char* text; };
class Cp949Decode : public ::testing::TestWithParam<Cp949Case> {};
TEST_P(Cp949Decode, GivesTextAndMarksBadBytesOnly) {
  EXPECT_EQ(FromCp949(QByteArray(GetParam().bytes)), QString::fromUtf8(GetParam().text));
}
INSTANTIATE_TEST_SUITE_P(Cases, Cp949Decode, ::testing::Values(
  Cp949Case{"", ""},
  Cp949Case{"Photo 01.jpg", "Photo 01.jpg"},
  Cp949Case{"\xC0\xDC\xC6\xAE\xC6\xF7\xC5\xE4", "잔트포토"},
  Cp949Case{"\xB0\xA1\xFF\xB3\xAA", "가\xEF\xBF\xBD나"},    // a stray byte between two characters
  Cp949Case{"\xFF" "A", "\xEF\xBF\xBD" "A"},                 // the byte after a bad one is read
  Cp949Case{"ab\xB0", "ab\xEF\xBF\xBD"},                     // cut off in the middle of a character
  Cp949Case{"\x81\x41", "갂"}));                             // an extended (UHC) character

TEST(Cp949, PairsTheConverterRejectsAfterReadingThemLoseNothingElse) {
  // The system converter consumes this pair before it reports it as invalid; the letter
  // after it must survive, and a pair at the very end must not run past the data.
  for (const char* tail : {"A", ""}) {
    const QString text = FromCp949(QByteArray("\xA2\xE8") + tail);
    EXPECT_EQ(text.size(), 1 + qsizetype(strlen(tail)));
    EXPECT_TRUE(text.endsWith(QString::fromUtf8(tail)));
  }
}

TEST(Cp949, RoundTripsAndCountsBytes) {
  const QString text = QString::fromUtf8("여름 휴가 2009 - Summer 갂");
  const QByteArray bytes = ToCp949(text);
  EXPECT_EQ(FromCp949(bytes), text);
  EXPECT_EQ(Cp949Length(text), 5 * 2 + 16);  // Hangul takes two bytes, ASCII one
  EXPECT_EQ(Cp949Length(QString()), 0);
}

TEST(Cp949, UnencodableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(ToCp949(QString::fromUtf8("a😀bก가")), QByteArray("a?b?\xB0\xA1"));
  EXPECT_EQ(ToCp949(QString(QChar(0xD800)) + "x"), QByteArray("?x"));  // a lone surrogate
}

TEST(ByteReader, ReadsLittleEndianAndNeverPassesTheEnd) {
  TByteWriter w;
  w.WriteInt32(-2);
  w.WriteUInt16(0xBEEF);
  w.WriteUInt8(7);
  w.WriteBlock("abc");
  w.WriteUInt32(0x01020304);
  EXPECT_EQ(w.Data().left(7), QByteArray("\xFE\xFF\xFF\xFF\xEF\xBE\x07", 7));

  TByteReader r(w.Data());
  int32_t i = 0; uint16_t h = 0; uint8_t b = 0; uint32_t u = 0;
  QByteArray block;
  ASSERT_TRUE(r.ReadInt32(i) && r.ReadUInt16(h) && r.ReadUInt8(b) && r.ReadBlock(block));
  EXPECT_EQ(i, -2);
  EXPECT_EQ(h, 0xBEEF);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(block, "abc");
  EXPECT_FALSE(r.ReadBytes(5, block));  // four bytes left
  EXPECT_FALSE(r.Skip(-1));
  ASSERT_TRUE(r.ReadUInt32(u));
  EXPECT_EQ(u, 0x01020304u);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.ReadUInt8(b));
  EXPECT_FALSE(r.Seek(r.Size() + 1));
  EXPECT_TRUE(r.Seek(r.Size()));
}

struct BlockCase { QByteArray data; int64_t maxBytes; bool ok; };
class BlockRead : public ::testing::TestWithParam<BlockCase> {};
TEST_P(BlockRead, RefusesCountsBeyondDataOrLimitWithoutMoving) {
  TByteReader r(GetParam().data);
  QByteArray out("untouched");
  EXPECT_EQ(r.ReadBlock(out, GetParam().maxBytes), GetParam().ok);
  if (!GetParam().ok) {
    EXPECT_EQ(r.Position(), 0);
    EXPECT_EQ(out, "untouched");
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, BlockRead, ::testing::Values(
  BlockCase{QByteArray("\x02\x00\x00\x00xy", 6), INT32_MAX, true},
  BlockCase{QByteArray("\x00\x00\x00\x00", 4), INT32_MAX, true},
  BlockCase{QByteArray("\x03\x00\x00\x00xy", 6), INT32_MAX, false},          // one byte short
  BlockCase{QByteArray("\xFF\xFF\xFF\xFFxy", 6), INT32_MAX, false},          // negative count
  BlockCase{QByteArray("\xFF\xFF\xFF\x7Fxy", 6), INT32_MAX, false},          // huge count
  BlockCase{QByteArray("\x02\x00\x00\x00xy", 6), 1, false},                  // over the caller's limit
  BlockCase{QByteArray("\x02\x00", 2), INT32_MAX, false}));                  // no room for the count
