/*
 * Tests the EXIF reader against JPEG bytes built here. ExifBuilder lays out a 512-byte TIFF block
 * holding IFD0 and an Exif IFD. It wraps that block in an APP1 segment after the start-of-image
 * marker and any segments given in before. TExif reads it back from memory, and in one test also
 * from a file written to a test folder. The cases cover where the segment sits, ASCII counts with
 * and without their zero, both byte orders, the shutter text, absent tags and broken input.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include "Exif.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {

// Builds a JPEG start with an EXIF APP1 block: IFD0 (model, pointer to the Exif IFD)
// and an Exif IFD (date, ISO, shutter speed), in either byte order.
struct ExifBuilder {
  // True writes the Motorola order ("MM", high byte first); false writes the Intel order ("II").
  bool big = false;
  bool app0 = false;
  QByteArray model, date;
  int iso = -1;
  uint32_t shutterNum = 0, shutterDen = 0;
  bool shutter = false;
  bool terminated = true;  // ASCII counts include the terminating zero
  QByteArray before;       // segments between the start of image and the EXIF segment

  void Put16(QByteArray& b, int at, uint16_t v) const {
    b[at] = char(big ? v >> 8 : v);
    b[at + 1] = char(big ? v : v >> 8);
  }
  void Put32(QByteArray& b, int at, uint32_t v) const {
    for (int i = 0; i < 4; ++i) b[at + i] = char(big ? v >> (24 - 8 * i) : v >> (8 * i));
  }
  // One 12-byte IFD entry: tag, type and count, then the value or offset at byte 8.
  void Entry(QByteArray& t, int at, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) const {
    Put16(t, at, tag);
    Put16(t, at + 2, type);
    Put32(t, at + 4, count);
    Put32(t, at + 8, value);
  }

  QByteArray Build() const {
    QByteArray t(512, '\0');
    t[0] = t[1] = big ? 'M' : 'I';
    Put16(t, 2, 42);
    Put32(t, 4, 8);
    // IFD0 at 8: model + Exif pointer; data area from 200.
    Put16(t, 8, 2);
    // "DIGITAL CAMERA" with its zero counts 15 and goes to offset 200, while "A7R4" without it
    // counts 4 and stays inline.
    const uint32_t modelCount = uint32_t(model.size() + (terminated ? 1 : 0));
    if (modelCount <= 4) {  // short values stand in the value field itself
      Entry(t, 10, 0x0110, 2, modelCount, 0);
      // Inline text goes in the value field of the entry at 10, which starts at 10 + 8 = 18.
      t.replace(18, model.size(), model);
    } else {
      Entry(t, 10, 0x0110, 2, modelCount, 200);
      t.replace(200, model.size(), model);
    }
    Entry(t, 22, 0x8769, 4, 1, 64);
    // Exif IFD at 64.
    int n = 0;
    // Entries follow the 2-byte count at 64, 12 bytes apart: 66, 78, 90.
    const int first = 66;
    if (!date.isEmpty()) {
      Entry(t, first + 12 * n++, 0x9003, 2, uint32_t(date.size() + (terminated ? 1 : 0)), 260);
      t.replace(260, date.size(), date);
    }
    if (iso >= 0) {
      Entry(t, first + 12 * n, 0x8827, 3, 1, 0);
      Put16(t, first + 12 * n + 8, uint16_t(iso));
      ++n;
    }
    if (shutter) {
      Entry(t, first + 12 * n++, 0x9201, 10, 1, 300);
      Put32(t, 300, shutterNum);
      Put32(t, 304, shutterDen);
    }
    // The count is written last, once it is known which optional tags were added.
    Put16(t, 64, uint16_t(n));

    QByteArray out("\xFF\xD8", 2);
    if (app0) out += QByteArray("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    out += before;
    QByteArray app1("\xFF\xE1", 2);
    // The length counts itself, the 6-byte "Exif" header and the 512-byte block, giving 520, which
    // is written high byte first.
    const int len = 2 + 6 + t.size();
    app1 += char(len >> 8);
    app1 += char(len & 0xFF);
    app1 += QByteArray("Exif\0\0", 6);
    app1 += t;
    return out + app1 + QByteArray("\xFF\xD9", 2);
  }
};

// A marker segment with content of the given size (the length field counts itself).
QByteArray Segment(uint8_t marker, const QByteArray& start, int contentSize) {
  QByteArray content = start.leftJustified(contentSize, 'x');
  QByteArray s("\xFF", 1);
  s += char(marker);
  s += char((contentSize + 2) >> 8);
  s += char((contentSize + 2) & 0xFF);
  return s + content;
}

// A shutter of 7/1 means 2 to the 7th, so the every-field checks expect "1/128 seconds".
ExifBuilder FullBuilder() {
  ExifBuilder b;
  b.model = "DIGITAL CAMERA";
  b.date = "2023:11:02 09:47:21";
  b.iso = 200;
  b.shutter = true;
  b.shutterNum = 7;
  b.shutterDen = 1;
  return b;
}

void ExpectEveryField(const TExif& e, const char* where) {
  EXPECT_TRUE(e.HasExif) << where;
  EXPECT_EQ(e.Model, "DIGITAL CAMERA") << where;
  EXPECT_EQ(e.DateTimeOriginal, "2023:11:02 09:47:21") << where;
  EXPECT_EQ(e.ISOSpeed, 200) << where;
  EXPECT_EQ(e.ShutterSpeed, "1/128 seconds") << where;
}

}  // namespace

struct PlacementCase {
  const char* Name;
  QByteArray Before;
};

TEST(Exif, FoundBehindOtherHeaderSegmentsInMemoryAndInFiles) {
  const QByteArray icc("ICC_PROFILE\0\x01\x01", 14);
  // These are other segments before the EXIF one. An XMP packet shares the APP1 marker and must be
  // passed over, and in the last case two 0xFF fill bytes precede the profiles.
  const PlacementCase cases[] = {
      {"even ICC", Segment(0xE2, icc, 500)},
      {"3 KB ICC", Segment(0xE2, icc, 3000)},
      {"XMP first", Segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29), 901)},
      {"JFIF of 20", Segment(0xE0, QByteArray("JFIF\0\x01\x02", 7), 18)},
      {"fill bytes and two profiles", QByteArray("\xFF\xFF", 2) + Segment(0xE2, icc, 64000) + Segment(0xE2, icc, 777)},
  };
  // Every case is read from memory and from the same file path, which is rewritten with Truncate
  // each time.
  const QString folder = test::NewFolder();
  for (const PlacementCase& c : cases) {
    ExifBuilder b = FullBuilder();
    b.before = c.Before;
    const QByteArray jpeg = b.Build();
    TExif e;
    e.ReadFromBytes(jpeg);
    ExpectEveryField(e, c.Name);
    QFile f(folder + "/photo.jpg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(jpeg);
    f.close();
    TExif fromFile;
    fromFile.ReadFromFile(f.fileName());
    ExpectEveryField(fromFile, c.Name);
  }
}

TEST(Exif, TextsWithAndWithoutTheirTerminatingZero) {
  for (bool terminated : {true, false}) {
    ExifBuilder b = FullBuilder();
    b.terminated = terminated;
    TExif e;
    e.ReadFromBytes(b.Build());
    ExpectEveryField(e, terminated ? "terminated" : "unterminated");
  }
  // "A7" with its zero counts 3 and "A7R4" without it counts 4, so both fit the 4-byte value
  // field.
  ExifBuilder shortModel = FullBuilder();  // inline: fits the value field
  for (bool terminated : {true, false}) {
    shortModel.model = terminated ? "A7" : "A7R4";
    shortModel.terminated = terminated;
    TExif e;
    e.ReadFromBytes(shortModel.Build());
    EXPECT_EQ(e.Model, terminated ? "A7" : "A7R4");
  }
}

TEST(Exif, ReadsTheFourValuesInBothByteOrders) {
  for (bool big : {false, true}) {
    for (bool app0 : {false, true}) {
      ExifBuilder b;
      b.big = big;
      b.app0 = app0;
      b.model = "Camera X100";
      b.date = "2024:05:06 07:08:09";
      b.iso = 400;
      b.shutter = true;
      // 6906891 / 1000000 = 6.906891, and 2 to that power is about 120, hence "1/120 seconds".
      b.shutterNum = 6906891;
      b.shutterDen = 1000000;
      TExif e;
      e.ReadFromBytes(b.Build());
      EXPECT_TRUE(e.HasExif);
      EXPECT_EQ(e.Model, "Camera X100");
      EXPECT_EQ(e.DateTimeOriginal, "2024:05:06 07:08:09");
      EXPECT_EQ(e.ISOSpeed, 400);
      EXPECT_EQ(e.ShutterSpeed, "1/120 seconds");
    }
  }
}

TEST(Exif, ShutterTexts) {
  EXPECT_EQ(ShutterSpeedText(6.906891), "1/120 seconds");
  EXPECT_EQ(ShutterSpeedText(0), "1/1 seconds");
  EXPECT_EQ(ShutterSpeedText(65535), "1 seconds");
  EXPECT_EQ(ShutterSpeedText(4294967295.0), "1 seconds");
  EXPECT_EQ(ShutterSpeedText(64), "");
  EXPECT_EQ(ShutterSpeedText(65534.9), "");
}

// With no model the count is 1, a lone zero read as empty text. The 5/0 shutter gives no text and
// the missing ISO tag reads as 0, yet HasExif stays true.
TEST(Exif, ZeroDenominatorAndMissingTagsGiveNoValue) {
  ExifBuilder b;
  b.shutter = true;
  b.shutterNum = 5;
  b.shutterDen = 0;
  TExif e;
  e.ReadFromBytes(b.Build());
  EXPECT_TRUE(e.HasExif);
  EXPECT_TRUE(e.Model.isEmpty());
  EXPECT_TRUE(e.ShutterSpeed.isEmpty());
  EXPECT_EQ(e.ISOSpeed, 0);
}

TEST(Exif, MalformedInputReadsAsMissingData) {
  ExifBuilder b;
  b.model = "M";
  b.date = "2024:01:01 00:00:00";
  b.iso = 100;
  const QByteArray good = b.Build();
  // Every truncation of a valid block: never throws, never reads out of bounds.
  for (int n = 0; n <= good.size(); ++n) {
    TExif e;
    // Inputs run from n = 0, the empty array, up to the whole block, and only the absence of a
    // crash is checked.
    e.ReadFromBytes(good.left(n));
  }
  // Not a JPEG; an APP1 that is not EXIF (XMP shares the marker).
  TExif e;
  e.ReadFromBytes("GIF89a....");
  EXPECT_FALSE(e.HasExif);
  QByteArray xmp = good;
  // Without APP0, bytes 6 to 9 hold "Exif", and here they are overwritten.
  xmp.replace(6, 4, "http");
  e.ReadFromBytes(xmp);
  EXPECT_FALSE(e.HasExif);
  // Offsets pointing far outside the block.
  QByteArray wild = good;
  // The TIFF block starts at byte 12 of the output, so bytes 20 to 59 are its bytes 8 to 47.
  // IFD0's entry count and entries turn to 0xFF while the header stays valid.
  for (int i = 20; i < 60; ++i) wild[i] = char(0xFF);
  e.ReadFromBytes(wild);
  EXPECT_TRUE(e.HasExif);
}
