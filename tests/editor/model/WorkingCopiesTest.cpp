// The working copies written in the background: what was handed over comes back exactly,
// the file gets written all the same, a failed write keeps the picture and is reported,
// and memory is given back only for pictures whose file is written. A picture still as
// decoded from its JPEG file gets that file's bytes as its copy, at once, and gives its
// memory to the next picture of its size rather than fresh memory being taken.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "LargeMemory.h"
#include "LargeMemoryRelease.h"
#include "RefuseAllocations.h"
#include "ZantTestSupport.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"
#include "pqGR32_JPEG.h"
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

// A failed write whose report finds no memory on the writer's thread (the window's copy
// of it) ends the program no more than the failure itself: the picture stays, and the
// next copy is written.
TEST(WorkingCopies, AFailedWriteWhoseReportFindsNoMemoryKeepsThePictureAndTheWriterGoesOn) {
  if (!test::CanRefuseAllocations()) GTEST_SKIP() << "the sanitizers' allocator refuses nothing on request";
  TWorkingCopies copies(1);
  // First in line: the window's copy of the report is then the allocation refused.
  QObject::connect(&copies, &TWorkingCopies::WriteFailed, &copies, [] {
    GiveBackKeptLargeBlocks();  // or the heap would take their memory on the refusal
    test::RefuseAllocationsOnThisThread(1);
  },
                   Qt::DirectConnection);
  QObject window;
  QObject::connect(&copies, &TWorkingCopies::WriteFailed, &window, [] {}, Qt::QueuedConnection);
  const QString folder = test::NewFolder();
  const QString file = folder + "/missing/copy.jpg";
  const TBitmap32 picture = Pattern(16, 16, 40);
  copies.Keep(file, TBitmap32(picture));
  copies.Flush();
  ASSERT_TRUE(copies.Holds(file));
  TBitmap32 back;
  ASSERT_TRUE(copies.Take(file, back));
  EXPECT_TRUE(SamePixels(back, picture));
  copies.Keep(folder + "/copy.jpg", Pattern(16, 16, 50));
  copies.Flush();
  EXPECT_TRUE(QFileInfo(folder + "/copy.jpg").isFile());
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

// A JPEG photo of w x h written to a new folder, and its picture as the editor reads it,
// with the source a layer records for it.
struct TDecodedPhoto {
  QString file;
  TBitmap32 picture;
  TPictureSource source;
};
TDecodedPhoto DecodedPhoto(int w, int h, uint8_t tint) {
  TDecodedPhoto photo;
  photo.file = test::NewFolder() + "/photo.jpg";
  SaveJPEG(Pattern(w, h, tint), photo.file, 90);
  photo.source = TPictureSource::Of(photo.file);
  EXPECT_TRUE(LoadPictureFile(photo.file, photo.picture));
  photo.source.Digest = PictureDigest(photo.picture);
  return photo;
}

// Runs until done() holds; false when that is taken for a hang.
template <class Done>
bool Eventually(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::kHangMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(PictureDigest, TellsAnyChangeOfSizeOrPixelApart) {
  const TBitmap32 picture = Pattern(300, 200, 5);
  const uint64_t digest = PictureDigest(picture);
  EXPECT_EQ(PictureDigest(TBitmap32(picture)), digest);
  struct TChange {
    const char* what;
    void (*apply)(TBitmap32&);
  };
  const TChange changes[] = {
      {"one pixel's alpha", [](TBitmap32& b) { b.SetPixel(299, 199, b.Pixel(299, 199) ^ 0x01000000u); }},
      {"one pixel's blue", [](TBitmap32& b) { b.SetPixel(0, 0, b.Pixel(0, 0) ^ 1u); }},
      {"two pixels swapped", [](TBitmap32& b) {
         const TColor32 a = b.Pixel(10, 150);
         b.SetPixel(10, 150, b.Pixel(11, 150));
         b.SetPixel(11, 150, a);
       }},
      {"two pixels a row of the digest's stripes apart swapped", [](TBitmap32& b) {
         // 16 pixels are 64 bytes: the same lane of the next stripe.
         const TColor32 a = b.Pixel(32, 7);
         b.SetPixel(32, 7, b.Pixel(48, 7));
         b.SetPixel(48, 7, a);
       }},
      {"two rows swapped", [](TBitmap32& b) { std::swap_ranges(b.ScanLine(3), b.ScanLine(3) + b.Width(), b.ScanLine(4)); }},
      {"one word raised and the same word of the next stripe lowered by as much", [](TBitmap32& b) {
         b.SetPixel(64, 9, b.Pixel(64, 9) + 1);
         b.SetPixel(80, 9, b.Pixel(80, 9) - 1);
       }},
      {"mirrored", [](TBitmap32& b) {
         for (int y = 0; y < b.Height(); ++y) std::reverse(b.ScanLine(y), b.ScanLine(y) + b.Width());
       }},
      {"another shape of the same pixels", [](TBitmap32& b) {
         TBitmap32 other(200, 300);
         std::copy_n(b.Bits(), 300 * 200, other.Bits());
         b = std::move(other);
       }},
  };
  for (const TChange& change : changes) {
    TBitmap32 changed(picture);
    change.apply(changed);
    EXPECT_NE(PictureDigest(changed), digest) << change.what;
  }
}

TEST(WorkingCopies, APictureAsDecodedGetsItsFilesBytesAtOnce) {
  TWorkingCopies copies(size_t(1) << 30, 3'600'000);  // no pause comes for the codec
  TDecodedPhoto photo = DecodedPhoto(120, 90, 3);
  const QString file = test::NewFolder() + "/copy.jpg";
  const TBitmap32 picture(photo.picture);
  copies.Keep(file, std::move(photo.picture), photo.source);
  ASSERT_TRUE(Eventually([&] { return test::ReadBytes(file) == test::ReadBytes(photo.file); }))
      << "the copy is the photo's own file, made without waiting";
  TBitmap32 back;
  TPictureSource source;
  ASSERT_TRUE(copies.Take(file, back, &source));
  EXPECT_TRUE(SamePixels(back, picture));
  EXPECT_EQ(source.File, photo.source.File) << "the way back knows the picture's file again";
  EXPECT_EQ(source.Digest, photo.source.Digest);
}

TEST(WorkingCopies, APictureChangedSinceItsDecodeIsEncodedAndComesBackChanged) {
  TWorkingCopies copies(size_t(1) << 30);
  TDecodedPhoto photo = DecodedPhoto(120, 90, 3);
  photo.picture.SetPixel(60, 45, Color32(1, 2, 3, 255));  // an edit of one pixel
  const TBitmap32 edited(photo.picture);
  const QString file = test::NewFolder() + "/copy.jpg";
  copies.Keep(file, std::move(photo.picture), photo.source);
  copies.Flush();
  EXPECT_NE(test::ReadBytes(file), test::ReadBytes(photo.file)) << "not the unedited photo's bytes";
  TBitmap32 read;
  ASSERT_TRUE(LoadPictureFile(file, read));
  EXPECT_EQ(read.Width(), 120);
  TBitmap32 back;
  ASSERT_TRUE(copies.Take(file, back));
  EXPECT_TRUE(SamePixels(back, edited));
}

TEST(WorkingCopies, APictureWhoseFileChangedSinceIsEncodedInstead) {
  TWorkingCopies copies(size_t(1) << 30);
  TDecodedPhoto photo = DecodedPhoto(120, 90, 3);
  const TBitmap32 picture(photo.picture);
  // Another picture in the photo's place, of another size so the change shows.
  SaveJPEG(Pattern(60, 40, 90), photo.file, 90);
  const QString file = test::NewFolder() + "/copy.jpg";
  copies.Keep(file, std::move(photo.picture), photo.source);
  copies.Flush();
  TBitmap32 read;
  ASSERT_TRUE(LoadPictureFile(file, read));
  EXPECT_EQ(read.Width(), 120) << "the copy holds the picture, not what the file holds now";
  EXPECT_NEAR(RedComponent(read.Pixel(7, 7)), RedComponent(picture.Pixel(7, 7)), 3);
}

TEST(WorkingCopies, OnlyWrittenPicturesOfTheBlocksSizeGiveTheirMemoryOldestFirstPastTheBudget) {
  const QString folder = test::NewFolder();
  const size_t picture = 1100 * 1000 * 4, small = 100 * 100 * 4;
  const size_t block = LargeBlockBytes(picture);
  ASSERT_GT(block, picture);
  // Room for one picture and a block beside what else is written, not for two.
  TWorkingCopies copies(picture + small + block);
  copies.Keep(folder + "/old.jpg", Pattern(1100, 1000, 1));
  copies.Keep(folder + "/small.jpg", Pattern(100, 100, 2));
  copies.Keep(folder + "/new.jpg", Pattern(1100, 1000, 3));
  copies.Keep(folder + "/no/such/folder.jpg", Pattern(1100, 1000, 4));
  copies.Flush();
  EXPECT_FALSE(copies.ReleaseWritten(LargeBlockBytes(2000 * 2000 * 4))) << "no picture of that size";
  EXPECT_TRUE(copies.ReleaseWritten(block));
  EXPECT_FALSE(copies.Holds(folder + "/old.jpg")) << "the oldest goes first";
  EXPECT_FALSE(copies.ReleaseWritten(block)) << "what is left fits beside a new block: it stays";
  EXPECT_TRUE(copies.Holds(folder + "/new.jpg"));
  EXPECT_TRUE(copies.Holds(folder + "/small.jpg"));
  EXPECT_TRUE(copies.Holds(folder + "/no/such/folder.jpg"));

  // Past the budget still, a picture whose file is not written is never given up.
  TWorkingCopies tight(small);
  tight.Keep(folder + "/small2.jpg", Pattern(100, 100, 5));
  tight.Keep(folder + "/no/such/folder2.jpg", Pattern(1100, 1000, 6));
  tight.Flush();
  EXPECT_FALSE(tight.ReleaseWritten(block));
  EXPECT_TRUE(tight.Holds(folder + "/no/such/folder2.jpg"));
}

TEST(WorkingCopies, WithinTheBudgetThePhotosLeftLastKeepTheirPictures) {
  // Six photos of one size left in turn: a new picture of their size may take the
  // blocks of the two left first, never of the four left last.
  const QString folder = test::NewFolder();
  TWorkingCopies copies(size_t(1) << 30);
  for (int i = 0; i < 6; ++i) copies.Keep(folder + QStringLiteral("/p%1.jpg").arg(i), Pattern(1100, 1000, uint8_t(i)));
  copies.Flush();
  const size_t block = LargeBlockBytes(1100 * 1000 * 4);
  EXPECT_TRUE(copies.ReleaseWritten(block));
  EXPECT_TRUE(copies.ReleaseWritten(block));
  EXPECT_FALSE(copies.ReleaseWritten(block));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(copies.Holds(folder + QStringLiteral("/p%1.jpg").arg(i)), i >= 2) << i;
}

TEST(WorkingCopies, APictureThatComesBackExactlyFromItsFileIsGivenUpFirst) {
  TWorkingCopies copies(2 * 1100 * 1000 * 4);  // both, and no block beside them
  const QString folder = test::NewFolder();
  TDecodedPhoto photo = DecodedPhoto(1100, 1000, 5);
  copies.Keep(folder + "/encoded.jpg", Pattern(1100, 1000, 1));  // older, but its copy is a JPEG of it
  copies.Keep(folder + "/exact.jpg", std::move(photo.picture), photo.source);
  copies.Flush();
  ASSERT_TRUE(copies.ReleaseWritten(LargeBlockBytes(1100 * 1000 * 4)));
  EXPECT_FALSE(copies.Holds(folder + "/exact.jpg"));
  EXPECT_TRUE(copies.Holds(folder + "/encoded.jpg"));
}

}  // namespace

// The program's working copies keep a written picture while the memory set aside for them
// allows, though the next picture of its size then takes fresh memory: coming back to a
// photo must not cost its decode again.
TEST(WorkingCopies, AWrittenPictureStaysWhenTheNextPictureOfItsSizeTakesMemory) {
  // A size no other test uses, so no block of it is kept before.
  TDecodedPhoto photo = DecodedPhoto(2900, 2900, 7);
  const TBitmap32 picture(photo.picture);
  const TColor32* block = photo.picture.Bits();
  const QString file = test::NewFolder() + "/copy.jpg";
  WorkingCopies().Keep(file, std::move(photo.picture), photo.source);
  WorkingCopies().Flush();
  ASSERT_TRUE(WorkingCopies().Holds(file));

  TBitmap32 next;
  next.SetSizeUninitialized(2900, 2900);
  EXPECT_NE(next.Bits(), block);
  EXPECT_TRUE(WorkingCopies().Holds(file));
  TBitmap32 back;
  ASSERT_TRUE(WorkingCopies().Take(file, back));
  EXPECT_TRUE(SamePixels(back, picture));
  WorkingCopies().Discard(file);
}
