// The one-click filters and the picture worker: each filter's defining property on a
// small fixture, empty pictures left alone, and saving that reports what the writer did.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "uGraphicLib.h"

using namespace zant;
using namespace zant::story;

namespace {

// A colourful 16 x 8 picture: red rises along x, green along y, blue fixed.
TBitmap32 Colourful() {
  TBitmap32 b(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 16), uint8_t(40 + y * 20), 120));
  return b;
}

CGraphicLib Loaded(const TBitmap32& b) {
  CGraphicLib lib;
  EXPECT_TRUE(lib.LoadFromBitmap(b));
  return lib;
}

TEST(OneClickFilters, ToneFiltersByTheirDefinition) {
  const TBitmap32 src = Colourful();
  CGraphicLib black = Loaded(src);
  black.BlackTone();
  CGraphicLib sepia = Loaded(src);
  sepia.SepiaTone();
  CGraphicLib blue = Loaded(src);
  blue.BlueTone();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const TColor32 s = src.Pixel(x, y), k = black.Bitmap().Pixel(x, y);
      ASSERT_EQ(RedComponent(k), GreenComponent(k));
      ASSERT_EQ(GreenComponent(k), BlueComponent(k));
      const TColor32 p = sepia.Bitmap().Pixel(x, y);
      EXPECT_EQ(RedComponent(p), std::min(255, RedComponent(s) + 28));
      EXPECT_EQ(GreenComponent(p), std::min(255, GreenComponent(s) + 9));
      EXPECT_EQ(BlueComponent(p), std::max(0, BlueComponent(s) - 41));
      const TColor32 u = blue.Bitmap().Pixel(x, y);
      EXPECT_EQ(RedComponent(u), RedComponent(s));
      EXPECT_EQ(BlueComponent(u), std::min(255, BlueComponent(s) + 100));
    }
  // Grey keeps the lightness: (max + min) / 2 of the source, give or take a level.
  const TColor32 s = src.Pixel(15, 7), k = black.Bitmap().Pixel(15, 7);
  const int mx = std::max({RedComponent(s), GreenComponent(s), BlueComponent(s)});
  const int mn = std::min({RedComponent(s), GreenComponent(s), BlueComponent(s)});
  EXPECT_NEAR(RedComponent(k), (mx + mn) / 2, 1);
}

TEST(OneClickFilters, WhiteBalanceMakesTheReferenceNeutral) {
  // A warm cast: every pixel (r, g, b) = (v + 40, v + 10, v) with 200 levels of v.
  TBitmap32 cast(20, 10);
  for (int i = 0; i < 200; ++i) {
    const int v = i;
    cast.SetPixel(i % 20, i / 20, Color32(uint8_t(std::min(255, v + 40)), uint8_t(v + 10), uint8_t(v)));
  }
  auto means = [](const TBitmap32& b, double& r, double& g, double& bl) {
    r = g = bl = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        r += RedComponent(b.Pixel(x, y));
        g += GreenComponent(b.Pixel(x, y));
        bl += BlueComponent(b.Pixel(x, y));
      }
  };
  CGraphicLib grey = Loaded(cast);
  grey.WhiteBalance2();
  double r, g, b;
  means(grey.Bitmap(), r, g, b);
  const double n = 200;
  EXPECT_NEAR(r / n, g / n, 1.0);
  EXPECT_NEAR(g / n, b / n, 1.0);

  // The brightest 1 % is the two pixels v = 198, 199: (238/239, 208/209, 198/199).
  CGraphicLib white = Loaded(cast);
  white.WhiteBalance1();
  const TColor32 top = white.Bitmap().Pixel(19, 9);
  EXPECT_NEAR(RedComponent(top), 239, 1);
  EXPECT_NEAR(GreenComponent(top), 239, 1);
  EXPECT_NEAR(BlueComponent(top), 239, 1);
}

TEST(OneClickFilters, BlurIsAGaussianOfSigmaThree) {
  TBitmap32 flat(30, 30);
  flat.Clear(Color32(50, 100, 150));
  CGraphicLib even = Loaded(flat);
  even.Blur();
  EXPECT_EQ(even.Bitmap().Pixel(0, 0), Color32(50, 100, 150));
  EXPECT_EQ(even.Bitmap().Pixel(15, 15), Color32(50, 100, 150));

  // A bright column spreads like a Gaussian: the level one sigma away is about
  // exp(-1/2) of the centre's.
  TBitmap32 line(61, 5);
  line.Clear(clBlack32);
  for (int y = 0; y < 5; ++y) line.SetPixel(30, y, clWhite32);
  CGraphicLib spread = Loaded(line);
  spread.Blur();
  const double centre = RedComponent(spread.Bitmap().Pixel(30, 2));
  const double sigmaAway = RedComponent(spread.Bitmap().Pixel(33, 2));
  ASSERT_GT(centre, 0);
  EXPECT_NEAR(sigmaAway / centre, std::exp(-0.5), 0.05);
  EXPECT_EQ(RedComponent(spread.Bitmap().Pixel(0, 2)), 0);
}

TEST(OneClickFilters, EnhanceStretchesAndGlowBrightens) {
  // A dull picture in 100..140: the enhancement widens its range.
  TBitmap32 dull(32, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint8_t v = uint8_t(100 + x * 40 / 31);
      dull.SetPixel(x, y, Color32(v, v, v));
    }
  CGraphicLib enhance = Loaded(dull);
  enhance.AutoEnhance();
  EXPECT_LT(RedComponent(enhance.Bitmap().Pixel(0, 0)), 100 - 20);
  EXPECT_GT(RedComponent(enhance.Bitmap().Pixel(31, 0)), 140 + 20);

  TBitmap32 mid(20, 20);
  mid.Clear(Color32(64, 64, 64));
  CGraphicLib glow = Loaded(mid);
  glow.BBoshassy();
  EXPECT_EQ(glow.Bitmap().Width(), 20);
  // Gamma 2 takes 64 to 128; -20, the even merge with the same, +5, a little contrast.
  EXPECT_NEAR(RedComponent(glow.Bitmap().Pixel(10, 10)), 123, 8);
}

TEST(OneClickFilters, EmptyPicturesAreLeftAlone) {
  const std::vector<std::function<void(CGraphicLib&)>> filters = {
      &CGraphicLib::WhiteBalance1, &CGraphicLib::WhiteBalance2, &CGraphicLib::AutoEnhance,
      &CGraphicLib::Blur,          &CGraphicLib::BlackTone,     &CGraphicLib::BlueTone,
      &CGraphicLib::SepiaTone,     &CGraphicLib::BBoshassy};
  for (const auto& filter : filters) {
    CGraphicLib lib;
    filter(lib);
    EXPECT_TRUE(lib.Bitmap().Empty());
  }
  CGraphicLib lib = Loaded(Colourful());
  EXPECT_FALSE(lib.LoadFromBitmap(TBitmap32()));
  EXPECT_EQ(lib.Bitmap().Width(), 16);
  TBitmap32 target(4, 4);
  CGraphicLib none;
  EXPECT_FALSE(none.CopyToBitmap32(target));
}

TEST(PictureWorker, SavesJpegAndBmpAndReportsTheWriter) {
  const QString dir = test::NewFolder("save");
  TBitmap32 src = Colourful();
  src.ResetAlpha(0);  // as a GDI copy would leave it
  CGraphicLib lib = Loaded(src);
  TBitmap32 copied;
  ASSERT_TRUE(lib.CopyToBitmap32(copied));
  EXPECT_EQ(AlphaComponent(copied.Pixel(3, 3)), 255);

  ASSERT_TRUE(lib.SaveToFile(dir + "/page.jpg", "jpg"));
  ASSERT_TRUE(lib.SaveToFile(dir + "/page.bmp", "bmp"));
  for (const char* name : {"page.jpg", "page.bmp"}) {
    QProcess identify;
    identify.start("identify", {"-format", "%m %w %h", dir + "/" + name});
    ASSERT_TRUE(identify.waitForFinished(zant::test::kHangMs));
    const QString out = QString::fromUtf8(identify.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QString(name).endsWith("jpg") ? "JPEG" : "BMP")) << out.toStdString();
    EXPECT_TRUE(out.endsWith(" 16 8")) << out.toStdString();
  }
  EXPECT_FALSE(lib.SaveToFile(dir + "/page.png", "png"));
  EXPECT_FALSE(QFileInfo::exists(dir + "/page.png"));
  // A folder that does not exist: the writer's failure comes back, nothing claims success.
  QString error;
  EXPECT_FALSE(lib.SaveToFile(dir + "/no/such/page.jpg", "jpg", &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(PictureWorker, LoadFromFileNeedsADecodablePicture) {
  const QString dir = test::NewFolder("load");
  ASSERT_TRUE(SavePicture(Colourful(), dir + "/a.png"));
  QFile bad(dir + "/b.png");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("garbage");
  bad.close();
  CGraphicLib lib;
  QString message;
  ASSERT_TRUE(lib.LoadFromFile(dir + "/a.png", &message));
  EXPECT_EQ(lib.FWidth, 16);
  EXPECT_EQ(lib.FHeight, 8);
  EXPECT_FALSE(lib.LoadFromFile(dir + "/b.png", &message));
  EXPECT_FALSE(message.isEmpty());
  // A small JPEG cut in half, before any of its rows decode, is refused.
  QByteArray jpeg;
  TBitmap32 big(64, 64);
  big.Clear(Color32(10, 200, 30));
  ASSERT_TRUE(EncodePicture(big, TPictureFormat::Jpeg, jpeg));
  QFile cut(dir + "/cut.jpg");
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  cut.write(jpeg.left(jpeg.size() / 2));
  cut.close();
  message.clear();
  EXPECT_FALSE(lib.LoadFromFile(dir + "/cut.jpg", &message));
  EXPECT_FALSE(message.isEmpty());
  EXPECT_TRUE(lib.Bitmap().Empty());
  EXPECT_FALSE(lib.LoadFromFile(dir + "/c.png", &message));
  EXPECT_EQ(message, QStringLiteral("파일을 찾을수 없습니다."));
  // A camera photo with its restart markers out of step decodes whole but damaged: it
  // loads, with a warning for the user; a sound photo leaves no message.
  ASSERT_TRUE(lib.LoadFromFile(test::DataPath("damaged/restart-markers-out-of-step.jpg"), &message));
  EXPECT_TRUE(message.startsWith(QStringLiteral("사진 파일이 손상되었습니다. 읽을 수 있는 부분만 보입니다."))) << message.toStdString();
  EXPECT_EQ(lib.FWidth, 640);
  ASSERT_TRUE(lib.LoadFromFile(dir + "/a.png", &message));
  EXPECT_TRUE(message.isEmpty());
}

// A photo that gives no picture is named with why, by its kind: one short of memory is
// never passed off as a file that cannot be read.
TEST(GraphicLib, APhotoThatCannotBeOpenedSaysWhy) {
  const QString dir = test::NewFolder();
  TBitmap32 big(400, 300);
  big.Clear(0xFF3366CCu);
  ASSERT_TRUE(SavePicture(big, dir + "/big.png"));
  test::WriteBytes(dir + "/letter.jpg", "gallery opening on friday");
  CGraphicLib lib;
  QString message;
  SetLargeBlockLimit(100 * 1024);
  EXPECT_FALSE(lib.LoadFromFile(dir + "/big.png", &message));
  SetLargeBlockLimit(0);
  EXPECT_EQ(message, "사진 파일을 읽을 수 없습니다.\n" + dir + "/big.png\n메모리가 부족하여 사진을 열지 못했습니다.");
  EXPECT_FALSE(lib.LoadFromFile(dir + "/letter.jpg", &message));
  EXPECT_EQ(message,
            "사진 파일을 읽을 수 없습니다.\n" + dir + "/letter.jpg\n사진 파일이 아니거나 알 수 없는 형식입니다.");
}

}  // namespace
