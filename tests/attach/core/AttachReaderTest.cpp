// Which reader a photo goes through (".jpg" in any letter case: the JPEG decoder with its
// errors; anything else: the picture readers, quietly), and that photos arrive opaque
// while see-through pictures keep their alpha for the page to lay on its colour.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "uAttachJPEG.h"

namespace zant::attach {
namespace {

QString Write(const QString& name, const TBitmap32& b, const QString& as = {}) {
  const QString dir = test::NewFolder();
  const QString written = dir + "/" + (as.isEmpty() ? name : as);
  EXPECT_TRUE(SavePicture(b, written, TSaveOptions{95, 0, 0, true}));
  if (as.isEmpty()) return written;
  EXPECT_TRUE(QFile::rename(written, dir + "/" + name));
  return dir + "/" + name;
}

TBitmap32 Plain(int w, int h, TColor32 c) {
  TBitmap32 b(w, h);
  b.Clear(c);
  return b;
}

TEST(AttachReader, UpperCaseJpgGoesThroughTheJpegDecoderAndJpegThroughTheReaders) {
  // A PNG in disguise tells the two paths apart: the JPEG decoder refuses it loudly,
  // the picture readers read it by its content.
  const TBitmap32 png = Plain(8, 6, 0xFF2040C0u);
  const QString upper = Write("photo.JPG", png, "x.png");
  const QString jpeg = Write("photo.jpeg", png, "x.png");
  TBitmap32 b;
  EXPECT_THROW((void)LoadPictureFile(upper, b), EIJLError);
  EXPECT_TRUE(b.Empty());
  EXPECT_TRUE(LoadPictureFile(jpeg, b));
  EXPECT_EQ(b.Width(), 8);
}

TEST(AttachReader, PhotosArriveOpaqueAndPngsKeepTheirTransparency) {
  TBitmap32 b;
  ASSERT_TRUE(LoadPictureFile(Write("p.jpg", Plain(16, 8, 0xFF808080u)), b));
  EXPECT_EQ(AlphaComponent(b.Pixel(3, 3)), 255);
  // Transparent parts of a PNG stay transparent: the page lays them on its colour.
  TBitmap32 halfClear = Plain(4, 4, Color32(200, 100, 50, 255));
  halfClear.FillRect(0, 0, 2, 4, Color32(200, 100, 50, 0));
  ASSERT_TRUE(LoadPictureFile(Write("a.png", halfClear), b));
  EXPECT_EQ(AlphaComponent(b.Pixel(0, 0)), 0);
  EXPECT_EQ(b.Pixel(3, 0), Color32(200, 100, 50));
}

TEST(AttachReader, FitScalesIntoTheBoxWithoutItTheSizeIsKept) {
  const QString file = Write("p.png", Plain(400, 300, 0xFF112233u));
  TBitmap32 b;
  ASSERT_TRUE(LoadPictureFile(file, b, true, 100, 100));
  EXPECT_EQ(b.Width(), 100);
  EXPECT_EQ(b.Height(), 75);
  ASSERT_TRUE(LoadPictureFile(file, b));
  EXPECT_EQ(b.Width(), 400);
}

TEST(AttachReader, MissingAndGarbageFilesFailQuietlyExceptAsJpg) {
  const QString dir = test::NewFolder();
  TBitmap32 b = Plain(2, 2, 0xFFFFFFFFu);
  EXPECT_FALSE(LoadPictureFile(dir + "/none.png", b));
  EXPECT_TRUE(b.Empty());
  EXPECT_THROW((void)LoadPictureFile(dir + "/none.jpg", b), EIJLError);
}

TEST(AttachReader, ADamagedPhotoCountsAsUnreadable) {
  // The page would show the grey the decoder puts where the data ran out.
  TBitmap32 picture(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) picture.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(y * 4), uint8_t(x ^ y)));
  const QString whole = Write("whole.jpg", picture);
  QFile f(whole);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  f.close();
  const QString dir = QFileInfo(whole).absolutePath();
  for (const char* name : {"/cut.jpg", "/cut.jpeg"}) {
    QFile cut(dir + name);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
  }
  TBitmap32 b;
  EXPECT_THROW((void)LoadPictureFile(dir + "/cut.jpg", b), EIJLError);
  EXPECT_FALSE(LoadPictureFile(dir + "/cut.jpeg", b));
  EXPECT_TRUE(b.Empty());
  EXPECT_THROW(LoadJPEG(&b, dir + "/cut.jpg", 1), EJPEGDrawError);
}

TEST(LoadJpegScaled, DecodesAtAFractionOfEachSide) {
  const QString file = Write("p.jpg", Plain(64, 48, 0xFF406080u));
  TBitmap32 b;
  LoadJPEG(&b, file, 0);
  EXPECT_EQ(b.Width(), 64);
  LoadJPEG(&b, file, 1);
  EXPECT_EQ(b.Width(), 32);
  EXPECT_EQ(b.Height(), 24);
  LoadJPEG(&b, file, 3);
  EXPECT_EQ(b.Width(), 8);
  EXPECT_EQ(AlphaComponent(b.Pixel(0, 0)), 255);
}

TEST(LoadJpegScaled, ErrorsNameTheFileAndLeaveTheBitmap) {
  const QString dir = test::NewFolder();
  TBitmap32 b = Plain(3, 3, 0xFF000000u);
  EXPECT_THROW(LoadJPEG(nullptr, dir + "/x.jpg", 0), EZantError);
  try {
    LoadJPEG(&b, dir + "/missing.jpg", 2);
    FAIL();
  } catch (const EJPEGLoadError& e) {
    EXPECT_EQ(QString::fromStdString(e.what()), "사진을 읽을 수 없습니다.\r" + dir + "/missing.jpg");
  }
  EXPECT_EQ(b.Width(), 3);
}

}  // namespace
}  // namespace zant::attach
