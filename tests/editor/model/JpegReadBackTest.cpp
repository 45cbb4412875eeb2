// Reading back working copies: pictures decoded ahead of time or into reused memory must
// equal a plain decode of the file as it is on disk.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QThreadPool>
#include <algorithm>

#include "ZantTestSupport.h"
#include "pqGR32_JPEG.h"
#include "uPhotoLayer.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"

using namespace zant;

namespace {

TBitmap32 Pattern(int w, int h, uint8_t tint) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 7 + tint), uint8_t(y * 5), uint8_t((x ^ y) + tint)));
  return b;
}

bool SamePixels(const TBitmap32& a, const TBitmap32& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * a.Height(), b.Bits());
}

// A decode of a copy of the file: a name the writer never wrote, into a fresh bitmap.
TBitmap32 PlainDecode(const QString& path) {
  const QString copy = path + ".copy.jpg";
  QFile::remove(copy);
  EXPECT_TRUE(QFile::copy(path, copy));
  TBitmap32 b;
  LoadJPEG(&b, copy);
  return b;
}

TEST(JpegReadBack, WrittenFilesLoadAsAPlainDecodeIntoReusedBitmaps) {
  const QString folder = test::NewFolder();
  const QString files[2] = {folder + "/a.jpg", folder + "/b.jpg"};
  SaveJPEG(Pattern(64, 48, 10), files[0], 100);
  SaveJPEG(Pattern(30, 71, 90), files[1], 100);
  const TBitmap32 expected[2] = {PlainDecode(files[0]), PlainDecode(files[1])};

  // One target, loaded in turn from both files: its settings and callback stay, its
  // pixels are always the file's. Each round rewrites the files, so every load is
  // either a picture decoded after writing or one decoded from the file.
  TBitmap32 target(5, 5);
  target.DrawMode = TDrawMode::dmBlend;
  target.MasterAlpha = 77;
  int changes = 0;
  target.SetOnChange([&] { ++changes; });
  for (int round = 0; round < 4; ++round) {
    const int i = round % 2;
    if (round >= 2) {
      SaveJPEG(Pattern(i ? 30 : 64, i ? 71 : 48, i ? 90 : 10), files[i], 100);
      QThreadPool::globalInstance()->waitForDone();
    }
    LoadJPEG(&target, files[i]);
    EXPECT_TRUE(SamePixels(target, expected[i])) << "round " << round;
    EXPECT_EQ(target.DrawMode, TDrawMode::dmBlend);
    EXPECT_EQ(target.MasterAlpha, 77);
    EXPECT_EQ(changes, round + 1);
  }
}

TEST(JpegReadBack, AFileRewrittenAfterWritingLoadsItsNewPicture) {
  const QString folder = test::NewFolder();
  const QString path = folder + "/photo.jpg", other = folder + "/other.jpg";
  TBitmap32 red(40, 40), blue(40, 40);
  red.Clear(Color32(255, 0, 0));
  blue.Clear(Color32(0, 0, 255));
  SaveJPEG(blue, other, 100);
  SaveJPEG(red, path, 100);
  QThreadPool::globalInstance()->waitForDone();

  // Rewritten in place (same file, and for flat pictures most likely the same size).
  QFile source(other);
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray bytes = source.readAll();
  QFile in_place(path);
  ASSERT_TRUE(in_place.open(QIODevice::ReadWrite | QIODevice::Truncate));
  ASSERT_EQ(in_place.write(bytes), bytes.size());
  in_place.close();

  TBitmap32 loaded;
  LoadJPEG(&loaded, path);
  ASSERT_EQ(loaded.Width(), 40);
  EXPECT_GT(BlueComponent(loaded.Pixel(20, 20)), 240);
  EXPECT_LT(RedComponent(loaded.Pixel(20, 20)), 15);
}

TEST(JpegReadBack, AFailedJpegLoadEmptiesTheBitmapAndReportsTheError) {
  const QString path = test::NewFolder() + "/broken.JPG";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xFF\xD8 no picture here");
  f.close();
  TBitmap32 b = Pattern(8, 8, 0);
  EXPECT_THROW((void)LoadPictureFile(path, b), EIJLError);
  EXPECT_TRUE(b.Empty());
}

TEST(JpegReadBack, APhotoLayerReadsAJpegAsTheLoaderGivesItMadeOpaque) {
  // Colour, grey and damaged files: the layer's opaque decode must equal the plain load
  // (alpha 0) with its alpha set afterwards.
  const QString folder = test::NewFolder();
  const QString colour = folder + "/colour.jpg", grey = folder + "/grey.jpg", cut = folder + "/cut.jpg";
  SaveJPEG(Pattern(320, 200, 20), colour, 90);
  QImage greyImage(40, 24, QImage::Format_Grayscale8);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) greyImage.scanLine(y)[x] = uchar(x * 6 + y);
  ASSERT_TRUE(greyImage.save(grey, "JPG"));
  QFile whole(colour), part(cut);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && part.open(QIODevice::WriteOnly));
  const QByteArray bytes = whole.readAll();
  part.write(bytes.left(bytes.size() * 3 / 4));  // cut inside the pixels
  part.close();
  for (const QString& file : {colour, grey, cut}) {
    TBitmap32 expected;
    ASSERT_TRUE(LoadPictureFile(file, expected));  // the cut file too: its decoded part
    expected.ResetAlpha(255);
    TLayerCollection layers;
    auto* layer = new TImageLayer(&layers);
    layer->LoadFromFile(file);
    EXPECT_TRUE(SamePixels(layer->FOriginal, expected)) << file.toStdString();
  }
}

TEST(JpegReadBack, PhotoLayerMirrorsMatchTheBitmapFlips) {
  // Odd sizes put a row and a column on the mirror axis.
  const TBitmap32 original = Pattern(7, 5, 3);
  for (const auto& [horz, vert] : {std::pair{true, false}, {false, true}, {true, true}}) {
    TLayerCollection layers;
    auto* layer = new TImageLayer(&layers);
    layer->FOriginal = original;
    layer->Bitmap = Pattern(7, 5, 200);  // memory of an earlier picture of the same size
    layer->FFlipHorz = horz;
    layer->FFlipVert = vert;
    layer->ApplyEdits();
    TBitmap32 expected(original);
    if (horz) expected.FlipHorz();
    if (vert) expected.FlipVert();
    EXPECT_TRUE(SamePixels(layer->Bitmap, expected)) << horz << vert;
  }
}

}  // namespace
