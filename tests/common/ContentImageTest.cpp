// Content pictures. The suite has no writer of the packed formats, so the tests build
// ".qimg" and ".qtxt" files themselves from encoded pictures.
#include <QFile>
#include <gtest/gtest.h>

#include "Errors.h"
#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "Streams.h"
#include "ZantTestSupport.h"
#include "uContentClass.h"

using namespace zant;

namespace {

TBitmap32 Filled(int w, int h, TColor32 c) {
  TBitmap32 b(w, h);
  b.Clear(c);
  return b;
}

QByteArray Encoded(const TBitmap32& b, TPictureFormat format, bool keepAlpha = false) {
  QByteArray out;
  TSaveOptions options;
  options.KeepAlpha = keepAlpha;
  EXPECT_TRUE(EncodePicture(b, format, out, options));
  return out;
}

// A grey ramp mask: level = x * 255 / (w - 1).
TBitmap32 RampMask(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t g = uint8_t(x * 255 / (w - 1));
      b.SetPixel(x, y, Color32(g, g, g));
    }
  return b;
}

QByteArray Qimg(const QByteArray& colour, const QByteArray& mask) {
  TByteWriter w;
  w.WriteBlock(colour);
  w.WriteBlock(mask);
  return w.Data();
}

QByteArray Qtxt(const TRect& r, const QByteArray& picture) {
  TByteWriter w;
  for (const int32_t v : {r.Left, r.Top, r.Right, r.Bottom}) w.WriteInt32(v);
  w.WriteBlock(picture);
  return w.Data();
}

// Uncompressed 32-bit TGA, rows from the bottom.
QByteArray Tga(int w, int h, TColor32 c) {
  TByteWriter t;
  for (const uint8_t b : {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}) t.WriteUInt8(b);
  t.WriteUInt16(uint16_t(w));
  t.WriteUInt16(uint16_t(h));
  t.WriteUInt8(32);
  t.WriteUInt8(8);
  for (int i = 0; i < w * h; ++i) t.WriteUInt32(c);
  return t.Data();
}

QString Write(const QString& name, const QByteArray& data) {
  const QString path = test::NewFolder() + "/" + name;
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
  return path;
}

const TColor32 kUntouched = 0x12345678;

TBitmap32 Result(const CQelImage& image) {
  TBitmap32 out = Filled(2, 2, kUntouched);
  image.ToBitmap32(out);
  return out;
}

}  // namespace

// Each pass packs a 40 x 10 red BMP with a ramp mask, once as BMP and once as PNG. The mask's grey
// level becomes the alpha: column 0 gives 0, column 39 gives 255, and column 20 gives 20 * 255 /
// 39 = 130 in integer division.
TEST(ContentImage, PackedPictureTakesItsAlphaFromTheMask) {
  for (const auto mask : {TPictureFormat::Bmp, TPictureFormat::Png}) {
    CQelImage image;
    image.LoadFromFile(Write("stamp.qimg", Qimg(Encoded(Filled(40, 10, Color32(200, 30, 30)), TPictureFormat::Bmp),
                                                Encoded(RampMask(40, 10), mask))));
    EXPECT_EQ(image.FWidth, 40);
    EXPECT_EQ(image.FHeight, 10);
    const TBitmap32 out = Result(image);
    ASSERT_EQ(out.Width(), 40);
    EXPECT_EQ(out.Pixel(0, 5), Color32(200, 30, 30, 0));
    EXPECT_EQ(out.Pixel(39, 5), Color32(200, 30, 30, 255));
    EXPECT_EQ(AlphaComponent(out.Pixel(20, 5)), 20 * 255 / 39);
  }
}

// Worked number: (200 * 61 + 100 * 174 + 50 * 21) >> 8 = 30650 >> 8 = 119. The colour block is a
// JPEG, so only alpha is checked, since JPEG does not keep colours exactly.
TEST(ContentImage, MaskIntensityAndSize) {
  // A coloured mask counts by (R * 61 + G * 174 + B * 21) shr 8; a mask smaller than
  // the picture leaves the rest transparent; no mask leaves it opaque.
  CQelImage image;
  image.LoadFromFile(Write("a.qimg", Qimg(Encoded(Filled(20, 20, clWhite32), TPictureFormat::Jpeg),
                                          Encoded(Filled(10, 5, Color32(200, 100, 50)), TPictureFormat::Bmp))));
  TBitmap32 out = Result(image);
  ASSERT_EQ(out.Width(), 20);
  // (9, 4) is the mask's last pixel; one step right or down falls outside the 10 x 5 mask.
  EXPECT_EQ(AlphaComponent(out.Pixel(9, 4)), (200 * 61 + 100 * 174 + 50 * 21) >> 8);
  EXPECT_EQ(AlphaComponent(out.Pixel(10, 4)), 0);
  EXPECT_EQ(AlphaComponent(out.Pixel(9, 5)), 0);

  CQelImage plain;
  // An empty mask block still writes a count, so the file stays well formed.
  plain.LoadFromFile(Write("b.qimg", Qimg(Encoded(Filled(6, 4, clWhite32), TPictureFormat::Bmp), {})));
  out = Result(plain);
  ASSERT_EQ(out.Width(), 6);
  EXPECT_EQ(AlphaComponent(out.Pixel(5, 3)), 255);
}

// Each case goes straight to LoadQimgStream, so no file or extension check runs first.
TEST(ContentImage, UnusablePicturesLeaveTheTargetAlone) {
  const QByteArray pngMask = Encoded(RampMask(8, 8), TPictureFormat::Png);
  const QByteArray gif = Encoded(Filled(8, 8, clWhite32), TPictureFormat::Gif);
  const QByteArray bmp = Encoded(Filled(8, 8, clWhite32), TPictureFormat::Bmp);
  QByteArray forgedMaskCount = Qimg(bmp, pngMask);
  // Skips the colour block's 4-byte count and its bytes, then sets the top byte of the mask's
  // count, so the count claims far more than follows.
  forgedMaskCount[4 + bmp.size() + 3] = '\x7F';
  QByteArray damagedColour = Qimg(bmp, pngMask);
  // BMP keeps its width in bytes 18 to 21, so these two bytes make the upper half of the width
  // huge.
  damagedColour[4 + 20] = '\xFF';  // inside the BMP header
  damagedColour[4 + 21] = '\x7F';

  // A width of 0 means the case fails at the colour block. A width of 8 means the 8 x 8 colour
  // survives and only the mask is lost.
  const struct {
    const char* name;
    QByteArray data;
    int width;  // what the picture ends up as
  } cases[] = {
      {"no colour block", Qimg({}, pngMask), 0},
      {"colour block is a GIF", Qimg(gif, pngMask), 0},
      {"nothing", QByteArray(), 0},
      {"count beyond the data", QByteArray("\xFF\xFF\xFF\x7F" "abc", 7), 0},
      {"negative count", QByteArray("\xFF\xFF\xFF\xFF", 4), 0},
      {"colour cut short", Qimg(bmp, pngMask).left(30), 0},
      {"garbage colour", Qimg(QByteArray(50, '\x42'), pngMask), 0},
      {"mask count forged", forgedMaskCount, 8},
      {"mask cut short", Qimg(bmp, pngMask).left(4 + bmp.size() + 10), 8},
  };
  // Each case gets a new CQelImage, so nothing carries over from the one before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CQelImage image;
    TByteReader reader(c.data);
    image.LoadQimgStream(reader);
    EXPECT_EQ(image.FWidth, c.width);
    const TBitmap32 out = Result(image);
    // With width 0, Result must see the 2 x 2 kUntouched fill unchanged, proving ToBitmap32 wrote
    // nothing.
    if (c.width == 0) {
      EXPECT_EQ(out.Width(), 2);
      EXPECT_EQ(out.Pixel(0, 0), kUntouched);
    } else {
      EXPECT_EQ(out.Width(), c.width);
      EXPECT_EQ(AlphaComponent(out.Pixel(0, 0)), 255);  // the mask never arrived
    }
  }
  CQelImage damaged;
  TByteReader reader(damagedColour);
  damaged.LoadQimgStream(reader);  // must not crash, whatever it keeps
}

// A packed picture whose colour or mask block does not fit in memory is no damaged file:
// nothing of it is handed on (not even the colours without their mask), and the caller
// learns that memory ran out.
TEST(ContentImage, APackedPictureShortOfMemoryGivesNothingAndSaysSo) {
  const QByteArray smallColour = Encoded(Filled(40, 30, clWhite32), TPictureFormat::Bmp);
  const QByteArray smallMask = Encoded(RampMask(40, 30), TPictureFormat::Png);
  const struct {
    const char* name;
    QByteArray data;
    int width;  // with memory
  } rows[] = {
      {"colour block", Qimg(Encoded(Filled(400, 300, clWhite32), TPictureFormat::Bmp), smallMask), 400},
      {"mask block", Qimg(smallColour, Encoded(RampMask(400, 300), TPictureFormat::Png)), 40},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CQelImage image;
    const QString file = Write("stamp.qimg", row.data);
    // The limit covers only this one load; with 0 set again, the same file loads whole on the
    // second call below.
    SetLargeBlockLimit(200 * 1024);  // the 40 x 30 blocks fit, the 400 x 300 ones do not
    image.LoadFromFile(file);
    SetLargeBlockLimit(0);
    // Failure() must report NoMemory, not a damaged file, and no colours may remain even when only
    // the mask failed.
    EXPECT_EQ(image.Failure(), TLoadFailure::NoMemory);
    EXPECT_EQ(image.FWidth, 0);
    EXPECT_EQ(Result(image).Pixel(0, 0), kUntouched);
    image.LoadFromFile(file);  // with memory the same file loads whole
    EXPECT_EQ(image.Failure(), TLoadFailure::None);
    // The colour row keeps the 400 width and the mask row the 40 width, which shows which block
    // was too big.
    EXPECT_EQ(image.FWidth, row.width);
  }
}

TEST(ContentImage, TextFrameReadsItsRectangle) {
  CQelImage image;
  image.LoadFromFile(
      Write("note.qtxt", Qtxt(Rect(10, 20, 110, 60), Encoded(Filled(120, 80, Color32(1, 2, 3)), TPictureFormat::Png))));
  EXPECT_EQ(image.FTextRect, Rect(10, 20, 110, 60));
  EXPECT_EQ(image.FWidth, 120);
  EXPECT_EQ(image.FHeight, 80);
  EXPECT_EQ(Result(image).Pixel(5, 5), Color32(1, 2, 3, 255));
}

TEST(ContentImage, DamagedTextFramesThrowAndChangeNothing) {
  const QByteArray good = Qtxt(Rect(1, 2, 3, 4), Encoded(Filled(5, 5, clWhite32), TPictureFormat::Bmp));
  QByteArray forged = good;
  // The picture block's count starts at byte 16, just after the four int32s. Its first and last
  // bytes are forged large.
  forged[16] = '\x7F';
  forged[19] = '\x7F';
  // In order: cut inside the rectangle, cut right after the count, picture one byte short, forged
  // count, empty picture, and 40 bytes of no known format.
  for (const QByteArray& data :
       {good.left(10), good.left(20), good.left(good.size() - 1), forged, Qtxt(Rect(1, 2, 3, 4), {}),
        Qtxt(Rect(1, 2, 3, 4), QByteArray(40, '\x33'))}) {
    CQelImage image;
    EXPECT_THROW(image.LoadQtxtData(data), EZantError) << data.size();
    // The rectangle must stay default after a throw, so it may only be stored once the picture has
    // been read.
    EXPECT_EQ(image.FTextRect, TRect{});
    EXPECT_EQ(image.FWidth, 0);
  }
  CQelImage image;
  EXPECT_THROW(image.LoadQtxtFile(test::NewFolder() + "/missing.qtxt"), EZantError);
}

// What the editor shows of a text frame it cannot read: the cause in Korean, with the
// file when the file itself could not be read.
TEST(ContentImage, TextFrameFailuresAreSaidInKorean) {
  // Three kinds of damage share one message; only an unknown format gets its own wording.
  const QByteArray good = Qtxt(Rect(1, 2, 3, 4), Encoded(Filled(5, 5, clWhite32), TPictureFormat::Bmp));
  const QString damaged = QStringLiteral("글상자 그림 파일이 잘렸거나 손상되었습니다.");
  const struct {
    const char* name;
    QByteArray data;
    QString message;
  } cases[] = {
      {"inside the rectangle", good.left(10), damaged},
      {"no picture", Qtxt(Rect(1, 2, 3, 4), {}), damaged},
      {"picture cut short", good.left(good.size() - 1), damaged},
      {"picture of no known format", Qtxt(Rect(1, 2, 3, 4), QByteArray(40, '\x33')),
       QStringLiteral("글상자 그림을 읽을 수 없습니다.\n사진 파일이 아니거나 알 수 없는 형식입니다.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CQelImage image;
    try {
      image.LoadQtxtData(c.data);
      // Reached only if LoadQtxtData returned without throwing.
      ADD_FAILURE() << "read";
    } catch (const EZantError& e) {
      EXPECT_EQ(UserErrorText(e), c.message);
      EXPECT_TRUE(test::HasNoLibraryWords(UserErrorText(e))) << e.what();
    }
  }
  const QString missing = test::NewFolder() + "/missing.qtxt";
  CQelImage image;
  try {
    image.LoadQtxtFile(missing);
    ADD_FAILURE() << "read";
  } catch (const EZantError& e) {
    // A missing file names its path in parentheses after the message.
    EXPECT_EQ(UserErrorText(e), QStringLiteral("파일이 없습니다. (") + missing + ')');
  }
}

TEST(ContentImage, LoadsByLowerCasedExtension) {
  TBitmap32 half = Filled(4, 3, Color32(10, 20, 30, 128));
  // The name is upper case and the PNG keeps alpha, so alpha 128 must survive an extension that is
  // matched after lower-casing.
  const QString png = Write("STAMP.PNG", Encoded(half, TPictureFormat::Png, true));
  CQelImage image;
  image.LoadFromFile(png);
  EXPECT_EQ(image.FWidth, 4);
  EXPECT_EQ(Result(image).Pixel(1, 1), Color32(10, 20, 30, 128));

  // Tga writes a one-colour picture, so the bottom-up row order cannot change which pixel is read.
  const QString tga = Write("logo.tga", Tga(3, 2, Color32(9, 8, 7, 64)));
  CQelImage editorBuild;
  editorBuild.LoadFromFile(tga);
  // A default-constructed CQelImage does not load ".tga"; one constructed with true does.
  EXPECT_EQ(editorBuild.FWidth, 0);
  CQelImage batchBuild(true);
  batchBuild.LoadFromFile(tga);
  EXPECT_EQ(batchBuild.FWidth, 3);
  EXPECT_EQ(Result(batchBuild).Pixel(2, 1), Color32(9, 8, 7, 64));

  CQelImage other;
  other.LoadFromFile(Write("stamp.bmp", Encoded(half, TPictureFormat::Bmp)));
  // A JPEG named ".png" is refused, although the extension matches a known format.
  other.LoadFromFile(Write("stamp.png", Encoded(half, TPictureFormat::Jpeg)));  // not what it says
  other.LoadFromFile(test::NewFolder() + "/missing.png");
  // The first call loaded a 4-pixel-wide BMP, yet the width ends at 0, so the later failing loads
  // do not keep it.
  EXPECT_EQ(other.FWidth, 0);
}

TEST(ContentImage, RecognisesFormatsByContent) {
  const TBitmap32 b = Filled(2, 2, clWhite32);
  // Formats are found from the bytes alone; no file name is given.
  EXPECT_EQ(CQelImage::DetectStreamFormat(Encoded(b, TPictureFormat::Jpeg)), CQelImage::kFormatJpeg);
  EXPECT_EQ(CQelImage::DetectStreamFormat(Encoded(b, TPictureFormat::Bmp)), CQelImage::kFormatBmp);
  EXPECT_EQ(CQelImage::DetectStreamFormat(Encoded(b, TPictureFormat::Png)), CQelImage::kFormatPng);
  // GIF is only checked to be known and not taken for PNG; its number is not fixed.
  const int gif = CQelImage::DetectStreamFormat(Encoded(b, TPictureFormat::Gif));
  EXPECT_NE(gif, CQelImage::kFormatUnknown);
  EXPECT_NE(gif, CQelImage::kFormatPng);
  // The string literal converts to QByteArray, so this tests bytes that match no format.
  EXPECT_EQ(CQelImage::DetectStreamFormat("nothing known"), CQelImage::kFormatUnknown);
  // These numbers are fixed here, so changing a constant fails this test.
  EXPECT_EQ(CQelImage::kFormatJpeg, 3);
  EXPECT_EQ(CQelImage::kFormatBmp, 5);
  EXPECT_EQ(CQelImage::kFormatPng, 8);
}
