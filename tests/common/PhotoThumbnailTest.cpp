// The one thumbnail reader of the photo lists: sizes in the box, the whole picture's
// aspect for a JPEG decoded small, see-through parts over white, and the reasons a file
// is left out.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <cstdlib>

#include "BoundedChild.h"
#include "CameraPhotos.h"
#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "TroubledFiles.h"
#include "ZantTestSupport.h"
#include "uPhotoThumbnail.h"
#include "Sanitizers.h"

namespace zant {
namespace {

struct SizeCase {
  int width, height, boxWidth, boxHeight;
  bool enlarge;
  QSize expected;
};

TEST(PhotoThumbnail, SizeFitsTheBoxAtLeastOnePixel) {
  const SizeCase cases[] = {
      {20, 8, 55, 55, true, {55, 22}},      {4000, 3000, 55, 55, true, {55, 41}},
      {1, 1000, 55, 55, true, {1, 55}},     {1000, 1, 55, 55, true, {55, 1}},
      {55, 55, 55, 55, true, {55, 55}},     {3000, 4000, 55, 55, true, {41, 55}},
      {0, 10, 55, 55, true, {}},            {10, -1, 55, 55, true, {}},
      {20, 8, 77, 77, false, {20, 8}},      {4000, 3000, 77, 77, false, {77, 58}},
      {120, 90, 100, 75, true, {100, 75}},  {30, 20, 100, 75, true, {100, 67}},
      {10, 10, 0, 75, true, {}},
  };
  for (const SizeCase& c : cases)
    EXPECT_EQ(PhotoThumbnailSize(c.width, c.height, c.boxWidth, c.boxHeight, c.enlarge), c.expected)
        << c.width << "x" << c.height << " in " << c.boxWidth << "x" << c.boxHeight << " " << c.enlarge;
}

QString Write(const QString& folder, const QString& name, const TBitmap32& picture, TPictureFormat format) {
  QByteArray bytes;
  EXPECT_TRUE(EncodePicture(picture, format, bytes, [] {
    TSaveOptions o;
    o.KeepAlpha = true;
    return o;
  }()));
  const QString path = folder + "/" + name;
  test::WriteBytes(path, bytes);
  return path;
}

TEST(PhotoThumbnail, ReadsTheWholePictureSmallAndOpaque) {
  const QString folder = test::NewFolder("thumb");
  TBitmap32 camera(4000, 3000);
  camera.Clear(Color32(200, 30, 30));
  TBitmap32 clear(20, 8);
  clear.Clear(0);  // all see-through
  const QString jpeg = Write(folder, "camera.jpg", camera, TPictureFormat::Jpeg);
  const QString png = Write(folder, "clear.png", clear, TPictureFormat::Png);

  TBitmap32 thumb;
  EXPECT_EQ(LoadPhotoThumbnail(jpeg, 55, 55, thumb), QString());
  // Decoded at 1/8 (500 x 375) yet sized from the whole picture.
  EXPECT_EQ(QSize(thumb.Width(), thumb.Height()), QSize(55, 41));
  EXPECT_NEAR(RedComponent(thumb.Pixel(27, 20)), 200, 6);
  EXPECT_EQ(AlphaComponent(thumb.Pixel(27, 20)), 255);

  EXPECT_EQ(LoadPhotoThumbnail(png, 55, 55, thumb), QString());
  EXPECT_EQ(QSize(thumb.Width(), thumb.Height()), QSize(55, 22));
  EXPECT_EQ(thumb.Pixel(10, 10), clWhite32);
  // Left at its size when it may not grow.
  EXPECT_EQ(LoadPhotoThumbnail(png, 77, 77, thumb, false), QString());
  EXPECT_EQ(QSize(thumb.Width(), thumb.Height()), QSize(20, 8));
}

TEST(PhotoThumbnail, SaysWhyAFileIsLeftOut) {
  const QString folder = test::NewFolder("thumb");
  test::WriteBytes(folder + "/junk.jpg", "not a picture at all");
  TBitmap32 thumb(3, 3);
  EXPECT_EQ(LoadPhotoThumbnail(folder + "/missing.jpg", 55, 55, thumb), QStringLiteral("파일이 없습니다"));
  EXPECT_TRUE(thumb.Empty());
  EXPECT_EQ(LoadPhotoThumbnail(folder + "/junk.jpg", 55, 55, thumb),
            QStringLiteral("사진 파일이 아니거나 알 수 없는 형식입니다"));
  EXPECT_TRUE(thumb.Empty());
  // A good photo with no memory left for it is short of memory, never damaged: nobody is
  // to delete it on our word. Every format alike.
  for (const char* name : {"photo.png", "photo.bmp", "photo.jpg"}) {
    TBitmap32 photo(400, 300);
    photo.Clear(0xFF3366CCu);
    const QString path = folder + "/" + name;
    QByteArray bytes;
    const TPictureFormat format = DetectPictureFormat({}, path);
    ASSERT_TRUE(EncodePicture(photo, format, bytes));
    test::WriteBytes(path, bytes);
    SetLargeBlockLimit(100 * 1024);
    const QString why = LoadPhotoThumbnail(path, 400, 300, thumb);
    SetLargeBlockLimit(0);
    EXPECT_EQ(why, QStringLiteral("메모리가 부족하여 사진을 열지 못했습니다")) << name;
    EXPECT_TRUE(thumb.Empty());
  }
  EXPECT_EQ(LoadPhotoThumbnail(folder, 55, 55, thumb), QStringLiteral("파일이 아니라 폴더나 장치, 파이프입니다"));
}

// A photo beyond the limits says its size and the limits, in the words of the picture
// reader (which opens it in every program), without the last full stop of a message.
TEST(PhotoThumbnail, APhotoTooLargeSaysTheLimit) {
  const QString path = test::NewFolder("thumb") + "/huge.png";
  test::WriteBytes(path, test::PngClaiming(20000, 20000));
  TBitmap32 thumb;
  const QString why = LoadPhotoThumbnail(path, 55, 55, thumb);
  EXPECT_EQ(why, QStringLiteral("사진이 너무 큽니다 (20000 x 20000 픽셀). 한 변이 30000 픽셀, 전체가 2억 픽셀까지인 "
                                "사진만 열 수 있습니다"));
  TBitmap32 whole;
  EXPECT_EQ(LoadPicture(path, whole).Error, why + '.');
  EXPECT_TRUE(thumb.Empty());
}

// The mean difference of two pictures of one size, over the three colours.
double MeanDifference(const TBitmap32& a, const TBitmap32& b) {
  double sum = 0;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x) {
      const TColor32 p = a.Pixel(x, y), q = b.Pixel(x, y);
      sum += std::abs(RedComponent(p) - RedComponent(q)) + std::abs(GreenComponent(p) - GreenComponent(q)) +
             std::abs(BlueComponent(p) - BlueComponent(q));
    }
  return sum / (3.0 * a.Width() * a.Height());
}

TBitmap32 Scene() {
  TBitmap32 scene(2400, 1800);  // gradients, with a dark block and a bright bar
  for (int32_t y = 0; y < scene.Height(); ++y)
    for (int32_t x = 0; x < scene.Width(); ++x) {
      const bool block = x > 600 && x < 1200 && y > 400 && y < 1000;
      const bool bar = y > 1300 && y < 1500;
      scene.SetPixel(x, y,
                     block ? Color32(20, 30, 40)
                           : (bar ? Color32(250, 240, 200)
                                  : Color32(uint8_t(x * 255 / 2399), uint8_t(y * 255 / 1799), 120)));
    }
  return scene;
}

// The scene as PNG and TIFF files the way other programs write them: PNG plain and
// interlaced, TIFF in strips and in tiles, packed by Deflate, by LZW and not at all. Empty
// when the tools are not installed.
QStringList SceneFilesOfOtherWriters(const QString& folder) {
  if (!QFile::exists("/usr/bin/convert") || !QFile::exists("/usr/bin/tiffcp")) return {};
  const QString png = Write(folder, "scene.png", Scene(), TPictureFormat::Png);
  const QString tiff = Write(folder, "scene.tif", Scene(), TPictureFormat::Tiff);
  const QStringList made = {png, folder + "/interlaced.png", tiff, folder + "/strips-deflate.tif",
                            folder + "/tiles-deflate.tif", folder + "/tiles-lzw.tif", folder + "/tiles-none.tif",
                            folder + "/strips-none.tif"};
  const QStringList lines = {
      "/usr/bin/convert " + png + " -interlace PNG " + made[1],
      "/usr/bin/tiffcp -c zip -r 16 " + tiff + " " + made[3],
      "/usr/bin/tiffcp -c zip -t -w 256 -l 256 " + tiff + " " + made[4],
      "/usr/bin/tiffcp -c lzw -t -w 128 -l 128 " + tiff + " " + made[5],
      "/usr/bin/tiffcp -c none -t -w 256 -l 256 " + tiff + " " + made[6],
      "/usr/bin/tiffcp -c none " + tiff + " " + made[7]};
  for (const QString& line : lines) {
    QProcess p;
    p.start("/bin/sh", {"-c", line});
    EXPECT_TRUE(p.waitForFinished(-1) && p.exitCode() == 0) << line.toStdString();
  }
  return made;
}

// A large JPEG is decoded small, a PNG or TIFF made small while read, and a camera RAW file
// without a preview made small from its sensor data, yet each thumbnail is the whole picture
// read in full and drawn into the same size, within a few levels.
TEST(PhotoThumbnail, ALargePhotoReadSmallLooksAsReadWhole) {
  const QString folder = test::NewFolder("thumb");
  const QString jpeg = Write(folder, "large.jpg", Scene(), TPictureFormat::Jpeg);
  const QString raw = folder + "/camera.dng";
  test::WriteBytes(raw, test::MakeDng(1200, 900));
  for (const QString& path : QStringList{jpeg, raw} + SceneFilesOfOtherWriters(folder)) {
    SCOPED_TRACE(path.toStdString());
    TBitmap32 whole;
    const TLoadResult read = LoadPicture(path, whole);
    ASSERT_TRUE(read.Ok) << read.Error.toStdString();
    TBitmap32 thumb;
    ASSERT_EQ(LoadPhotoThumbnail(path, 128, 128, thumb), QString());
    ASSERT_EQ(QSize(thumb.Width(), thumb.Height()), QSize(128, 96));
    TBitmap32 expected(128, 96);
    whole.Resampler = TResamplerKind::Linear;
    whole.DrawMode = TDrawMode::dmOpaque;
    whole.DrawTo(expected, expected.BoundsRect());
    EXPECT_LT(MeanDifference(thumb, expected), 4.0);
  }
  // The RAW file is made small for its thumbnail, as far as the box allows (by 7), not
  // developed whole.
  TLoadOptions thumbnail;
  thumbnail.RawThumbnail = true;
  thumbnail.MinWidth = thumbnail.MinHeight = 128;
  TBitmap32 small;
  ASSERT_TRUE(LoadPicture(raw, small, thumbnail).Ok);
  EXPECT_EQ(QSize(small.Width(), small.Height()), QSize(171, 128));
}

// The address sanitizer keeps freed memory aside a while (its quarantine) instead of
// using it again, so a peak under it counts every block a reader ever took, not the most
// it held at once.
constexpr bool kFreedMemoryIsUsedAgain = !test::kUnderAddressSanitizer;

// The thumbnail of a large PNG or TIFF is made from its rows as they are read: it never
// holds the whole picture (a quarter of it at most, here 4.3 MB of 17).
TEST(PhotoThumbnail, APngOrTiffIsMadeSmallWithoutTheWholePicture) {
  if (!kFreedMemoryIsUsedAgain) GTEST_SKIP() << "the address sanitizer holds freed memory aside";
  const QStringList files = SceneFilesOfOtherWriters(test::NewFolder("thumb"));
  if (files.isEmpty()) GTEST_SKIP() << "ImageMagick or libtiff's tools are not installed";
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    TBitmap32 thumb;
    QString why;
    const long growth = test::PeakGrowthKb([&] { why = LoadPhotoThumbnail(path, 128, 128, thumb); });
    ASSERT_EQ(why, QString());
    EXPECT_EQ(QSize(thumb.Width(), thumb.Height()), QSize(128, 96));
    if (growth < 0) GTEST_SKIP() << "this system does not report peak memory";
    EXPECT_LT(growth, 2400 * 1800 * 4 / 4 / 1024) << "kB above the resident size";
  }
}

// The thumbnail of a camera RAW file without a preview is made straight from the sensor
// data, shrunk as far as the box allows, yet looks as the full develop drawn into that
// size: the camera's black levels, white level, white balance and colour matrix, the
// develop's brightness and gamma, and the way the camera was held. With the bright bar
// small the brightness comes from the colours; with it large, from the bar, whose
// colours clip at the white level LibRaw lowers to the highest level the sensor holds.
TEST(PhotoThumbnail, ACameraRawWithoutPreviewIsMadeSmallLikeItsDevelop) {
  const std::pair<int, int> cases[] = {{1, 8}, {2, 8}, {3, 8}, {6, 8}, {8, 8}, {1, 16}};  // orientation, bar rows
  for (const auto& [orientation, barRows] : cases) {
    SCOPED_TRACE("orientation " + std::to_string(orientation) + ", bar of " + std::to_string(barRows) + " rows");
    test::TDngLook look;
    look.Colourful = true;
    look.Orientation = orientation;
    look.BarRows = barRows;
    const QByteArray dng = test::MakeDng(384, 256, look);
    TBitmap32 whole;
    ASSERT_TRUE(LoadPictureFromMemory(dng, whole, {}, "camera.dng").Ok);
    TLoadOptions thumbnail;
    thumbnail.RawThumbnail = true;
    thumbnail.MinWidth = thumbnail.MinHeight = 32;
    TBitmap32 small;
    const TLoadResult read = LoadPictureFromMemory(dng, small, thumbnail, "camera.dng");
    ASSERT_TRUE(read.Ok) << read.Error.toStdString();
    EXPECT_FALSE(read.Damaged);
    // Shrunk by 8, the most that keeps 32 pixels on the short side.
    ASSERT_EQ(QSize(small.Width(), small.Height()), QSize(whole.Width() / 8, whole.Height() / 8));
    TBitmap32 expected(small.Width(), small.Height());
    whole.Resampler = TResamplerKind::Linear;
    whole.DrawMode = TDrawMode::dmOpaque;
    whole.DrawTo(expected, expected.BoundsRect());
    int worst = 0;
    QString where;
    for (int32_t y = 0; y < small.Height(); ++y)
      for (int32_t x = 0; x < small.Width(); ++x) {
        const TColor32 p = small.Pixel(x, y), q = expected.Pixel(x, y);
        for (const int d : {std::abs(RedComponent(p) - RedComponent(q)), std::abs(GreenComponent(p) - GreenComponent(q)),
                            std::abs(BlueComponent(p) - BlueComponent(q))})
          if (d > worst) {
            worst = d;
            where = QStringLiteral("%1,%2: %3 against %4")
                        .arg(x)
                        .arg(y)
                        .arg(p & 0xFFFFFF, 6, 16, QChar('0'))
                        .arg(q & 0xFFFFFF, 6, 16, QChar('0'));
          }
      }
    EXPECT_LE(worst, 4) << where.toStdString();
  }
}

}  // namespace
}  // namespace zant
