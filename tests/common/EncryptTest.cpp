// The scrambled texts are stored in album indexes and layout templates, so the outputs
// are pinned: a change of constants or packing would make old files unreadable.
#include <gtest/gtest.h>

#include "Cp949.h"
#include "UEncrypt.h"

using namespace zant;

namespace {

struct Golden {
  QByteArray text;
  uint16_t key;
  const char* scrambled;
  const char* shortScrambled;
};

// Worked out by hand from the constants in UEncrypt.h, outside the code under test.
const Golden kGolden[] = {
    {"abc", 0, "hFkY", "61FEE6"},
    {"a", 0x1234, "zB", "73"},
    {"xy", 1, "4FI", "7867"},
    {"abcd", 0xFFFF, "eWV8GC", "9E02B437"},
    {"Hello, album", kAlbumScrambleKey, "SkFHusvRKZ2RRCqf", "127C90990E9816327C44E05A"},
    {ToCp949(QString::fromUtf8("사진/div/음악")), kAlbumScrambleKey, "hzMrc12dhs42FKcs2C", "E1BFCA6982F05E5AF3CB52F061"},
};

}  // namespace

TEST(Scrambler, GoldenOutputsOfBothPairs) {
  for (const Golden& g : kGolden) {
    SCOPED_TRACE(g.text.toHex().toStdString());
    EXPECT_EQ(Encrypt(g.text, g.key), QByteArray(g.scrambled));
    EXPECT_EQ(Decrypt(g.scrambled, g.key), g.text);
    EXPECT_EQ(ShortEncrypt(g.text, g.key), QByteArray(g.shortScrambled));
    EXPECT_EQ(ShortDecrypt(g.shortScrambled, g.key), g.text);
  }
}

TEST(Scrambler, PacksLowBitsFirst) {
  EXPECT_EQ(Radix64Encode("abc"), "hJ2Y");
  EXPECT_EQ(Radix64Encode("ab"), "hJG");
  EXPECT_EQ(Radix64Encode("a"), "hB");
  EXPECT_EQ(Radix64Decode("hJ2Y"), "abc");
  EXPECT_EQ(Radix64Decode("hJG"), "ab");
  // Outside the alphabet counts as 0; a lone last character carries no byte.
  EXPECT_EQ(Radix64Decode("h=2Y"), Radix64Decode("hA2Y"));
  EXPECT_EQ(Radix64Decode("hJ2Yh"), "abc");
}

TEST(Scrambler, RoundTripsEveryLengthAndKey) {
  for (const int length : {0, 1, 2, 3, 4, 255, 256, 65535, 65536, 65537}) {
    QByteArray text(length, '\0');
    for (int i = 0; i < length; ++i) text[i] = char((i * 7 + 3) & 0xFF);
    for (const uint16_t key : {uint16_t(0), uint16_t(1), uint16_t(0xFFFF)}) {
      SCOPED_TRACE(testing::Message() << "length " << length << " key " << key);
      const QByteArray scrambled = Encrypt(text, key);
      EXPECT_EQ(scrambled.size(), 4 * (length / 3) + (length % 3 == 0 ? 0 : length % 3 + 1));
      EXPECT_FALSE(scrambled.contains('='));
      EXPECT_EQ(Decrypt(scrambled, key), text);
      EXPECT_EQ(ShortEncrypt(text, key).size(), 2 * length);
      EXPECT_EQ(ShortDecrypt(ShortEncrypt(text, key), key), text);
    }
  }
}

TEST(Scrambler, OnlyTheCountedBytesPassTheKeyStream) {
  // 65,536 bytes count as 0: everything is packed unchanged.
  const QByteArray big(65536, 'z');
  EXPECT_EQ(Encrypt(big, 777), Radix64Encode(big));
  // 65,537 bytes: only the first one is scrambled.
  const QByteArray bigger(65537, 'z');
  EXPECT_NE(Encrypt(bigger, 777).left(4), Radix64Encode(bigger).left(4));
  EXPECT_EQ(Encrypt(bigger, 777).mid(4), Radix64Encode(bigger).mid(4));
  // The short form counts modulo 256 the same way.
  EXPECT_EQ(ShortEncrypt(QByteArray(256, 'z'), 777), QByteArray(256, 'z').toHex().toUpper());
}

TEST(Scrambler, KeysDifferingInTheLowByteAgreeOnTheFirstByteOnly) {
  const QByteArray a = Radix64Decode(Encrypt("abcdef", 0x4100));
  const QByteArray b = Radix64Decode(Encrypt("abcdef", 0x41FF));
  EXPECT_EQ(a[0], b[0]);
  EXPECT_NE(a[1], b[1]);
}

TEST(Scrambler, EmptyTextsStayEmpty) {
  EXPECT_TRUE(Encrypt("", 5).isEmpty());
  EXPECT_TRUE(Decrypt("", 5).isEmpty());
  EXPECT_TRUE(ShortEncrypt("", 5).isEmpty());
  EXPECT_EQ(ShortDecrypt("", 5), QByteArray());
}

TEST(Scrambler, ShortDecryptRefusesNonHexPairs) {
  EXPECT_EQ(ShortDecrypt("7G", 1), std::nullopt);
  EXPECT_EQ(ShortDecrypt("78 7", 1), std::nullopt);
  EXPECT_EQ(ShortDecrypt("-1", 1), std::nullopt);
  // Lower-case digits are read; an odd last character is ignored.
  EXPECT_EQ(ShortDecrypt("78677", 1), QByteArray("xy"));
  EXPECT_EQ(ShortDecrypt(QByteArray("9e02b437"), 0xFFFF), QByteArray("abcd"));
}
