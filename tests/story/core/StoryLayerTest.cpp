// Photo areas and text boxes of the story page: the cover placement, the source-rectangle
// cut that keeps an overhanging photo inside its window, mirrors before turns, loading
// failures, and the text box's font following its box.
#include <QFile>
#include <gtest/gtest.h>

#include "FileUtil.h"
#include "Fonts.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "story/model/uGr32Layer.h"

using namespace zant;
using namespace zant::story;

namespace {

constexpr TColor32 kRed = Color32(255, 0, 0);
constexpr TColor32 kGreen = Color32(0, 255, 0);
constexpr TColor32 kBlue = Color32(0, 0, 255);
constexpr TColor32 kWhite = clWhite32;

// Three bands along one axis: the middle band [a, b) green, before it red, after blue.
TBitmap32 Bands(int w, int h, bool vertical, int a, int b) {
  TBitmap32 bmp(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int v = vertical ? y : x;
      bmp.SetPixel(x, y, v < a ? kRed : (v < b ? kGreen : kBlue));
    }
  return bmp;
}

void Show(CQelImageLayer& layer, const TBitmap32& photo, const TRect& area) {
  layer.FPhoto = photo;
  layer.Bitmap = photo;
  layer.FAreaRect = area;
  const TRect r = layer.PhotoRect();
  layer.SetLocation(FloatRect(r.Left, r.Top, r.Right, r.Bottom));
}

TEST(StoryPhotoArea, CoverPlacementAndTheCutAtTheArea) {
  struct Case {
    const char* name;
    TBitmap32 photo;
    TRect area;
    TRect placed;
    int bufferWidth;
  } cases[] = {
      // 0.5: 50 view pixels cut off on each side; only photo columns 100..299 show.
      {"wide", Bands(400, 200, false, 100, 300), {0, 0, 100, 100}, {-50, 0, 150, 100}, 300},
      // 0.5 to 200 x 400: only photo rows 300..499 show.
      {"tall", Bands(400, 800, true, 300, 500), {0, 0, 200, 100}, {0, -150, 200, 250}, 300},
  };
  for (const Case& c : cases) {
    TLayerCollection layers;
    CQelImageLayer* layer = new CQelImageLayer(&layers);
    layer->SetScaled(true);
    Show(*layer, c.photo, c.area);
    EXPECT_EQ(layer->PhotoRect(), c.placed) << c.name;
    TBitmap32 buffer(c.bufferWidth, 100);
    buffer.Clear(kWhite);
    layer->Paint(buffer);
    for (int x = 0; x < c.bufferWidth; ++x) {
      const TColor32 want = x < c.area.Right ? kGreen : kWhite;  // nothing beside the window
      ASSERT_EQ(buffer.Pixel(x, 50), want) << c.name << " x=" << x;
    }
    EXPECT_EQ(buffer.Pixel(0, 0), kGreen) << c.name;
    EXPECT_EQ(buffer.Pixel(c.area.Right - 1, 99), kGreen) << c.name;
  }
}

TEST(StoryPhotoArea, PhotoRectWithoutAreaOrPhoto) {
  TLayerCollection layers;
  CQelImageLayer* layer = new CQelImageLayer(&layers);
  layer->FAreaRect = {10, 10, 10, 50};
  layer->Bitmap.SetSize(4, 4);
  EXPECT_EQ(layer->PhotoRect(), TRect{});
  layer->Bitmap.Delete();
  layer->FAreaRect = {10, 10, 60, 50};
  EXPECT_EQ(layer->PhotoRect(), (TRect{10, 10, 60, 50}));
}

TEST(StoryPhotoArea, MirrorsComeBeforeTheTurn) {
  // 3 x 2, every pixel different.
  TBitmap32 photo(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) photo.SetPixel(x, y, Color32(uint8_t(10 * x), uint8_t(100 + y), 7));
  TLayerCollection layers;
  CQelImageLayer* layer = new CQelImageLayer(&layers);
  layer->FPhoto = photo;
  layer->FFlipHorz = true;
  layer->AddAngle(90);
  layer->RenderShown();
  ASSERT_EQ(layer->Bitmap.Width(), 2);
  ASSERT_EQ(layer->Bitmap.Height(), 3);
  // Mirrored m(x, y) = p(2 - x, y); a clockwise quarter turn puts m(x, y) at (1 - y, x).
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(layer->Bitmap.Pixel(1 - y, x), photo.Pixel(2 - x, y)) << x << "," << y;
  // Turning on never piles up: the shown picture is rebuilt from the photo each time.
  layer->AddAngle(270);
  EXPECT_EQ(layer->FAngle, 360);
  layer->RenderShown();
  layer->FFlipHorz = false;
  layer->RenderShown();
  EXPECT_EQ(layer->Bitmap.Width(), 3);
  EXPECT_EQ(layer->Bitmap.Pixel(0, 0), photo.Pixel(0, 0));
  layer->AddAngle(90);
  EXPECT_EQ(layer->FAngle, 90);
}

TEST(StoryPhotoArea, LoadPhotoReportsMissingAndUndecodableFiles) {
  const QString dir = test::NewFolder("photos");
  ASSERT_TRUE(SavePicture(Bands(8, 6, false, 2, 4), dir + "/good.png"));
  ASSERT_TRUE(WriteFileAtomically(dir + "/bad.jpg", QByteArray("\xFF\xD8\xFF\xE0 not a jpeg", 15)));

  TLayerCollection layers;
  CQelImageLayer* layer = new CQelImageLayer(&layers);
  QString message;
  ASSERT_TRUE(layer->LoadPhoto(dir + "/good.png", message));
  EXPECT_EQ(layer->FPhotoFile, dir + "/good.png");
  EXPECT_EQ(layer->Bitmap.Width(), 8);
  EXPECT_EQ(AlphaComponent(layer->FPhoto.Pixel(0, 0)), 255);

  EXPECT_FALSE(layer->LoadPhoto(dir + "/missing.jpg", message));
  EXPECT_EQ(message, QStringLiteral("파일을 찾을수 없습니다."));
  message.clear();
  EXPECT_FALSE(layer->LoadPhoto(dir + "/bad.jpg", message));
  EXPECT_FALSE(message.isEmpty());
  // The area keeps the photo it showed.
  EXPECT_EQ(layer->FPhotoFile, dir + "/good.png");
  EXPECT_EQ(layer->Bitmap.Width(), 8);
}

TEST(StoryPhotoArea, EmptyAreaShowsThePlaceholderOverItsLocation) {
  TLayerCollection layers;
  CQelImageLayer* layer = new CQelImageLayer(&layers);
  layer->SetLocation(FloatRect(10, 10, 90, 40));
  TBitmap32 buffer(100, 50);
  buffer.Clear(kWhite);
  layer->Paint(buffer);
  EXPECT_EQ(buffer.Pixel(11, 11), Color32(0xEE, 0xEE, 0xEE));
  EXPECT_EQ(buffer.Pixel(5, 5), kWhite);
  EXPECT_EQ(buffer.Pixel(95, 45), kWhite);
}

struct FontCase {
  const char* name;
  int w, h;
  QStringList lines;
  int32_t charWidth, lineHeight;  // 0, 0: nothing drawn
};

class StoryTextFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(StoryTextFont, FollowsTheBoxLessFivePixels) {
  const FontCase& c = GetParam();
  TLayerCollection layers;
  CQelTextLayer* layer = new CQelTextLayer(&layers);
  layer->FLines = c.lines;
  layer->SetLocation(FloatRect(10, 10, 10 + c.w, 10 + c.h));
  TBitmap32 buffer(400, 200);
  buffer.Clear(kWhite);
  layer->Paint(buffer);
  EXPECT_EQ(layer->FLogFont.Width, c.charWidth);
  EXPECT_EQ(layer->FLogFont.Height, c.lineHeight);
  bool drawn = false;
  for (int y = 0; y < 200 && !drawn; ++y)
    for (int x = 0; x < 400 && !drawn; ++x) drawn = buffer.Pixel(x, y) != kWhite;
  EXPECT_EQ(drawn, c.charWidth > 0) << c.name;
}

const QStringList kNewBoxLines{QStringLiteral("내용을 변경하려면 "), QStringLiteral("더블클릭 하십시오.")};

INSTANTIATE_TEST_SUITE_P(
    Cases, StoryTextFont,
    ::testing::Values(
        // (70 - 10) div 2 = 30 px lines; 240 div 18 bytes = 13 px characters.
        FontCase{"new box", 250, 70, kNewBoxLines, 13, 30},
        FontCase{"one line", 110, 40, {"Hello"}, 20, 30},
        FontCase{"three lines", 130, 100, {"a", "bb", "cccccc"}, 20, 30},
        FontCase{"nine wide", 9, 70, kNewBoxLines, 0, 0},
        FontCase{"four high", 250, 4, kNewBoxLines, 0, 0},
        FontCase{"no text", 250, 70, {}, 0, 0},
        FontCase{"empty lines", 250, 70, {"", ""}, 0, 0}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// A layout's Windows font name is drawn with the installed font that stands in for it,
// pixel for pixel as if that family had been named, and unlike another stand-in.
TEST(StoryTextBox, WindowsFontIsDrawnThroughItsStandIn) {
  auto draw = [](const QString& fontName) {
    TLayerCollection layers;
    CQelTextLayer* layer = new CQelTextLayer(&layers);
    layer->FFontName = fontName;
    layer->FLines = {QStringLiteral("우리 가족 사진"), QStringLiteral("Family 2009")};
    layer->SetLocation(FloatRect(0, 0, 300, 120));
    TBitmap32 buffer(300, 120);
    buffer.Clear(kWhite);
    layer->Paint(buffer);
    return QByteArray(reinterpret_cast<const char*>(buffer.Bits()), 300 * 120 * 4);
  };
  const QByteArray windowsName = draw(QStringLiteral("바탕체"));
  EXPECT_EQ(windowsName, draw(SubstituteFontFamily(QStringLiteral("바탕체"))));
  if (SubstituteFontFamily(QStringLiteral("굴림")) != SubstituteFontFamily(QStringLiteral("바탕체"))) {
    EXPECT_NE(windowsName, draw(QStringLiteral("굴림")));
  }
}

TEST(StoryTextBox, NewBoxDefaults) {
  TLayerCollection layers;
  CQelTextLayer layer(&layers);
  EXPECT_EQ(layer.FLines, kNewBoxLines);
  EXPECT_EQ(layer.FFontName, QStringLiteral("바탕체"));
  EXPECT_EQ(layer.FAlignment, 0);
  EXPECT_EQ(layer.FTextIndex, -1);
  EXPECT_EQ(layer.FLayoutRect, TRect{});
}

}  // namespace
