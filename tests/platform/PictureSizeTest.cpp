// Sizes read from headers of files that ImageMagick writes, every readable format.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "PictureFile.h"
#include "ZantTestSupport.h"

namespace zant {
namespace {

class PictureSizeFromHeader : public ::testing::TestWithParam<const char*> {};

TEST_P(PictureSizeFromHeader, MatchesTheWritersSize) {
  const QString path = test::NewFolder() + "/size." + GetParam();
  QProcess p;
  p.start("convert", {"-size", "37x23", "gradient:red-blue", path});
  ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << GetParam();
  int32_t w = 0, h = 0;
  ASSERT_TRUE(ReadPictureSize(path, w, h)) << GetParam();
  EXPECT_EQ(w, 37) << GetParam();
  EXPECT_EQ(h, 23) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureSizeFromHeader,
                         ::testing::Values("jpg", "png", "gif", "bmp", "pcx", "tga", "tif", "wbmp"));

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
