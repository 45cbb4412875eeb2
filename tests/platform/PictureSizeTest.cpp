// Sizes read from headers of files that ImageMagick writes, every readable format.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"

namespace zant {
namespace {

class PictureSizeFromHeader : public ::testing::TestWithParam<const char*> {};

TEST_P(PictureSizeFromHeader, MatchesTheWritersSize) {
  const QString path = test::NewFolder() + "/size." + GetParam();
  QProcess p;
  p.start("convert", {"-size", "37x23", "gradient:red-blue", path});
  ASSERT_TRUE(p.waitForFinished(zant::test::kHangMs) && p.exitCode() == 0) << GetParam();
  int32_t w = 0, h = 0;
  ASSERT_TRUE(ReadPictureSize(path, w, h)) << GetParam();
  EXPECT_EQ(w, 37) << GetParam();
  EXPECT_EQ(h, 23) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureSizeFromHeader,
                         ::testing::Values("jpg", "png", "gif", "bmp", "pcx", "tga", "tif", "wbmp", "jp2", "j2k"));

void Be16(QByteArray& d, uint32_t v) {
  d += char((v >> 8) & 0xFF);
  d += char(v & 0xFF);
}

void Be32(QByteArray& d, uint32_t v) {
  Be16(d, v >> 16);
  Be16(d, v & 0xFFFF);
}

TEST(PictureSize, AJpeg2000SizeComesFromItsHeaderWithoutDecoding) {
  // A blank grey 14000 x 14000 code stream in one tile: SIZ, COD, QCD, one tile-part of
  // an empty packet, EOC (97 bytes). Decoding it takes 784 MB of bitmap alone; with
  // picture-sized memory held to 1 MB only a size read from the header comes out.
  QByteArray d("\xFF\x4F\xFF\x51\x00\x29\x00\x00", 8);
  for (const uint32_t v : {14000u, 14000u, 0u, 0u, 14000u, 14000u, 0u, 0u}) Be32(d, v);
  d += QByteArray("\x00\x01\x07\x01\x01", 5);
  d += QByteArray("\xFF\x52\x00\x0C\x00\x00\x00\x01\x00\x05\x04\x04\x00\x01", 14);
  d += QByteArray("\xFF\x5C\x00\x13\x40", 5) + QByteArray(16, '\x48');
  d += QByteArray("\xFF\x90\x00\x0A\x00\x00\x00\x00\x00\x0F\x00\x01\xFF\x93\x00\xFF\xD9", 17);
  const QString path = test::NewFolder() + "/blank.j2k";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(d);
  f.close();
  int32_t w = 0, h = 0;
  SetLargeBlockLimit(size_t(1) << 20);
  const bool read = ReadPictureSize(path, w, h);
  SetLargeBlockLimit(0);
  ASSERT_TRUE(read);
  EXPECT_EQ(w, 14000);
  EXPECT_EQ(h, 14000);
}

TEST(PictureSize, GarbageAndMissingFilesGiveNoSize) {
  const QString dir = test::NewFolder();
  QFile f(dir + "/x.png");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 24);
  f.close();
  int32_t w = 5, h = 5;
  EXPECT_FALSE(ReadPictureSize(dir + "/x.png", w, h));
  EXPECT_EQ(w, 0);
  EXPECT_FALSE(ReadPictureSize(dir + "/missing.jpg", w, h));
}

}  // namespace
}  // namespace zant
