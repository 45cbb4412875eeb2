// Picture files read where they lie: a reader takes from the file what its decoder asks
// for, so what lies beyond the picture costs nothing, and a file the disk stops giving
// mid-way is a fault of the disk, not a damaged photo.
#include <gtest/gtest.h>

#include <QFile>
#include <tiffio.h>
#include <unistd.h>

#include "BoundedChild.h"
#include "CodecPrivate.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"

namespace zant {
namespace {

// A 64 x 48 picture of gradients.
TBitmap32 Gradient() {
  TBitmap32 b(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(y * 5), 90));
  return b;
}

// A TIFF of the gradient whose first directory names a camera.
QByteArray CameraTiff() {
  const QString path = test::NewFolder() + "/camera.tif";
  TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
  EXPECT_NE(t, nullptr);
  if (!t) return {};
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 64);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, 48);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 8);
  TIFFSetField(t, TIFFTAG_MAKE, "FileMaker Cam");
  TIFFSetField(t, TIFFTAG_MODEL, "Model Seven");
  const TBitmap32 g = Gradient();
  std::vector<uint8_t> row(64 * 3);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      row[size_t(x) * 3] = RedComponent(g.Pixel(x, y));
      row[size_t(x) * 3 + 1] = GreenComponent(g.Pixel(x, y));
      row[size_t(x) * 3 + 2] = BlueComponent(g.Pixel(x, y));
    }
    TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
  }
  TIFFClose(t);
  return test::ReadBytes(path);
}

QByteArray Encoded(TPictureFormat format) {
  QByteArray data;
  EXPECT_TRUE(EncodePicture(Gradient(), format, data));
  return data;
}

struct TailCase {
  const char* Name;
  QByteArray (*Make)();
};

void PrintTo(const TailCase& c, std::ostream* os) { *os << c.Name; }

class FileWithATail : public ::testing::TestWithParam<TailCase> {};

// A small picture followed by 512 MB that nothing points to (a sparse file, so the disk
// pays nothing): opening it, and reading a TIFF's camera values, cost what the picture
// needs, not the file's length.
TEST_P(FileWithATail, CostsWhatThePictureNeeds) {
  const QByteArray picture = GetParam().Make();
  ASSERT_FALSE(picture.isEmpty());
  const QString path = test::NewFolder() + "/" + GetParam().Name;
  test::WriteBytes(path, picture);
  ASSERT_EQ(::truncate(path.toLocal8Bit().constData(), off_t(picture.size()) + (off_t(512) << 20)), 0);
  TBitmap32 b;
  TLoadResult r;
  const long growth = test::PeakGrowthKb([&] { r = LoadPicture(path, b); });
  ASSERT_TRUE(r.Ok) << r.Error.toStdString() << " / " << r.Detail.toStdString();
  EXPECT_EQ(b.Width(), 64);
  EXPECT_EQ(b.Pixel(10, 20), Gradient().Pixel(10, 20));
  QByteArray exif;
  const long exifGrowth = test::PeakGrowthKb([&] { exif = ReadPictureExif(path); });
  EXPECT_EQ(exif, r.Exif);
  if (r.Format == TPictureFormat::Tiff && QByteArray(GetParam().Name) == "camera.tif") EXPECT_FALSE(exif.isEmpty());
  if (growth < 0) GTEST_SKIP() << "this system does not report peak memory";
  EXPECT_LT(growth, 32 * 1024) << "kB above the resident size while opening";
  EXPECT_LT(exifGrowth, 32 * 1024) << "kB above the resident size while reading the camera values";
}

INSTANTIATE_TEST_SUITE_P(Formats, FileWithATail,
                         ::testing::Values(TailCase{"tail.png", [] { return Encoded(TPictureFormat::Png); }},
                                           TailCase{"tail.tif", [] { return Encoded(TPictureFormat::Tiff); }},
                                           TailCase{"camera.tif", CameraTiff}),
                         [](const auto& info) {
                           return QString::fromLatin1(info.param.Name).replace('.', '_').toStdString();
                         });

// A file that ends before the length it had when the reader began (cut beneath it by
// another program, or a disk that stops giving) is a disk fault, not a damaged photo.
TEST(PictureFromFile, AFileThatStopsMidWayIsADiskFault) {
  for (const TPictureFormat format : {TPictureFormat::Png, TPictureFormat::Tiff}) {
    SCOPED_TRACE(int(format));
    const QString path = test::NewFolder() + "/shrinks";
    const QByteArray data = Encoded(format);
    test::WriteBytes(path, data);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    codec::TPictureSource source(file);
    ASSERT_TRUE(QFile::resize(path, data.size() / 2));
    TBitmap32 b;
    TLoadResult r;
    if (format == TPictureFormat::Png)
      codec::ReadPng(source, b, {}, r);
    else
      codec::ReadTiff(source, b, {}, r);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Failure, TLoadFailure::DiskFault) << r.Detail.toStdString();
  }
}

}  // namespace
}  // namespace zant
