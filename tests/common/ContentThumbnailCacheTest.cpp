#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "FileUtil.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "uContentThumbnail.h"

using namespace zant;

namespace {

QString WritePng(const QString& path, TColor32 colour) {
  TBitmap32 b(26, 20);
  b.Clear(colour);
  EXPECT_TRUE(SavePicture(b, path));
  return path;
}

}  // namespace

// The plain name is lower case with ".png" made ".bmp"; a picture whose name differs from
// another's only in letter case never shares that other's cache.
TEST(ContentThumbnailCache, NamesKeepCaseTwinsApart) {
  const QString folder = test::NewFolder("names") + "/";
  WritePng(folder + "Heart.PNG", 0xFFFF0000u);
  EXPECT_EQ(ContentThumbnailFile(folder + "Heart.PNG"), folder + "_THUMB_heart.bmp");
  EXPECT_EQ(ContentThumbnailFile(folder + "a.png.png"), folder + "_THUMB_a.bmp.bmp");

  WritePng(folder + "heart.png", 0xFF00FF00u);
  WritePng(folder + "HEART.png", 0xFF0000FFu);
  const QString lower = ContentThumbnailFile(folder + "heart.png");
  const QString mixed = ContentThumbnailFile(folder + "Heart.PNG");
  const QString upper = ContentThumbnailFile(folder + "HEART.png");
  EXPECT_EQ(lower, folder + "_THUMB_heart.bmp");
  EXPECT_NE(mixed, lower);
  EXPECT_NE(upper, lower);
  EXPECT_NE(upper, mixed);
  EXPECT_TRUE(mixed.startsWith(folder + "_THUMB_heart~")) << mixed.toStdString();
  EXPECT_TRUE(mixed.endsWith(".bmp"));
  // The same name gives the same cache every time.
  EXPECT_EQ(ContentThumbnailFile(folder + "Heart.PNG"), mixed);

  for (const char* picture : {"Heart.PNG", "heart.png", "HEART.png"})
    ASSERT_TRUE(WriteContentThumbnail(folder + picture));
  TBitmap32 thumb;
  ASSERT_TRUE(LoadPicture(mixed, thumb).Ok);
  EXPECT_EQ(thumb.Pixel(60, 50), 0xFFFF0000u);
  ASSERT_TRUE(LoadPicture(lower, thumb).Ok);
  EXPECT_EQ(thumb.Pixel(60, 50), 0xFF00FF00u);
}

// A cache counts only while it is there, not older than its picture and a readable
// 130 x 100 picture; a truncated one is not reused for ever.
TEST(ContentThumbnailCache, OnlyAWholeFreshCacheIsCurrent) {
  const QString folder = test::NewFolder("fresh") + "/";
  const QString picture = WritePng(folder + "leaf.png", 0xFF00FF00u);
  const QString cache = ContentThumbnailFile(picture);
  EXPECT_FALSE(ContentThumbnailIsCurrent(picture));
  ASSERT_TRUE(WriteContentThumbnail(picture));
  TBitmap32 thumb;
  EXPECT_TRUE(ContentThumbnailIsCurrent(picture, &thumb));
  EXPECT_EQ(thumb.Width(), 130);

  // The picture changed after its cache was made.
  QFile touched(picture);
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  ASSERT_TRUE(touched.setFileTime(QFileInfo(cache).lastModified().addSecs(5), QFileDevice::FileModificationTime));
  touched.close();
  EXPECT_FALSE(ContentThumbnailIsCurrent(picture));
  ASSERT_TRUE(WriteContentThumbnail(picture));
  QFile cacheFile(cache);
  ASSERT_TRUE(cacheFile.open(QIODevice::ReadWrite));
  ASSERT_TRUE(cacheFile.setFileTime(QFileInfo(picture).lastModified().addSecs(5), QFileDevice::FileModificationTime));
  cacheFile.close();
  EXPECT_TRUE(ContentThumbnailIsCurrent(picture));

  // Cut short, or a picture of another size.
  QByteArray bytes;
  ASSERT_TRUE(ReadWholeFile(cache, bytes));
  ASSERT_TRUE(WriteFileAtomically(cache, bytes.left(bytes.size() / 2)));
  EXPECT_FALSE(ContentThumbnailIsCurrent(picture));
  TBitmap32 other(64, 64);
  other.Clear(clWhite32);
  ASSERT_TRUE(SavePicture(other, cache));
  EXPECT_FALSE(ContentThumbnailIsCurrent(picture));
}

// A border with a see-through middle: white edges (a white fade) or black ones. What it
// shows must stand out from the thumbnail's ground.
TEST(ContentThumbnail, ANearWhitePictureGetsAGroundItCanBeSeenOn) {
  for (const TColor32 edge : {clWhite32, clBlack32}) {
    TBitmap32 border(60, 40);
    border.Clear(0);  // see-through
    border.FrameRect(0, 0, 60, 40, edge);
    border.FrameRect(1, 1, 59, 39, edge);
    TBitmap32 thumbnail;
    MakeContentThumbnail(border, thumbnail);
    ASSERT_EQ(thumbnail.Width(), kContentThumbWidth);
    const TColor32 middle = thumbnail.Pixel(65, 50) & 0xFFFFFFu;
    const TColor32 rim = thumbnail.Pixel(0, 50) & 0xFFFFFFu;
    EXPECT_NE(middle, rim) << std::hex << edge;
    EXPECT_EQ(middle, edge == clWhite32 ? 0x969696u : 0xFFFFFFu) << std::hex << edge;
  }
}
