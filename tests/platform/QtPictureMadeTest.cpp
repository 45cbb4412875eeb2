// A picture Qt could not make for want of memory is a shortage (std::bad_alloc), met
// where every other shortage is, with the suite's kept blocks given back first; never a
// null picture written into, shown or taken for an empty photo.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <new>
#include <string>

#include "Bitmap32.h"
#include "LargeMemoryLimit.h"
#include "LargeMemoryRelease.h"
#include "LargeRequests.h"
#include "QtPictureMade.h"
#include "ShortageWalk.h"

using namespace zant;

namespace {

// A photo of a megapixel and a half: every picture Qt makes of it, even at 24 bits a
// pixel, is a large request.
TBitmap32 Photo() {
  TBitmap32 b(1400, 1100);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
  return b;
}

class QtPictureShortage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::LargeRequestsRefused())
      GTEST_SKIP() << "the sanitizers own malloc: Qt's requests cannot be refused under them";
  }
  void TearDown() override { RefuseLargeBlock(0); }
};

}  // namespace

// Each way the suite has Qt make a picture, with Qt's first large request refused and no
// kept block to give back: the shortage is thrown and what the call was to change is as
// it was.
TEST_F(QtPictureShortage, APictureQtCouldNotMakeIsAShortageAndChangesNothing) {
  const TBitmap32 photo = Photo();
  const QString before = test::PictureDigest(photo);
  const QImage image = photo.ToQImage().convertToFormat(QImage::Format_RGB888);
  TBitmap32 target = Photo();
  target.FlipHorz();
  const QString targetBefore = test::PictureDigest(target);
  const struct {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"a copy of a bitmap", [&] { (void)photo.ToQImage(); }},
      {"an opaque copy of a bitmap", [&] { (void)photo.ToRgbQImage(); }},
      {"a bitmap from a picture of another format", [&] { target.AssignFromQImage(image); }},
      {"a new picture", [&] { (void)NewPicture(1200, 1000, QImage::Format_ARGB32); }},
      {"a scaled copy", [&] { (void)MadePicture([&] { return image.scaled(2400, 2000); }); }},
      {"text as large as the photo",
       [&] {
         target.Font.Size = -800;
         target.RenderText(0, 0, QStringLiteral("가나다라마바사"), 0xFF000000);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GiveBackKeptLargeBlocks();
    RefuseLargeBlock(1);
    EXPECT_THROW(c.call(), std::bad_alloc);
    EXPECT_GE(LargeBlocksAsked(), 1u) << "Qt's request was not counted";
    RefuseLargeBlock(0);
    EXPECT_EQ(test::PictureDigest(photo), before);
    EXPECT_EQ(test::PictureDigest(target), targetBefore);
  }
}

// A block the suite keeps for speed goes back before a picture Qt could not make is
// called a shortage, as it does before one of the suite's own is refused: the second try
// finds the memory.
TEST_F(QtPictureShortage, KeptBlocksGoBackAndThePictureIsAskedForAgain) {
  if (!KeepsFreedLargeBlocks()) GTEST_SKIP() << "this build keeps no freed block";
  const TBitmap32 photo = Photo();
  { TBitmap32 freed = Photo(); }  // its block is kept
  ASSERT_GT(KeptLargeBlockBytes(), 0u);
  RefuseLargeBlock(1);
  const QImage copy = photo.ToQImage();
  EXPECT_EQ(LargeBlocksAsked(), 2u);  // refused, then given
  RefuseLargeBlock(0);
  EXPECT_EQ(copy.size(), QSize(photo.Width(), photo.Height()));
  EXPECT_EQ(KeptLargeBlockBytes(), 0u);
}

// The opaque copy made straight from the bitmap is the one a conversion of the whole copy
// gives: the alpha dropped, the colours kept whatever it was.
TEST(QtPictureMade, AnOpaqueCopyIsTheConvertedCopy) {
  TBitmap32 b(3, 2);
  const TColor32 colours[] = {0xFF102030, 0x80C86432, 0x00FFEEDD, 0x01000000, 0xFEFFFFFF, 0x7F7F7F7F};
  for (int i = 0; i < 6; ++i) b.SetPixel(i % 3, i / 3, colours[i]);
  const QImage straight = b.ToRgbQImage(), converted = b.ToQImage().convertToFormat(QImage::Format_RGB888);
  ASSERT_EQ(straight.format(), QImage::Format_RGB888);
  EXPECT_EQ(straight, converted);
  EXPECT_TRUE(TBitmap32().ToRgbQImage().isNull());
}
