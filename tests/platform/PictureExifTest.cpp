// Camera photos through the picture files: every EXIF orientation read upright (JPEG and
// TIFF, every loading path), and the EXIF block a JPEG made from a photo carries on, read
// back by exiftool.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSize>

#include "CameraPhotos.h"
#include "ExifData.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"

using namespace zant;
using namespace zant::test;

namespace {

class Orientation : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    Folder = new QString(NewFolder("orientation") + "/");
    for (int o = 1; o <= 8; ++o) {
      ASSERT_TRUE(WriteCameraJpeg(File(o, "jpg"), o));
      // The TIFF gets its tag from libtiff's own tool, after our writer made the file.
      ASSERT_TRUE(SavePicture(StoredAs(UprightBlocks(), o), File(o, "tif")));
      ASSERT_EQ(QProcess::execute("tiffset", {"-s", "274", QString::number(o), File(o, "tif")}), 0);
    }
  }
  static QString File(int o, const char* ext) { return *Folder + QStringLiteral("o%1.%2").arg(o).arg(ext); }
  static QString* Folder;
};
QString* Orientation::Folder = nullptr;

TEST_P(Orientation, EveryLoadingPathGivesTheUprightPicture) {
  const int o = GetParam();
  for (const char* ext : {"jpg", "tif"}) {
    SCOPED_TRACE(ext);
    const QString file = File(o, ext);
    TBitmap32 picture;
    const TLoadResult r = LoadPicture(file, picture);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Orientation, o);
    EXPECT_EQ(r.FullWidth, 2 * kBlockSide);
    EXPECT_EQ(r.FullHeight, 3 * kBlockSide);
    QString why;
    EXPECT_TRUE(ShowsUprightBlocks(picture, &why)) << why.toStdString();
    int32_t w = 0, h = 0;
    ASSERT_TRUE(ReadPictureSize(file, w, h));
    EXPECT_EQ(QSize(w, h), QSize(2 * kBlockSide, 3 * kBlockSide));
  }
  const QByteArray jpeg = test::ReadBytes(File(o, "jpg"));
  // The editor's and the attach program's own decoder.
  TBitmap32 decoded;
  TJpegDecodeReport report;
  ASSERT_TRUE(DecodeJpeg(jpeg, decoded, false, report));
  QString why;
  EXPECT_TRUE(ShowsUprightBlocks(decoded, &why)) << why.toStdString();
  // A reduced decode for thumbnails: the minimum size is the upright one's half.
  TLoadOptions half;
  half.MinWidth = kBlockSide;
  half.MinHeight = 3 * kBlockSide / 2;
  TBitmap32 thumb;
  ASSERT_TRUE(LoadPictureFromMemory(jpeg, thumb, half).Ok);
  EXPECT_EQ(QSize(thumb.Width(), thumb.Height()), QSize(kBlockSide, 3 * kBlockSide / 2));
  EXPECT_TRUE(ShowsUprightBlocks(thumb, &why)) << why.toStdString();
  int32_t w = 0, h = 0;
  int components = 0;
  ASSERT_TRUE(ReadJpegInfo(jpeg, w, h, components));
  EXPECT_EQ(QSize(w, h), QSize(2 * kBlockSide, 3 * kBlockSide));
}

INSTANTIATE_TEST_SUITE_P(AllEight, Orientation, ::testing::Range(1, 9));

TEST(PictureExif, AJpegFromAPortraitPhotoKeepsItsCameraAndIsReadUprightOnce) {
  const QString dir = NewFolder() + "/";
  ASSERT_TRUE(WriteCameraJpeg(dir + "portrait.jpg", 6, true));
  TBitmap32 picture;
  const TLoadResult r = LoadPicture(dir + "portrait.jpg", picture);
  ASSERT_TRUE(r.Ok);
  ASSERT_FALSE(r.Exif.isEmpty());

  TBitmap32 wider;  // a made picture of another size: the sizes in the block follow it
  ResampleBitmap(picture, wider, 20, 30, TResamplerKind::Linear);
  TSaveOptions options;
  options.Exif = r.Exif;
  ASSERT_TRUE(SavePicture(wider, dir + "out.jpg", options));
  const QStringList tags = {"Orientation", "Make", "Model", "DateTimeOriginal", "ExifImageWidth",
                            "ExifImageHeight", "ThumbnailLength", "Warning"};
  EXPECT_EQ(ExifTool(dir + "out.jpg", tags),
            QStringList({"1", kCameraMake, kCameraModel, kCameraTaken, "20", "30", "-", "-"}));

  // Read back, the written picture is not turned a second time.
  TBitmap32 again;
  const TLoadResult back = LoadPicture(dir + "out.jpg", again);
  ASSERT_TRUE(back.Ok);
  EXPECT_EQ(back.Orientation, 1);
  QString why;
  EXPECT_TRUE(ShowsUprightBlocks(again, &why)) << why.toStdString();
  EXPECT_EQ(ReadPictureExif(dir + "out.jpg"), back.Exif);

  // Other formats carry nothing and still save.
  EXPECT_TRUE(SavePicture(wider, dir + "out.png", options));
}

TEST(PictureExif, ABlockThatCannotBeCarriedIsLeftOutAndThePictureStillSaves) {
  TCameraValues big;
  big.Make = QString(kMaxExifBlockBytes, QChar('x'));  // beyond one segment with its directories
  TCameraValues nearlyFull;
  nearlyFull.Make = QString(kMaxExifBlockBytes - 120, QChar('x'));  // fits, but not with the sizes added
  const QByteArray cases[] = {
      QByteArray("garbage"),
      QByteArray("II*\0\xFF\xFF\xFF\x7F", 8),               // the first directory far outside
      QByteArray("MM\0*\0\0\0\x08\xFF\xFF", 10),            // a directory of 65535 entries in 2 bytes
      BuildExifBlock(big),
      BuildExifBlock(nearlyFull),
  };
  const QString dir = NewFolder() + "/";
  const TBitmap32 picture = UprightBlocks();
  for (const QByteArray& block : cases) {
    EXPECT_TRUE(ExifForWrittenPicture(block, 32, 48).isEmpty());
    TSaveOptions options;
    options.Exif = block;
    ASSERT_TRUE(SavePicture(picture, dir + "p.jpg", options));
    EXPECT_TRUE(JpegExifBlock(test::ReadBytes(dir + "p.jpg")).isEmpty());
    TBitmap32 back;
    EXPECT_TRUE(LoadPicture(dir + "p.jpg", back).Ok);
  }
}

TEST(PictureExif, CameraValuesWithoutABlockOfTheirOwnBecomeOne) {
  TCameraValues values;
  values.Make = "RawMaker";
  values.Model = "R 7";
  values.IsoSpeed = 400;
  values.ExposureSeconds = 1.0f / 250;
  values.FNumber = 5.6f;
  values.FocalLengthMm = 35;
  const QString dir = NewFolder() + "/";
  TSaveOptions options;
  options.Exif = BuildExifBlock(values);
  ASSERT_TRUE(SavePicture(UprightBlocks(), dir + "raw.jpg", options));
  EXPECT_EQ(ExifTool(dir + "raw.jpg", {"Make", "Model", "ISO", "ExposureTime", "FNumber", "FocalLength",
                                       "Orientation", "ExifImageWidth", "ExifImageHeight", "Warning"}),
            QStringList({"RawMaker", "R 7", "400", "0.004", "5.6", "35", "1", "32", "48", "-"}));
}

// A TIFF camera photo: its tags travel on into a JPEG made from it, by the loader's
// block and by the header-only reader alike; a TIFF with no camera values gives none.
TEST(PictureExif, ATiffPhotosCameraTagsTravelIntoAJpegMadeFromIt) {
  const QString dir = NewFolder() + "/";
  const QString tiff = dir + "camera.tif", plain = dir + "plain.tif";
  // Stored turned, so the sizes written must be the upright ones.
  ASSERT_TRUE(WriteCameraTiff(tiff, 6));
  ASSERT_TRUE(SavePicture(UprightBlocks(), plain));
  ASSERT_TRUE(RunExifTool({"-q", "-overwrite_original", "-ModifyDate=2025:01:01 00:00:00", plain}));

  TBitmap32 picture;
  const TLoadResult r = LoadPicture(tiff, picture);
  ASSERT_TRUE(r.Ok);
  ASSERT_FALSE(r.Exif.isEmpty());
  EXPECT_EQ(ReadPictureExif(tiff), r.Exif);
  TSaveOptions options;
  options.Exif = r.Exif;
  ASSERT_TRUE(SavePicture(picture, dir + "out.jpg", options));
  EXPECT_EQ(ExifTool(dir + "out.jpg", {"Make", "Model", "DateTimeOriginal", "ISO", "ExposureTime", "FNumber",
                                       "FocalLength", "Orientation", "ExifImageWidth", "ExifImageHeight", "Warning"}),
            QStringList({kCameraMake, kCameraModel, kCameraTaken, kTiffExposure[0], kTiffExposure[1], kTiffExposure[2],
                         kTiffExposure[3], "1", "32", "48", "-"}));
  TBitmap32 back;
  ASSERT_TRUE(LoadPicture(dir + "out.jpg", back).Ok);
  QString why;
  EXPECT_TRUE(ShowsUprightBlocks(back, &why)) << why.toStdString();

  // A date of change alone is no camera value, and damaged TIFF structures give nothing.
  TBitmap32 other;
  const TLoadResult p = LoadPicture(plain, other);
  ASSERT_TRUE(p.Ok);
  EXPECT_TRUE(p.Exif.isEmpty());
  EXPECT_TRUE(ReadPictureExif(plain).isEmpty());
  const QByteArray whole = test::ReadBytes(tiff);
  for (qsizetype cut = 0; cut < whole.size(); cut += 7) (void)TiffCameraExif(whole.left(cut));
  EXPECT_TRUE(TiffCameraExif(QByteArray("II*\0\xFF\xFF\xFF\x7F", 8)).isEmpty());
}

}  // namespace
