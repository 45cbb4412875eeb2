// The working copies written in the background: what was handed over comes back exactly,
// the file gets written all the same, a failed write keeps the picture and is reported,
// and memory is given back only for pictures whose file is written.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>

#include "ZantTestSupport.h"
#include "editor/model/uUtil.h"
#include "uWorkingCopies.h"

using namespace zant;

namespace {

TBitmap32 Pattern(int w, int h, uint8_t tint) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 7 + tint), uint8_t(y * 5), uint8_t((x ^ y) + tint), 255));
  return b;
}

bool SamePixels(const TBitmap32& a, const TBitmap32& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * a.Height(), b.Bits());
}

// Counts the failures reported, on whatever thread they are.
struct TFailures {
  explicit TFailures(TWorkingCopies& copies) {
    QObject::connect(&copies, &TWorkingCopies::WriteFailed, &copies, [this](const QString& file, const QString&) {
      ++count;
      last = file;
    }, Qt::DirectConnection);
  }
  std::atomic<int> count{0};
  QString last;
};

TEST(WorkingCopies, APictureHandedOverComesBackExactlyAndItsFileIsWritten) {
  TWorkingCopies copies(size_t(1) << 30);
  const QString file = test::NewFolder() + "/copy.jpg";
  const TBitmap32 picture = Pattern(64, 48, 10);
  TBitmap32 handed(picture);
  handed.DrawMode = TDrawMode::dmBlend;
  copies.Keep(file, std::move(handed));
  copies.Flush();
  EXPECT_TRUE(QFileInfo(file).isFile());
  ASSERT_TRUE(copies.Holds(file));

  TBitmap32 back;
  ASSERT_TRUE(copies.Take(file, back));
  EXPECT_TRUE(SamePixels(back, picture)) << "no JPEG round trip on the way back";
  EXPECT_EQ(back.DrawMode, TDrawMode::dmBlend);
  EXPECT_FALSE(copies.Holds(file));
  EXPECT_FALSE(copies.Take(file, back)) << "taken once";

  // The file holds the picture too, for when memory no longer does.
  TBitmap32 read;
  ASSERT_TRUE(LoadPictureFile(file, read));
  EXPECT_EQ(read.Width(), 64);
  EXPECT_NEAR(RedComponent(read.Pixel(5, 5)), RedComponent(picture.Pixel(5, 5)), 3);
}

TEST(WorkingCopies, APictureTakenWhileItIsWrittenComesBackWholeAndItsFileIsFinished) {
  TWorkingCopies copies(size_t(1) << 30, 0);  // writing starts at once
  const QString file = test::NewFolder() + "/big.jpg";
  const TBitmap32 picture = Pattern(1600, 1200, 30);
  copies.Keep(file, TBitmap32(picture));
  TBitmap32 back;
  ASSERT_TRUE(copies.Take(file, back));  // before, during or after the write
  EXPECT_TRUE(SamePixels(back, picture));
  EXPECT_FALSE(copies.Holds(file));
  copies.Flush();
  EXPECT_FALSE(copies.Holds(file)) << "a picture taken during its write is not kept twice";
}

TEST(WorkingCopies, TheLastPictureHandedOverForAFileIsTheOneWritten) {
  TWorkingCopies copies(size_t(1) << 30);
  const QString file = test::NewFolder() + "/copy.jpg";
  for (int w : {10, 20, 30}) copies.Keep(file, Pattern(w, 8, 0));
  copies.Flush();
  TBitmap32 read;
  ASSERT_TRUE(LoadPictureFile(file, read));
  EXPECT_EQ(read.Width(), 30);
  TBitmap32 back;
  ASSERT_TRUE(copies.Take(file, back));
  EXPECT_EQ(back.Width(), 30);
}

TEST(WorkingCopies, AFailedWriteKeepsThePictureAndIsReportedOnce) {
  TWorkingCopies copies(1);  // nothing written may stay in memory
  TFailures failures(copies);
  const QString file = test::NewFolder() + "/missing/folder/copy.jpg";
  const TBitmap32 picture = Pattern(16, 16, 40);
  copies.Keep(file, TBitmap32(picture));
  copies.Flush();
  EXPECT_EQ(failures.count, 1);
  EXPECT_EQ(failures.last, file);
  ASSERT_TRUE(copies.Holds(file)) << "a picture whose file was not written is never dropped";
  TBitmap32 back;
  ASSERT_TRUE(copies.Take(file, back));
  EXPECT_TRUE(SamePixels(back, picture));
}

TEST(WorkingCopies, OnlyWrittenPicturesLeaveMemoryAndTheOldestFirst) {
  const QString folder = test::NewFolder();
  // Room for two pictures of 32 x 32.
  TWorkingCopies copies(2 * 32 * 32 * 4);
  const QString blocked = folder + "/no/such/folder.jpg";
  copies.Keep(blocked, Pattern(32, 32, 1));
  for (int i = 0; i < 3; ++i) copies.Keep(folder + QStringLiteral("/%1.jpg").arg(i), Pattern(32, 32, uint8_t(i)));
  copies.Flush();
  EXPECT_TRUE(copies.Holds(blocked));
  EXPECT_FALSE(copies.Holds(folder + "/0.jpg"));
  EXPECT_TRUE(copies.Holds(folder + "/1.jpg"));
  EXPECT_TRUE(copies.Holds(folder + "/2.jpg"));
  // What left memory is read from its file.
  TBitmap32 read;
  EXPECT_TRUE(LoadPictureFile(folder + "/0.jpg", read));
}

TEST(WorkingCopies, ADiscardedCopyIsNeverWrittenAfterwards) {
  TWorkingCopies copies(size_t(1) << 30);
  const QString folder = test::NewFolder();
  for (int i = 0; i < 8; ++i) {
    const QString file = folder + QStringLiteral("/%1.jpg").arg(i);
    copies.Keep(file, Pattern(200, 150, uint8_t(i)));
    copies.Discard(file);
    QFile::remove(file);
  }
  copies.Flush();
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/%1.jpg").arg(i))) << i;
}

}  // namespace
