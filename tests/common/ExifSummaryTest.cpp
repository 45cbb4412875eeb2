#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include "ZantTestSupport.h"
#include "Exif.h"

using namespace zant;

namespace {

struct Tag {
  uint16_t tag;
  uint16_t type;  // 2 ASCII, 3 SHORT, 4 LONG, 10 SRATIONAL
  QByteArray data;  // ASCII text with its zero, a SHORT, or the rational's 8 bytes
};

void Le(QByteArray& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.append(char(v >> (8 * i)));
}

// A little-endian IFD at offset `at` of the TIFF block; values that do not fit four bytes
// go after the entries. Returns the IFD's bytes.
QByteArray Ifd(uint32_t at, const std::vector<Tag>& tags) {
  QByteArray entries, values;
  const uint32_t valuesAt = at + 2 + 12 * uint32_t(tags.size()) + 4;
  Le(entries, uint32_t(tags.size()), 2);
  for (const Tag& t : tags) {
    Le(entries, t.tag, 2);
    Le(entries, t.type, 2);
    Le(entries, t.type == 2 ? uint32_t(t.data.size()) : 1, 4);
    if (t.data.size() <= 4) {
      entries.append(t.data.leftJustified(4, '\0'));
    } else {
      Le(entries, valuesAt + uint32_t(values.size()), 4);
      values.append(t.data);
    }
  }
  Le(entries, 0, 4);  // no next IFD
  return entries + values;
}

// A JPEG start (no pictures: the reader needs none) whose APP1 holds IFD0 and, when
// exifTags is not empty, an Exif IFD behind the pointer tag.
QByteArray Jpeg(std::vector<Tag> ifd0Tags, const std::vector<Tag>& exifTags) {
  if (!exifTags.empty()) ifd0Tags.push_back({0x8769, 4, QByteArray()});
  QByteArray ifd0 = Ifd(8, ifd0Tags);
  QByteArray tiff("II*\0\x08\0\0\0", 8);
  if (!exifTags.empty()) {
    const uint32_t exifAt = 8 + uint32_t(ifd0.size());
    // Patch the pointer entry, the last one of IFD0, with the Exif IFD's offset.
    const int pointer = 2 + 12 * int(ifd0Tags.size() - 1) + 8;
    for (int i = 0; i < 4; ++i) ifd0[pointer + i] = char(exifAt >> (8 * i));
    tiff += ifd0 + Ifd(exifAt, exifTags);
  } else {
    tiff += ifd0;
  }
  QByteArray app1("Exif\0\0", 6);
  app1 += tiff;
  QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
  jpeg.append(char((app1.size() + 2) >> 8)).append(char(app1.size() + 2));
  return jpeg + app1 + QByteArray("\xFF\xD9", 2);
}

QByteArray Ascii(const char* s) { return QByteArray(s) + '\0'; }
QByteArray Short(uint16_t v) { return QByteArray(1, char(v)) + char(v >> 8); }
QByteArray Rational(uint32_t num, uint32_t den) {
  QByteArray b;
  Le(b, num, 4);
  Le(b, den, 4);
  return b;
}

QString SummaryOf(const QByteArray& bytes) {
  const QString path = test::NewFolder() + "/photo.jpg";
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  QString text = "unchanged";
  GetExifSummary(path, text);
  return text;
}

}  // namespace

TEST(ExifSummary, JoinsTheCameraValues) {
  const Tag model{0x0110, 2, Ascii("Camera X1")};
  const Tag date{0x9003, 2, Ascii("2024:05:06 07:08:09")};
  const Tag iso{0x8827, 3, Short(400)};
  const Tag shutter{0x9201, 10, Rational(6906891, 1000000)};  // 2^6.906891 = 120
  EXPECT_EQ(SummaryOf(Jpeg({model}, {date, iso, shutter})),
            QString("Camera X1 | 2024:05:06 07:08:09 | 400 | 1/120 seconds"));
  EXPECT_EQ(SummaryOf(Jpeg({model}, {date, iso})), QString("Camera X1 | 2024:05:06 07:08:09 | 400"));
  // A zero denominator gives no shutter speed, so no fourth part.
  EXPECT_EQ(SummaryOf(Jpeg({model}, {iso, {0x9201, 10, Rational(7, 0)}})), QString("Camera X1 |  | 400"));
  // EXIF without any of the four values (only the maker's name).
  EXPECT_EQ(SummaryOf(Jpeg({{0x010F, 2, Ascii("Maker")}}, {})), QString(" |  | 0"));
}

TEST(ExifSummary, WithoutExifTheTextIsLeftAlone) {
  EXPECT_EQ(SummaryOf(QByteArray("\xFF\xD8\xFF\xDB\x00\x04\x00\x00\xFF\xD9", 10)), QString("unchanged"));
  EXPECT_EQ(SummaryOf(QByteArray("not a jpeg at all")), QString("unchanged"));
  QString text = "unchanged";
  GetExifSummary(test::NewFolder() + "/missing.jpg", text);
  EXPECT_EQ(text, QString("unchanged"));
}
