// Camera data read from TIFF files, in both byte orders, from a file the test builds
// byte by byte (so the layout is known independently of any writer).
#include <gtest/gtest.h>

#include <QFile>

#include "Exif.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"

namespace zant {
namespace {

// A 2 x 2 RGB TIFF with IFD 0 (picture tags, make, model, date) and an EXIF IFD (shot
// date, ISO 400 and 800, shutter -1/3 or 1/125, aperture f/2.8), placed after the pixels.
class TiffBuilder {
 public:
  explicit TiffBuilder(bool big) : FBig(big) {}
  struct Entry {
    uint16_t tag, type;
    uint32_t count;
    QByteArray data;  // the value bytes, already in file order
  };
  QByteArray U16(uint16_t v) const {
    QByteArray b(2, 0);
    b[FBig ? 0 : 1] = char(v >> 8);
    b[FBig ? 1 : 0] = char(v);
    return b;
  }
  QByteArray U32(uint32_t v) const {
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i) b[FBig ? 3 - i : i] = char(v >> (8 * i));
    return b;
  }
  Entry Ascii(uint16_t tag, const char* s) const {
    QByteArray d(s);
    d.append('\0');
    return {tag, 2, uint32_t(d.size()), d};
  }
  Entry Short(uint16_t tag, std::initializer_list<uint16_t> v) const {
    QByteArray d;
    for (uint16_t x : v) d += U16(x);
    return {tag, 3, uint32_t(v.size()), d};
  }
  Entry Long(uint16_t tag, uint32_t v) const { return {tag, 4, 1, U32(v)}; }
  Entry Rational(uint16_t tag, uint16_t type, uint32_t num, uint32_t den) const {
    return {tag, type, 1, U32(num) + U32(den)};
  }
  // Appends an IFD at the end of out (values that do not fit after it); returns its offset.
  uint32_t PutIfd(QByteArray& out, const std::vector<Entry>& entries) const {
    const uint32_t at = uint32_t(out.size());
    uint32_t extra = at + 2 + 12 * uint32_t(entries.size()) + 4;
    QByteArray tail;
    out += U16(uint16_t(entries.size()));
    for (const Entry& e : entries) {
      out += U16(e.tag) + U16(e.type) + U32(e.count);
      if (e.data.size() <= 4) {
        out += e.data + QByteArray(4 - e.data.size(), 0);
      } else {
        out += U32(extra + uint32_t(tail.size()));
        tail += e.data;
        if (tail.size() & 1) tail += '\0';
      }
    }
    out += U32(0);
    out += tail;
    return at;
  }
  QByteArray Build(bool negativeShutter) const {
    QByteArray f = FBig ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
    f += U32(0);  // IFD 0 offset, patched below
    const uint32_t pixels = uint32_t(f.size());
    f += QByteArray("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
    const uint32_t exifAt = PutIfd(
        f, {Ascii(0x9003, "2008:05:17 14:03:22"), Short(0x8827, {400, 800}),
            Rational(0x9201, 10, negativeShutter ? uint32_t(-1) : 6965784, negativeShutter ? 3 : 1000000),
            Rational(0x9202, 5, 2970854, 1000000)});
    const uint32_t ifd0 = PutIfd(
        f, {Short(256, {2}), Short(257, {2}), Short(258, {8, 8, 8}), Short(259, {1}), Short(262, {2}),
            Ascii(271, "Canon"), Ascii(272, "Canon EOS 350D"), Long(273, pixels), Short(277, {3}), Short(278, {2}),
            Long(279, 12), Ascii(306, "2008:06:01 10:00:00"), Long(34665, exifAt)});
    f.replace(4, 4, U32(ifd0));
    return f;
  }

 private:
  bool FBig;
};

class ExifFromTiff : public ::testing::TestWithParam<bool> {};

TEST_P(ExifFromTiff, ReadsTheFieldsOfBothDirectories) {
  const QString path = test::NewFolder() + "/camera.tif";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(TiffBuilder(GetParam()).Build(false));
  f.close();
  TBitmap32 picture;  // the fixture is a real picture too
  ASSERT_TRUE(LoadPicture(path, picture).Ok);
  EXPECT_EQ(picture.Pixel(1, 0), Color32(0, 255, 0));

  TExif exif;
  exif.ReadFromFile(path);
  EXPECT_TRUE(exif.HasExif);
  EXPECT_EQ(exif.Make, "Canon");
  EXPECT_EQ(exif.Model, "Canon EOS 350D");
  EXPECT_EQ(exif.DateTime, "2008:06:01 10:00:00");
  EXPECT_EQ(exif.DateTimeOriginal, "2008:05:17 14:03:22");
  EXPECT_EQ(exif.ISOSpeed, 400);  // the first value
  ASSERT_TRUE(exif.HasShutterSpeedValue);
  EXPECT_NEAR(exif.ShutterSpeedValue, 6.965784, 1e-9);
  ASSERT_TRUE(exif.HasApertureValue);
  EXPECT_NEAR(exif.ApertureValue, 2.970854, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ExifFromTiff, ::testing::Values(false, true));

TEST(ExifFromTiff, ShutterValueIsSignedAndCutFilesReadNothingBeyondTheirEnd) {
  TExif exif;
  const QByteArray whole = TiffBuilder(false).Build(true);
  exif.ReadFromBytes(whole);
  EXPECT_NEAR(exif.ShutterSpeedValue, -1.0 / 3, 1e-9);
  for (qsizetype cut : {qsizetype(8), qsizetype(20), qsizetype(40), qsizetype(100), whole.size() - 10}) {
    exif.ReadFromBytes(whole.left(cut));  // must not read past the end (ASan watches)
    EXPECT_TRUE(exif.Make.isEmpty() || exif.Make == "Canon");
  }
}

}  // namespace
}  // namespace zant
