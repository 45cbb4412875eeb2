#include <gtest/gtest.h>


#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <unistd.h>

#include "Folders.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "pqGR32_JPEG.h"
#include "uPictureFiles.h"

using namespace zant;

TEST(Pictures, LoadPictureFileChoosesThePathByLowerCasedExtension) {
  const QString folder = test::NewFolder();
  TBitmap32 src(4, 3);
  src.Clear(Color32(10, 200, 30));
  ASSERT_TRUE(SavePicture(src, folder + "/p.png"));
  // PNG content under three names: ".JPG" goes to the JPEG codec, which refuses it
  // loudly; ".jpeg" and ".png" go through the format detection.
  QFile::copy(folder + "/p.png", folder + "/photo.JPG");
  QFile::copy(folder + "/p.png", folder + "/photo.jpeg");

  TBitmap32 b(9, 9);
  EXPECT_THROW(LoadPictureFile(folder + "/photo.JPG", b), EIJLError);
  EXPECT_TRUE(b.Empty());
  for (const char* name : {"/photo.jpeg", "/p.png"}) {
    ASSERT_TRUE(LoadPictureFile(folder + name, b)) << name;
    ASSERT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Pixel(3, 2), Color32(10, 200, 30, 0)) << name;  // opaque colours arrive with alpha 0
  }
  b.SetSize(2, 2);
  EXPECT_FALSE(LoadPictureFile(folder + "/missing.png", b));
  EXPECT_TRUE(b.Empty());
  test::WriteBytes(folder + "/junk.bmp", "BM not really");
  EXPECT_FALSE(LoadPictureFile(folder + "/junk.bmp", b));
}

TEST(Pictures, LoadPictureFileCompositesTranslucentPicturesOverWhite) {
  const QString folder = test::NewFolder();
  TBitmap32 src(2, 1);
  src.SetPixel(0, 0, Color32(200, 100, 50, 128));
  src.SetPixel(1, 0, Color32(200, 100, 50, 0));
  TSaveOptions keep;
  keep.KeepAlpha = true;
  ASSERT_TRUE(SavePicture(src, folder + "/a.png", keep));
  TBitmap32 b;
  ASSERT_TRUE(LoadPictureFile(folder + "/a.png", b));
  // c * a / 255 + 255 * (255 - a) / 255, rounded: half the colour, half white.
  EXPECT_EQ(b.Pixel(0, 0), Color32(227, 177, 152, 0));
  EXPECT_EQ(b.Pixel(1, 0), Color32(255, 255, 255, 0));  // fully see-through shows as white
}

TEST(Pictures, SaveBitmap32ByExtWritesEveryFormatOfTheTable) {
  const QString folder = test::NewFolder();
  TBitmap32 src(6, 4);
  src.Clear(Color32(255, 0, 0, 0));  // alpha 0, as loaded pictures carry it
  struct Case { const char* ext; TPictureFormat format; };
  const Case cases[] = {{".jpg", TPictureFormat::Jpeg}, {".bmp", TPictureFormat::Bmp},
                        {".gif", TPictureFormat::Gif},  {".tif", TPictureFormat::Tiff},
                        {".pcx", TPictureFormat::Pcx},  {".png", TPictureFormat::Png},
                        {".wbmp", TPictureFormat::Wbmp}, {".pdf", TPictureFormat::Pdf}};
  for (const Case& c : cases) {
    // The name's own extension does not matter; Ext decides the format.
    const QString path = folder + "/out" + c.ext + ".dat";
    ASSERT_TRUE(SaveBitmap32ByExt(src, path, c.ext)) << c.ext;
    const QByteArray bytes = test::ReadBytes(path);
    if (c.format == TPictureFormat::Wbmp) {
      EXPECT_TRUE(bytes.startsWith(QByteArray("\0\0\x06\x04", 4)));  // type 0, width 6, height 4
      continue;
    }
    EXPECT_EQ(DetectPictureFormat(bytes.left(64)), c.format) << c.ext;
    if (c.format == TPictureFormat::Pdf) continue;
    TBitmap32 back;
    ASSERT_TRUE(LoadPictureFromMemory(bytes, back, {}, QString("x") + c.ext).Ok) << c.ext;
    EXPECT_EQ(back.Width(), 6);
    // Alpha is dropped: the red comes back opaque, not transparent.
    EXPECT_EQ(AlphaComponent(back.Pixel(0, 0)), 255) << c.ext;
    EXPECT_GT(RedComponent(back.Pixel(0, 0)), 240) << c.ext;
  }
}

TEST(Pictures, SaveBitmap32ByExtRefusals) {
  const QString folder = test::NewFolder();
  TBitmap32 src(2, 2);
  src.Clear(clWhite32);
  test::WriteBytes(folder + "/keep.jpg", "old");
  EXPECT_FALSE(SaveBitmap32ByExt(src, folder + "/keep.jpg", ".JPG"));
  // Each refusal says why, for the window that tells the user.
  QString why;
  EXPECT_FALSE(SaveBitmap32ByExt(src, folder + "/keep.jpg", ".xyz", 0, &why));
  EXPECT_EQ(why, "\".xyz\" 형식으로는 저장할 수 없습니다.");
  EXPECT_FALSE(SaveBitmap32ByExt(TBitmap32(), folder + "/keep.jpg", ".jpg", 0, &why));
  EXPECT_EQ(why, "저장할 그림이 없습니다.");
  EXPECT_EQ(test::ReadBytes(folder + "/keep.jpg"), "old");
  EXPECT_FALSE(SaveBitmap32ByExt(src, folder + "/no/such/folder/a.png", ".png", 0, &why));
  EXPECT_EQ(why, "저장할 폴더가 없습니다. (" + folder + "/no/such/folder/a.png)");
  EXPECT_FALSE(SaveBitmapByExt(QImage(), folder + "/q.png", ".png"));
  EXPECT_FALSE(QFile::exists(folder + "/q.png"));
}

TEST(Pictures, FailedWriteKeepsWhatWasThere) {
  const QString folder = test::NewFolder();
  TBitmap32 src(2, 2);
  // A folder in the way: the write fails and is reported, and the folder keeps its file.
  QDir(folder).mkdir("taken.png");
  test::WriteBytes(folder + "/taken.png/inside", "x");
  QString why;
  EXPECT_FALSE(SaveBitmap32ByExt(src, folder + "/taken.png", ".png", 0, &why));
  EXPECT_TRUE(why.startsWith("같은 이름의 폴더가 있어서")) << why.toStdString();
  EXPECT_EQ(test::ReadBytes(folder + "/taken.png/inside"), "x");

  // A disk that fills up during the write, made by a file size limit for this process
  // (which holds for root too): the new picture cannot be completed and the old file
  // stays as it was.
  test::WriteBytes(folder + "/keep.png", "old");
  TBitmap32 big(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) big.SetPixel(x, y, Color32(uint8_t(x * 7), uint8_t(y * 5), uint8_t(x ^ y)));
  bool saved = true;
  test::WithFileSizeLimit(100, [&] { saved = SaveBitmap32ByExt(big, folder + "/keep.png", ".png", 0, &why); });
  EXPECT_FALSE(saved);
  EXPECT_TRUE(why.startsWith("파일이 너무 커서 이 디스크에 쓸 수 없습니다.")) << why.toStdString();
  EXPECT_EQ(test::ReadBytes(folder + "/keep.png"), "old");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"keep.png"});  // no half-written file left
}

TEST(Pictures, SaveJPEGFileAndPlatformBitmaps) {
  const QString folder = test::NewFolder();
  EXPECT_FALSE(SaveJPEGFile(folder + "/e.jpg", TBitmap32()));
  EXPECT_FALSE(QFile::exists(folder + "/e.jpg"));
  TBitmap32 src(5, 5);
  src.Clear(Color32(0, 0, 255, 0));
  ASSERT_TRUE(SaveJPEGFile(folder + "/b.jpg", src));
  TBitmap32 back;
  ASSERT_TRUE(LoadPictureFile(folder + "/b.jpg", back));
  EXPECT_GT(BlueComponent(back.Pixel(2, 2)), 250);

  QImage image;
  EXPECT_FALSE(Bitmap32ToBitmap(TBitmap32(), image));
  ASSERT_TRUE(Bitmap32ToBitmap(src, image));
  EXPECT_EQ(image.format(), QImage::Format_RGB888);
  EXPECT_EQ(image.pixel(4, 4), qRgb(0, 0, 255));
  ASSERT_TRUE(SaveBitmapByExt(image, folder + "/q.bmp", ".bmp"));
  EXPECT_EQ(DetectPictureFormat(test::ReadBytes(folder + "/q.bmp").left(64)), TPictureFormat::Bmp);
}

TEST(Pictures, LoadPictureFileTellsADamagedPhotoAndShowsWhatDecodes) {
  const QString folder = test::NewFolder();
  TBitmap32 photo(120, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 120; ++x) photo.SetPixel(x, y, Color32(uint8_t(x * 2), uint8_t(y), uint8_t(x ^ y)));
  const QString whole = folder + "/whole.jpg", cut = folder + "/cut.jpg";
  SaveJPEG(photo, whole, 90);
  QFile in(whole);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  QFile out(cut);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes.left(bytes.size() * 6 / 10));
  out.close();

  bool damaged = true;
  TBitmap32 a, b;
  ASSERT_TRUE(LoadPictureFile(whole, a, &damaged));
  EXPECT_FALSE(damaged);
  ASSERT_TRUE(LoadPictureFile(cut, b, &damaged));
  EXPECT_TRUE(damaged);
  ASSERT_EQ(b.Width(), 120);
  for (int y = 0; y < 48; ++y)
    ASSERT_TRUE(std::equal(a.ScanLine(y), a.ScanLine(y) + 120, b.ScanLine(y))) << "row " << y;
  // The same bytes under another extension go through the picture readers: same answer.
  ASSERT_TRUE(QFile::copy(cut, folder + "/cut.jpeg"));
  ASSERT_TRUE(LoadPictureFile(folder + "/cut.jpeg", b, &damaged));
  EXPECT_TRUE(damaged);
}
